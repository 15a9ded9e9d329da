// Closest approach of the two halves of a shower orbit to the Earth over a time window.
//
// Notes:
// - Each half is a brute-force grid over (true anomaly, date): a coarse pass with steps of
//   1 deg and one coarse time step over the whole window, then passes centred on the best
//   pair so far over +-1 old step with steps a hundred times finer, until the minimum moves
//   by less than 1e-5 au between two passes. Refinement ranges are not clipped to the
//   half's nominal range, so half 2 may end just above 359 deg.
// - A pair farther than 100 au ends the pass at once: the orbit has left the inner solar
//   system, and the anomalies that follow only lead farther out. A point where
//   1 + e cos v < 1e-12 (the far end of a parabola, or beyond the asymptotes of a
//   hyperbola, where the conic has no point) is placed at 1e6 au so that it ends the pass.
// - The Earth's position depends only on the date, so it is computed once per date of a
//   pass, not once per (anomaly, date) pair: the coarse pass takes the states cached in
//   the window, the first refinement pass (centred on a coarse moment) the positions of the
//   window's fine store, shared with every shower and with the node date searches, and each
//   later pass computes its few hundred dates with earthrv. Dates and counts are formed
//   exactly as a pair-by-pair search forms them, so the result is bit-identical to it.
// - The points of a pass's anomalies are computed once each, and closest_pair finds the
//   pair that the pair-by-pair scan ends with, without weighing most pairs.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/orbit_geometry.hpp"
#include "geometry/closest_pair.hpp"
#include "geometry/geometry.hpp"

