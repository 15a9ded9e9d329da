// The two searches of the Earth time window that the W-, A- and H-methods share: the
// two-pass search for the moment at which the Earth stands at a given heliocentric
// longitude, and the scan for the first moment at which an orbit can reach the Earth's
// distance.

#include "methods/node_search.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/angles.hpp"
#include "common/constants.hpp"

namespace met {

namespace {

// Earth state at moment j of a grid whose moments are t = j*h + start. The coarse window
// grid was computed once per run with the same dates, so a cached state has the bits of a
// fresh earthrv call; a grid without its cache calls earthrv.
earth_state state_at(const std::vector<earth_state>* cache, std::int32_t j, double t) {
  if (cache != nullptr) return (*cache)[static_cast<std::size_t>(j)];
  return earthrv(centuries_since_j2000(t));
}

}  // namespace

// Two-pass node date search.
//
// Given:    win  window [jd1, jd2] with its coarse step and cached coarse Earth states;
//           target_rad  heliocentric longitude sought (rad; not reduced, so a target
//           outside [0, 2*pi) is matched only from one side); keep_best  whether the best
//           difference of the coarse pass also bounds the fine pass
// Returned: distance (au) and equatorial velocity (au/day) of the Earth at the best
//           moment, zeros when none qualified; res[rr::ls] (L in degrees) and res[rr::jd]
//           (Julian date) of the best moment; other positions of res untouched
//
// Notes: the fine pass covers +-step around the best coarse date with step 0.01*step; the
// fine moments are different for every target, so each costs one earthrv call. A pass
// that accepts no moment (target beyond about 6*pi, or not a number) leaves res as it was,
// and the next pass is then centred on the date the caller had in res[rr::jd]. The loop
// also ends when the step is not a positive finite number: such a window would otherwise
// refine for ever without a single valid grid.
node_capture node_date_search(const earth_window& win, double target_rad, bool keep_best, radiant_result& res) {
  const obliquity_terms ob = obliquity();
  const double four_pi = TWO_PI + TWO_PI;
  const double stop = win.step / 2;

  node_capture cap;
  double best = four_pi;
  double ta = win.jd1;
  double tb = win.jd2;
  double h = win.step;
  bool coarse = true;

  for (;;) {
    if (!keep_best) best = four_pi;
    const std::int32_t n = grid_steps(ta, tb, h);
    const std::vector<earth_state>* cache = nullptr;
    if (coarse && n >= 0 && static_cast<std::size_t>(n) + 1 == win.coarse.size()) cache = &win.coarse;

    bool captured = false;
    double t_best = 0.0;
    double l_best = 0.0;
    earth_state s_best{};
    for (std::int32_t j = 0; j <= n; ++j) {
      const double t = static_cast<double>(j) * h + ta;
      const earth_state s = state_at(cache, j, t);
      const double l = quadrant_angle(s.y, s.x);
      const double diff = std::abs(l - target_rad);
      if (diff <= best) {  // a tie takes the later moment
        best = diff;
        captured = true;
        t_best = t;
        l_best = l;
        s_best = s;
      }
    }
    if (captured) {
      res[rr::ls] = l_best / RAD;
      res[rr::jd] = t_best;
      cap.r = std::sqrt((s_best.x * s_best.x + s_best.y * s_best.y) + s_best.z * s_best.z);
      const vector3 v = equatorial_from_ecliptic(s_best.vx, s_best.vy, s_best.vz, ob);
      cap.vx = v.x;
      cap.vy = v.y;
      cap.vz = v.z;
    }
    if (coarse) cap.coarse_captured = captured;
    coarse = false;

    if (stop > h || !(h > 0 && h < HUGE_VAL)) break;
    ta = res[rr::jd] - h;
    tb = res[rr::jd] + h;
    h = 0.01 * h;
  }
  return cap;
}

// Distance scan over the half-step grid of the window.
//
// Given:    win  window with its cached half-step Earth states; q  perihelion distance
//           (au); e  eccentricity
// Returned: the first date's Earth distance R (au) and node cosine c = ((q*(1 + e))/R - 1)/e
//           with |c| <= 1, or found = false when no date of the window qualifies
//
// Notes: with e = 0 no date qualifies (c is infinite or not a number).
distance_scan_result distance_scan(const earth_window& win, double q, double e) {
  distance_scan_result out;
  const double h = win.half_step;
  const std::int32_t n = grid_steps(win.jd1, win.jd2, h);
  const std::vector<earth_state>* cache = nullptr;
  if (n >= 0 && static_cast<std::size_t>(n) + 1 == win.half.size()) cache = &win.half;

  const double qa = q * (1 + e);
  for (std::int32_t j = 0; j <= n; ++j) {
    const double t = win.jd1 + static_cast<double>(j) * h;
    const earth_state s = state_at(cache, j, t);
    const double r = std::sqrt((s.x * s.x + s.y * s.y) + s.z * s.z);
    const double c = (qa / r - 1) / e;
    if (std::abs(c) <= 1) {
      out.found = true;
      out.r = r;
      out.c = c;
      return out;
    }
  }
  return out;
}

}  // namespace met
