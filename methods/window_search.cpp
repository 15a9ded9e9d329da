// The two searches of the Earth time window that the W-, A- and H-methods share: the
// two-pass search for the moment at which the Earth stands at a given heliocentric
// longitude, and the scan for the first moment at which an orbit can reach the Earth's
// distance.

#include "methods/window_search.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/orbit_geometry.hpp"

namespace met {

namespace {

// Index of the moment that becomes the best one in a pass over the given longitudes: the
// last moment with |longitude - target| <= best, best lowered at each one taken; none when
// no moment comes within best.
std::optional<std::int32_t> best_moment(const double* longitude, std::int32_t count, double target_rad, double& best) {
  std::optional<std::int32_t> found;
  for (std::int32_t i = 0; i < count; ++i) {
    const double diff = std::abs(longitude[i] - target_rad);
    if (diff <= best) {  // a tie takes the later moment
      best = diff;
      found = i;
    }
  }
  return found;
}

}  // namespace

// Notes:
// - Every pass runs over the grid ta + j*h (formed as j*h + ta) with n = grid_steps(ta, tb, h)
//   and compares each moment's heliocentric longitude L with the target; only the best
//   moment's state is kept.
// - The moments of the coarse pass are those of the window's coarse grid, so their states
//   and longitudes come from the window. The fine pass after a coarse pass that captured a
//   moment is centred on that coarse moment, so its moments are those of the window's fine
//   store for it, shared with every other search of the run; the Earth's state at the best
//   fine moment is then computed once more with earthrv, which gives the bits the store's
//   position came from. Any other pass (centred on fallback_jd, or on a window without its
//   caches) computes each moment with earthrv.
// - A pass that accepts no moment (target beyond about 6*pi, or not a number) keeps the
//   moment of the pass before it, and the next pass is then centred on that moment's date,
//   or on fallback_jd when no pass has accepted one yet.
// - The loop also ends when the step is not a positive finite number: such a window would
//   otherwise refine for ever without a single valid grid.
node_capture node_date_search(const earth_window& win, double target_rad, bool keep_best, double fallback_jd) {
  const obliquity_terms ob = obliquity();
  const double four_pi = TWO_PI + TWO_PI;
  const double stop = win.step / 2;
  const fine_store* store = win.fine_grids();

  node_capture cap;
  double best = four_pi;
  double ta = win.jd1;
  double tb = win.jd2;
  double h = win.step;
  bool coarse = true;
  std::optional<std::int32_t> centre;  // coarse moment on which this pass is centred, if any
  fine_moments scratch;

  for (;;) {
    if (!keep_best) best = four_pi;
    const std::int32_t n = grid_steps(ta, tb, h);

    const fine_moments* fine = nullptr;
    if (centre && store != nullptr) {
      fine = store->grid(*centre, scratch);
      if (fine != nullptr && !(fine->count == n + 1 && fine->start == ta && fine->step == h)) fine = nullptr;
    }
    const bool from_coarse = coarse && n >= 0 && static_cast<std::size_t>(n) + 1 == win.coarse.size() &&
                             win.coarse_longitude.size() == win.coarse.size();

    std::optional<std::int32_t> j_best;  // the best moment of this pass, if it took one
    double l_best = 0.0;
    earth_state s_best{};
    if (from_coarse) {
      j_best = best_moment(win.coarse_longitude.data(), n + 1, target_rad, best);
      if (j_best) {
        l_best = win.coarse_longitude[static_cast<std::size_t>(*j_best)];
        s_best = win.coarse[static_cast<std::size_t>(*j_best)];
      }
    } else if (fine != nullptr) {
      j_best = best_moment(fine->longitude.data(), fine->count, target_rad, best);
      if (j_best) {
        l_best = fine->longitude[static_cast<std::size_t>(*j_best)];
        s_best = earthrv(centuries_since_j2000(static_cast<double>(*j_best) * h + ta));
      }
    } else {
      for (std::int32_t j = 0; j <= n; ++j) {
        const earth_state s = earthrv(centuries_since_j2000(static_cast<double>(j) * h + ta));
        const double l = quadrant_angle(s.y, s.x);
        const double diff = std::abs(l - target_rad);
        if (diff <= best) {  // a tie takes the later moment
          best = diff;
          j_best = j;
          l_best = l;
          s_best = s;
        }
      }
    }

    if (j_best) {
      cap.moment = node_moment{l_best / RAD, static_cast<double>(*j_best) * h + ta};
      cap.r = std::sqrt((s_best.x * s_best.x + s_best.y * s_best.y) + s_best.z * s_best.z);
      const vector3 v = equatorial_from_ecliptic(s_best.vx, s_best.vy, s_best.vz, ob);
      cap.vx = v.x;
      cap.vy = v.y;
      cap.vz = v.z;
    }
    centre = coarse && ta == win.jd1 && h == win.step ? j_best : std::nullopt;
    coarse = false;

    if (stop > h || !(h > 0 && h < HUGE_VAL)) break;
    const double centre_jd = cap.moment ? cap.moment->jd : fallback_jd;
    ta = centre_jd - h;
    tb = centre_jd + h;
    h = 0.01 * h;
  }
  return cap;
}

// Notes: the dates are those of the window's half-step grid, formed as jd1 + j*(step/2), so
// their Earth states come from the window unless it was built without them. With e = 0 no
// date qualifies (c is infinite or not a number).
std::optional<distance_point> distance_scan(const earth_window& win, double q, double e) {
  const double h = win.half_step;
  const std::int32_t n = grid_steps(win.jd1, win.jd2, h);
  const bool cached = n >= 0 && static_cast<std::size_t>(n) + 1 == win.half.size();

  for (std::int32_t j = 0; j <= n; ++j) {
    const earth_state s = cached ? win.half[static_cast<std::size_t>(j)]
                                 : earthrv(centuries_since_j2000(win.jd1 + static_cast<double>(j) * h));
    const double r = std::sqrt((s.x * s.x + s.y * s.y) + s.z * s.z);
    const double c = anomaly_cosine_at(q, e, r);
    if (std::abs(c) <= 1) return distance_point{r, c};
  }
  return std::nullopt;
}

}  // namespace met