namespace met {

namespace {

constexpr double CUT_AU = APPROACH_LIMIT_AU;  // a pair farther than this ends the pass
// The running minimum of a pair-by-pair pass starts at this distance, and a refinement pass
// that takes no pair leaves the minimum at it. It is arithmetic, not a mark: it is the bound a
// pair must come below, and it enters the convergence test of the refinement
// (|minimum - previous| >= CONVERGED_AU) and the final cut against CUT_AU, so it is kept at
// 1111 au to the bit, as the pair-by-pair search this one reproduces has it.
constexpr double START_MINIMUM_AU = 1111.0;
constexpr double FAR_AU = 1e6;             // radius given to anomalies off the conic
constexpr double CONVERGED_AU = 1e-5;      // change of the minimum that ends the refinement
constexpr double REFINE = 0.01;            // step factor of each refinement

struct position {
  double x, y, z;
};

// Shower orbit, with the trigonometry of its fixed angles done once.
struct shower_orbit {
  double p;                 // q(1 + e), au
  double e;
  double arg_deg;           // argument of perihelion, deg
  plane_orientation plane;  // of node and inclination
};

shower_orbit make_shower_orbit(const orbit_elements& orbit) {
  const double node = orbit[el::node] * RAD;
  const double incl = orbit[el::incl] * RAD;
  return {orbit[el::q] * (1 + orbit[el::e]), orbit[el::e], orbit[el::arg],
          {std::cos(node), std::sin(node), std::cos(incl), std::sin(incl)}};
}

// Heliocentric ecliptic position of the shower-orbit point at true anomaly v_deg (au).
position orbit_point(const shower_orbit& o, double v_deg) {
  const double den = 1 + o.e * std::cos(v_deg * RAD);
  const double r = den < 1e-12 ? FAR_AU : o.p / den;
  const double u = (o.arg_deg + v_deg) * RAD;
  const vector3 p = in_orbital_plane(r, std::cos(u), std::sin(u), o.plane);
  return {p.x, p.y, p.z};
}

// One grid of a pass: start + j*step for j = 0 .. n (n < 0: empty).
struct grid {
  double start;
  double step;
  std::int32_t n;
};

grid make_grid(double start, double end, double step) { return {start, step, grid_steps(start, end, step)}; }

double grid_point(const grid& g, std::int32_t j) { return g.start + static_cast<double>(j) * g.step; }

// Best pair of a pass.
struct pass_best {
  double dist;               // au
  double anomaly;            // deg
  std::int32_t date_index;   // in the pass's date grid
};

// Squared distance of two points, formed as ((dx*dx + dy*dy) + dz*dz).
inline double squared_distance(const position& a, const position& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double dz = a.z - b.z;
  return (dx * dx + dy * dy) + dz * dz;
}

// Earth positions of a date grid (au).
position earth_position(double jd) {
  const earth_state s = earthrv(centuries_since_j2000(jd));
  return {s.x, s.y, s.z};
}

// A pass scanned pair by pair, for grids longer than closest_pair takes (only when a step
// has shrunk to the rounding of the anomaly or the Julian date itself). The Earth's
// positions come from cols when the date grid fits there, else from one earthrv call per
// pair.
std::optional<pass_best> scan_pass(const shower_orbit& o, const grid& anomalies, const grid& dates,
                                   const grid_points* cols) {
  std::optional<pass_best> best;
  double best_dist = START_MINIMUM_AU;
  for (std::int32_t jv = 0; jv <= anomalies.n; ++jv) {
    const double v = grid_point(anomalies, jv);
    const position pt = orbit_point(o, v);
    for (std::int32_t jt = 0; jt <= dates.n; ++jt) {
      const position e = cols != nullptr ? position{cols->x[jt], cols->y[jt], cols->z[jt]}
                                         : earth_position(grid_point(dates, jt));
      const double d = std::sqrt(squared_distance(pt, e));
      if (d > CUT_AU) return best;
      if (d < best_dist) {
        best_dist = d;
        best = pass_best{d, v, jt};
      }
    }
  }
  return best;
}

// Where the Earth positions of a pass come from.
struct date_source {
  const std::vector<earth_state>* coarse = nullptr;  // the window's coarse states
  const fine_moments* fine = nullptr;                // a fine grid of the window's store
};

// Point sets of one pass: the shower-orbit points of its anomalies and the Earth positions
// of its dates.
struct pass_points {
  grid_points rows;
  grid_points cols;
};

// One pass: its best pair, or none when it takes no pair within the cut. The Earth
// positions of its dates are taken from the source when it has them and computed with one
// earthrv call per date otherwise.
std::optional<pass_best> run_pass(const shower_orbit& o, const grid& anomalies, const grid& dates,
                                  const date_source& from, pass_points& pts) {
  if (dates.n < 0 || anomalies.n < 0) return std::nullopt;
  if (dates.n >= PAIR_GRID_CAPACITY) return scan_pass(o, anomalies, dates, nullptr);
  grid_points& cols = pts.cols;
  cols.count = dates.n + 1;
  if (from.coarse != nullptr) {
    for (std::int32_t j = 0; j < cols.count; ++j) {
      const earth_state& s = (*from.coarse)[static_cast<std::size_t>(j)];
      cols.set(j, s.x, s.y, s.z);
    }
  } else if (from.fine != nullptr) {
    for (std::int32_t j = 0; j < cols.count; ++j) cols.set(j, from.fine->x[j], from.fine->y[j], from.fine->z[j]);
  } else {
    for (std::int32_t j = 0; j < cols.count; ++j) {
      const position e = earth_position(grid_point(dates, j));
      cols.set(j, e.x, e.y, e.z);
    }
  }
  if (anomalies.n >= PAIR_GRID_CAPACITY) return scan_pass(o, anomalies, dates, &cols);
  cols.pad();

  grid_points& rows = pts.rows;
  rows.count = anomalies.n + 1;
  for (std::int32_t j = 0; j < rows.count; ++j) {
    const position p = orbit_point(o, grid_point(anomalies, j));
    rows.set(j, p.x, p.y, p.z);
  }
  rows.pad();
  const std::optional<closest_pair_result> c = closest_pair(rows, cols);
  if (!c) return std::nullopt;
  return pass_best{c->dist, grid_point(anomalies, c->row), c->col};
}

// Search of one half, from anomaly v_start towards v_end with the signed step v_step (deg):
// the closest pair of the last pass, or none when it accepted no pair within the limit.
std::optional<approach_point> search_half(const earth_window& win, const shower_orbit& o, double v_start,
                                          double v_end, double v_step, pass_points& pts, fine_moments& scratch) {
  double h = v_step;
  double k = (win.jd2 - win.jd1) / YEAR_STEPS;

  // Coarse pass over the whole window, on the Earth states cached in win (those of exactly
  // this grid; a window whose cache does not match is computed afresh).
  grid anomalies = make_grid(v_start, v_end, h);
  grid dates = make_grid(win.jd1, win.jd2, k);
  date_source from;
  if (win.step == k && dates.n >= 0 && win.coarse.size() == static_cast<std::size_t>(dates.n) + 1) {
    from.coarse = &win.coarse;
  }
  std::optional<pass_best> best = run_pass(o, anomalies, dates, from, pts);
  if (!best) return std::nullopt;  // nothing within the limit
  double dist = best->dist;
  double anomaly = best->anomaly;
  double t_best = grid_point(dates, best->date_index);

  // The first refinement is centred on coarse moment best.date_index: its dates are those
  // of the window's fine grid around that moment.
  from = {};
  if (const fine_store* store = win.fine_grids(); store != nullptr && win.step == k) {
    from.fine = store->grid(best->date_index, scratch);
  }

  // A refinement pass that takes no pair leaves the minimum at START_MINIMUM_AU and the
  // centre where it was; the next pass then looks again around the same point.
  double previous = dist;
  bool refine = true;  // the coarse step is always refined
  while (refine) {
    anomalies = make_grid(anomaly - h, anomaly + h, REFINE * h);
    dates = make_grid(t_best - k, t_best + k, REFINE * k);
    h = REFINE * h;
    k = REFINE * k;
    if (from.fine != nullptr &&
        !(from.fine->start == dates.start && from.fine->step == dates.step && from.fine->count == dates.n + 1)) {
      from.fine = nullptr;
    }

    dist = START_MINIMUM_AU;
    best = run_pass(o, anomalies, dates, from, pts);
    from = {};
    if (best) {
      dist = best->dist;
      anomaly = best->anomaly;
      t_best = grid_point(dates, best->date_index);
    }
    refine = std::abs(h) > 0.5 || std::abs(dist - previous) >= CONVERGED_AU;
    previous = dist;
  }
  if (!(dist <= CUT_AU)) return std::nullopt;
  return approach_point{t_best, dist, anomaly};
}

}  // namespace

closest_approaches approach(const earth_window& win, const orbit_elements& orbit) {
  const shower_orbit o = make_shower_orbit(orbit);
  pass_points pts;
  fine_moments scratch;
  closest_approaches found;
  found.after_perihelion = search_half(win, o, 0.0, 179.0, 1.0, pts, scratch);
  found.before_perihelion = search_half(win, o, 359.0, 181.0, -1.0, pts, scratch);
  return found;
}

}  // namespace met
