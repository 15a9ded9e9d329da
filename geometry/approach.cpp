// approach: the closest approach of each half of a shower orbit to the Earth over a time
// window, i.e. the minimum orbit intersection distance of the half after perihelion and of
// the half before it.
//
// Given:    win   Earth time window [jd1, jd2] (Julian dates) with the Earth states of its
//                 coarse grid jd1 + j*step, step = (jd2 - jd1)/365.25 days
//           eb    shower orbit: q (au), e, arg. of perihelion, node, inclination (deg)
// Returned: app1  half 1, true anomalies from 0 deg upwards (after perihelion)
//           app2  half 2, true anomalies from 359 deg downwards (before perihelion)
//           app[dist]     smallest distance found (au), NO_APPROACH_AU when no grid pair
//                         within APPROACH_LIMIT_AU was accepted
//           app[anomaly]  true anomaly of the shower-orbit point there (deg)
//           app[jd]       Julian date of the Earth position there, only when dist <= 100 au
//           Positions 2 and 3, and jd and anomaly when nothing was accepted, keep what the
//           caller held.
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
//   win, and each refinement pass computes its few hundred dates into a fixed buffer before
//   running over the anomalies. Dates and counts are formed exactly as a pair-by-pair
//   search forms them, so the result is bit-identical to it.
// - Dates are taken in blocks of 16 with the bounding box of their Earth positions; a block
//   that the box shows to be wholly within 100 au and no closer than the best pair so far
//   is passed over, which changes nothing since each of its pairs would be passed over too.
//   Once a close pair is known, most of the orbit is dismissed a block at a time.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "geometry/geometry.hpp"

namespace met {

namespace {

constexpr double CUT_AU = APPROACH_LIMIT_AU;  // a pair farther than this ends the pass
constexpr double NONE_AU = NO_APPROACH_AU;    // minimum before any pair is accepted
constexpr double FAR_AU = 1e6;             // radius given to anomalies off the conic
constexpr double CONVERGED_AU = 1e-5;      // change of the minimum that ends the refinement
constexpr double REFINE = 0.01;            // step factor of each refinement
constexpr double CUT_AU_SQUARED = CUT_AU * CUT_AU;  // exact: 10000

struct position {
  double x, y, z;
};

// Largest time grid whose Earth positions a refinement pass keeps in its buffer. A pass
// has about 201 dates; only when the time step has shrunk to the rounding of the Julian date
// itself can the count grow, and such a pass then computes each position where it is used.
constexpr std::int32_t MAX_BUFFERED_DATES = 1024;

// Shower orbit, with the trigonometry of its fixed angles done once.
struct shower_orbit {
  double p;             // q(1 + e), au
  double e;
  double arg_deg;       // argument of perihelion, deg
  double cn, sn, ci, si;  // cos, sin of node and inclination
};

shower_orbit make_shower_orbit(const orbit_elements& eb) {
  const double node = eb[el::node] * RAD;
  const double incl = eb[el::incl] * RAD;
  return {eb[el::q] * (1 + eb[el::e]), eb[el::e],  eb[el::arg],      std::cos(node),
          std::sin(node),             std::cos(incl), std::sin(incl)};
}

// Heliocentric ecliptic position of the shower-orbit point at true anomaly v_deg (au).
position orbit_point(const shower_orbit& o, double v_deg) {
  const double den = 1 + o.e * std::cos(v_deg * RAD);
  const double r = den < 1e-12 ? FAR_AU : o.p / den;
  const double u = (o.arg_deg + v_deg) * RAD;
  const double cu = std::cos(u), su = std::sin(u);
  return {r * (cu * o.cn - su * o.ci * o.sn), r * (cu * o.sn + su * o.ci * o.cn), r * su * o.si};
}

// One grid of a pass: start + j*step for j = 0 .. n (n < 0: empty).
struct grid {
  double start;
  double step;
  std::int32_t n;
};

grid make_grid(double start, double end, double step) { return {start, step, grid_steps(start, end, step)}; }

double grid_point(const grid& g, std::int32_t j) { return g.start + static_cast<double>(j) * g.step; }

// Best pair of a pass. squared is the squared distance whose root gave dist (or +inf).
struct pass_best {
  bool accepted = false;
  double dist = NONE_AU;
  double squared = std::numeric_limits<double>::infinity();
  double anomaly = 0;
  std::int32_t date_index = 0;
};

// Weighs one (anomaly, date) pair with squared distance s against the best so far. Returns
// false when the pair is beyond 100 au, which ends the pass.
//
// The root is taken only where it can matter: since the correctly rounded square root is
// monotone and sqrt(10000) = 100 exactly, s <= 10000 gives d <= 100 (no cut), and s >= the
// square of the best gives d >= best (no strict improvement). Every other pair, a NaN
// included, goes through the plain comparisons on d.
inline bool weigh(double s, double v, std::int32_t jt, pass_best& best) {
  if (s <= CUT_AU_SQUARED && s >= best.squared) return true;
  const double d = std::sqrt(s);
  if (d > CUT_AU) return false;
  if (d < best.dist) {
    best.accepted = true;
    best.dist = d;
    best.squared = s;
    best.anomaly = v;
    best.date_index = jt;
  }
  return true;
}

// Squared distance of two points, formed as ((dx*dx + dy*dy) + dz*dz).
inline double squared_distance(const position& a, const position& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double dz = a.z - b.z;
  return (dx * dx + dy * dy) + dz * dz;
}

// Dates per block of a pass's time grid; each block carries the box that bounds its Earth
// positions.
constexpr std::int32_t BLOCK = 16;
constexpr std::int32_t MAX_BLOCKS = MAX_BUFFERED_DATES / BLOCK;

struct box {
  position lo, hi;
};

// Earth positions of the dates of one pass and the bounding box of each block of them.
struct date_buffer {
  std::array<position, MAX_BUFFERED_DATES> pos;
  std::array<box, MAX_BLOCKS> blocks;

  void make_boxes(std::int32_t count) {
    for (std::int32_t b = 0; b * BLOCK < count; ++b) {
      const std::int32_t end = std::min(count, (b + 1) * BLOCK);
      box bx{pos[b * BLOCK], pos[b * BLOCK]};
      for (std::int32_t j = b * BLOCK + 1; j < end; ++j) {
        bx.lo = {std::min(bx.lo.x, pos[j].x), std::min(bx.lo.y, pos[j].y), std::min(bx.lo.z, pos[j].z)};
        bx.hi = {std::max(bx.hi.x, pos[j].x), std::max(bx.hi.y, pos[j].y), std::max(bx.hi.z, pos[j].z)};
      }
      blocks[b] = bx;
    }
  }
};

// Bounds of the squared distances of point p to every point of box bx, as a pair-by-pair
// search computes them. Subtraction, squaring of a magnitude and addition of non-negative
// terms are monotone under rounding, so the nearest and the farthest corner offsets, carried
// through the same operations, bound every computed squared distance from below and above.
struct bounds {
  double lower, upper;
};

inline double near_offset(double p, double lo, double hi) {
  if (p > hi) return p - hi;
  if (p < lo) return lo - p;
  return 0;
}

inline double far_offset(double p, double lo, double hi) { return std::max(std::abs(p - lo), std::abs(p - hi)); }

inline bounds squared_distance_bounds(const position& p, const box& bx) {
  const double nx = near_offset(p.x, bx.lo.x, bx.hi.x);
  const double ny = near_offset(p.y, bx.lo.y, bx.hi.y);
  const double nz = near_offset(p.z, bx.lo.z, bx.hi.z);
  const double fx = far_offset(p.x, bx.lo.x, bx.hi.x);
  const double fy = far_offset(p.y, bx.lo.y, bx.hi.y);
  const double fz = far_offset(p.z, bx.lo.z, bx.hi.z);
  return {(nx * nx + ny * ny) + nz * nz, (fx * fx + fy * fy) + fz * fz};
}

// One pass over anomalies x dates in grid order, on the Earth positions in buf.
//
// A block of dates is passed over when its box shows that every pair in it is within 100 au
// and no closer than the best so far: each of those pairs would be passed over by weigh()
// anyway, so the result is that of the plain loops.
pass_best run_pass(const shower_orbit& o, const grid& anomalies, const grid& dates, const date_buffer& buf) {
  pass_best best;
  const std::int32_t count = dates.n + 1;
  for (std::int32_t jv = 0; jv <= anomalies.n; ++jv) {
    const double v = grid_point(anomalies, jv);
    const position pt = orbit_point(o, v);
    for (std::int32_t b = 0; b * BLOCK < count; ++b) {
      const bounds bd = squared_distance_bounds(pt, buf.blocks[b]);
      if (bd.upper <= CUT_AU_SQUARED && bd.lower >= best.squared) continue;
      const std::int32_t end = std::min(count, (b + 1) * BLOCK);
      for (std::int32_t jt = b * BLOCK; jt < end; ++jt) {
        if (!weigh(squared_distance(pt, buf.pos[jt]), v, jt, best)) return best;
      }
    }
  }
  return best;
}

// The same pass with one earthrv call per pair, for a time grid too long for the buffer
// (only when the time step has shrunk to the rounding of the Julian date itself).
pass_best run_pass_unbuffered(const shower_orbit& o, const grid& anomalies, const grid& dates) {
  pass_best best;
  for (std::int32_t jv = 0; jv <= anomalies.n; ++jv) {
    const double v = grid_point(anomalies, jv);
    const position pt = orbit_point(o, v);
    for (std::int32_t jt = 0; jt <= dates.n; ++jt) {
      const earth_state s = earthrv(centuries_since_j2000(grid_point(dates, jt)));
      if (!weigh(squared_distance(pt, {s.x, s.y, s.z}), v, jt, best)) return best;
    }
  }
  return best;
}

// One pass. Unless the caller has put them there (cached), the Earth positions of the
// pass's dates are computed into the buffer first, one earthrv call per date.
pass_best run_buffered(const shower_orbit& o, const grid& anomalies, const grid& dates, bool cached,
                       date_buffer& buf) {
  if (dates.n >= MAX_BUFFERED_DATES) return run_pass_unbuffered(o, anomalies, dates);
  if (!cached) {
    for (std::int32_t j = 0; j <= dates.n; ++j) {
      const earth_state s = earthrv(centuries_since_j2000(grid_point(dates, j)));
      buf.pos[j] = {s.x, s.y, s.z};
    }
  }
  buf.make_boxes(dates.n + 1);
  return run_pass(o, anomalies, dates, buf);
}

// Search of one half, from anomaly v_start towards v_end with the signed step v_step (deg).
void search_half(const earth_window& win, const shower_orbit& o, double v_start, double v_end, double v_step,
                 approach_result& a, date_buffer& buffer) {
  double h = v_step;
  double k = (win.jd2 - win.jd1) / YEAR_STEPS;

  // Coarse pass over the whole window, on the Earth states cached in win (those of exactly
  // this grid; a window whose cache does not match is computed afresh).
  grid anomalies = make_grid(v_start, v_end, h);
  grid dates = make_grid(win.jd1, win.jd2, k);
  a[ap::dist] = NONE_AU;
  bool cached = false;
  if (dates.n >= 0 && dates.n < MAX_BUFFERED_DATES && win.step == k &&
      win.coarse.size() == static_cast<std::size_t>(dates.n) + 1) {
    for (std::int32_t j = 0; j <= dates.n; ++j) buffer.pos[j] = {win.coarse[j].x, win.coarse[j].y, win.coarse[j].z};
    cached = true;
  }
  pass_best best = run_buffered(o, anomalies, dates, cached, buffer);
  if (!best.accepted) return;  // nothing within the limit: dist stays NO_APPROACH_AU, no date
  a[ap::dist] = best.dist;
  a[ap::anomaly] = best.anomaly;
  double t_best = grid_point(dates, best.date_index);

  double previous = a[ap::dist];
  bool refine = true;  // the coarse step is always refined
  while (refine) {
    anomalies = make_grid(a[ap::anomaly] - h, a[ap::anomaly] + h, REFINE * h);
    dates = make_grid(t_best - k, t_best + k, REFINE * k);
    h = REFINE * h;
    k = REFINE * k;

    a[ap::dist] = NONE_AU;
    best = run_buffered(o, anomalies, dates, false, buffer);
    if (best.accepted) {
      a[ap::dist] = best.dist;
      a[ap::anomaly] = best.anomaly;
      t_best = grid_point(dates, best.date_index);
    }
    refine = std::abs(h) > 0.5 || std::abs(a[ap::dist] - previous) >= CONVERGED_AU;
    previous = a[ap::dist];
  }
  if (a[ap::dist] <= CUT_AU) a[ap::jd] = t_best;
}

}  // namespace

void approach(const earth_window& win, const orbit_elements& eb, approach_result& app1, approach_result& app2) {
  const shower_orbit o = make_shower_orbit(eb);
  date_buffer buffer;
  search_half(win, o, 0.0, 179.0, 1.0, app1, buffer);
  search_half(win, o, 359.0, 181.0, -1.0, app2, buffer);
}

}  // namespace met
