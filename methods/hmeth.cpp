// H-method: the shower orbit slides along the meridian (the great circle through the ecliptic
// poles) of its point at the Earth's distance until that point lies in the ecliptic and
// becomes a node. q and e are kept; the argument of perihelion, the node and the inclination
// change. Both solutions are reported, or neither.

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/node_iteration.hpp"
#include "methods/node_search.hpp"
#include "methods/node_solution.hpp"

namespace met {

namespace {

using node_iteration::anomaly_from_cosine;
using node_iteration::CONVERGED_AU;
using node_iteration::COSINE_TOLERANCE;
using node_iteration::MAX_PASSES;
using node_iteration::SINE_TOLERANCE;

// The point of the catalogue orbit that becomes the new node, seen from the Sun.
struct meridian_point {
  double u = 0.0;   // argument of latitude on the catalogue orbit, rad, [0, 2*pi)
  double dl = 0.0;  // ecliptic longitude counted from the catalogue node, rad, [0, 2*pi]
  double lp = 0.0;  // heliocentric ecliptic longitude, rad
};

// Given:    eb  catalogue orbit; nu  true anomaly of the point (rad, [0, 2*pi));
//           cos_i  cosine of the catalogue inclination
// Returned: the point's argument of latitude and longitudes
//
// Notes: the longitude from the node follows from the spherical triangle node-point-foot of
// the meridian: tan DL = sin U cos i / cos U. Each sum is at most one turn out of range.
meridian_point point_at(const orbit_elements& eb, double nu, double cos_i) {
  meridian_point p;
  p.u = eb[el::arg] * RAD + nu;
  if (p.u >= TWO_PI) p.u = p.u - TWO_PI;
  p.dl = quadrant_angle(std::sin(p.u) * cos_i, std::cos(p.u));
  p.lp = eb[el::node] * RAD + p.dl;
  if (p.lp >= TWO_PI) p.lp = p.lp - TWO_PI;
  return p;
}

// State of one solution's iteration.
struct iteration {
  double r = 0.0;      // Earth distance assumed for the point, au
  double c = 0.0;      // cosine of the point's true anomaly
  meridian_point pt;   // point of the last pass
  node_capture earth;  // Earth at the best date of the last pass
};

// Iterates one solution on the Earth's distance: the point at distance R gives a longitude,
// the longitude a date, the date a new distance R'.
//
// Given:    win  Earth window; eb  catalogue orbit; cos_i  cosine of its inclination;
//           before_perihelion  false: point after perihelion (solution 1), true: before it
//           (solution 2, true anomaly 2*pi - nu); it.r, it.c  starting distance and cosine
// Returned: true when two successive distances agree within 1e-4 au; it holds the cosine of
//           the last distance and the point and Earth state of the last pass. false when the
//           Earth's distance at a node date lies beyond the orbit's reach (|c| > 1.000000001)
//           or when 100 passes have not converged. res ls (Earth longitude, deg) and jd are
//           written by every date search.
//
// Notes: the cosine of the final pass is clamped only when it is next turned into an angle.
bool iterate_point(const earth_window& win, const orbit_elements& eb, double cos_i, bool before_perihelion,
                   iteration& it, radiant_result& res, method_outputs& out) {
  const double q = eb[el::q];
  const double e = eb[el::e];
  for (int pass = 1;; ++pass) {
    double nu = anomaly_from_cosine(it.c);
    if (before_perihelion) nu = TWO_PI - nu;
    it.pt = point_at(eb, nu, cos_i);

    it.earth = node_date_search(win, it.pt.lp, /*keep_best=*/true, res);
    if (!it.earth.coarse_captured) out.read_prior_contents = true;

    it.c = ((q * (1 + e)) / it.earth.r - 1) / e;
    if (std::abs(it.c) > COSINE_TOLERANCE) return false;
    if (std::abs(it.earth.r - it.r) < CONVERGED_AU) return true;
    it.r = it.earth.r;
    if (pass == MAX_PASSES) return false;
  }
}

// Builds the adjusted orbit of one converged solution and its radiant.
//
// Given:    eb  catalogue orbit; sin_i  sine of its inclination; before_perihelion  as for
//           iterate_point; it  the converged iteration (it.c is clamped here)
// Returned: eb_adj arg, node, incl (deg; q and e were set by the caller); d  D-criterion
//           between eb and eb_adj; res ls converted from the Earth's longitude to the solar
//           longitude (deg, [0, 360)), res ra, dec, vg, vh from radiant
//
// Notes:
// - The point becomes the ascending node when its argument of latitude lies in [0, 90] or
//   (270, 360) deg and the descending node when it lies in (90, 270] deg; a descending node
//   turns the argument of perihelion back and the node forward by half a turn.
// - The new inclination is the angle at which the catalogue orbit crosses the small circle
//   of constant latitude through the point, sin i' = cos DL sin i. It is put on the same side
//   of 90 deg as the catalogue inclination, so that the sense of motion is kept; exactly
//   90 deg on either side is left alone.
// - |sin i'| beyond 1.0000000001 can only come from an arithmetic fault and ends the run.
void finish_solution(const orbit_elements& eb, double sin_i, bool before_perihelion, iteration& it,
                     radiant_result& res, orbit_elements& eb_adj, double& d) {
  double nu = anomaly_from_cosine(it.c);
  if (before_perihelion) nu = TWO_PI - nu;

  double arg = TWO_PI - nu;
  double node = it.pt.lp;
  const double u_deg = it.pt.u / RAD;
  if (u_deg > 90 && u_deg <= 270) {
    arg = arg - PI;
    if (arg < 0) arg = arg + TWO_PI;
    node = node + PI;
    if (node >= TWO_PI) node = node - TWO_PI;
  }
  eb_adj[el::arg] = arg / RAD;
  eb_adj[el::node] = node / RAD;

  double si = std::cos(it.pt.dl) * sin_i;
  if (std::abs(si) > SINE_TOLERANCE) {
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `HMETH` (ABS(SIN(EB(5))).GT.1)."});
  }
  if (si > 1) {
    si = 1;
  } else if (si < -1) {
    si = -1;
  }
  // The sine is negative where the point lies more than 90 deg from the catalogue node; the
  // angle is then taken a half turn on, into (90, 180) deg, and the side of 90 deg settled
  // below.
  double incl = half_turn_angle(si, std::sqrt(1 - si * si));
  if (incl < 0) incl = incl + PI;
  eb_adj[el::incl] = incl / RAD;
  if (eb[el::incl] > 90 && eb_adj[el::incl] < 90) eb_adj[el::incl] = 180 - eb_adj[el::incl];
  if (eb[el::incl] < 90 && eb_adj[el::incl] > 90) eb_adj[el::incl] = 180 - eb_adj[el::incl];

  d = dcrit(eb, eb_adj);

  radiant_at_node_date(eb_adj, nu / RAD, it.earth, res);
}

}  // namespace

// Radiants of the shower orbit slid along the meridian of its point at the Earth's distance,
// once for the point after perihelion and once for the point before it.
//
// Given:    win  Earth window with its grids (the program's is the year 2000)
//           eb   catalogue orbit (q au, e, arg, node, incl deg)
// Returned: out  res1/eb1/d1 (point after perihelion, true anomaly in [0, 180] deg) and
//                res2/eb2/d2 (before it); d = D-criterion between eb and the adjusted orbit,
//                both NO_SOLUTION when either solution cannot be completed
//
// Notes:
// - eb1 and eb2 get q and e of eb at once, before anything can fail. The D outputs are
//   written on every return, never in advance: both from dcrit or both NO_SOLUTION.
// - The starting distance is the first Earth distance on the half-step grid that the orbit
//   can reach; a circular orbit or one that never comes to the Earth's distance has none.
// - Each solution iterates on the Earth's distance until it changes by less than 1e-4 au
//   (at most 100 passes). Solution 2 starts from the cosine (clamped) and the distance where
//   solution 1 ended.
// - The date searches write res ls (Earth longitude, deg) and res jd before the solution is
//   known to exist; when solution 2 fails, res1 and eb1 still hold solution 1 but d1 is
//   NO_SOLUTION. A date search whose coarse pass captures no date centres its fine pass on
//   res jd as it was, so out.read_prior_contents is set.
void hmeth(const earth_window& win, const orbit_elements& eb, method_outputs& out) {
  out.eb1[el::q] = eb[el::q];
  out.eb1[el::e] = eb[el::e];
  out.eb2[el::q] = eb[el::q];
  out.eb2[el::e] = eb[el::e];
  const double cos_i = std::cos(eb[el::incl] * RAD);
  const double sin_i = std::sin(eb[el::incl] * RAD);

  const distance_scan_result start = distance_scan(win, eb[el::q], eb[el::e]);
  if (!start.found) {
    out.d1 = NO_SOLUTION;
    out.d2 = NO_SOLUTION;
    return;
  }

  iteration it;
  it.r = start.r;
  it.c = start.c;

  if (!iterate_point(win, eb, cos_i, /*before_perihelion=*/false, it, out.res1, out)) {
    out.d1 = NO_SOLUTION;
    out.d2 = NO_SOLUTION;
    return;
  }
  finish_solution(eb, sin_i, /*before_perihelion=*/false, it, out.res1, out.eb1, out.d1);

  if (!iterate_point(win, eb, cos_i, /*before_perihelion=*/true, it, out.res2, out)) {
    out.d1 = NO_SOLUTION;
    out.d2 = NO_SOLUTION;
    return;
  }
  finish_solution(eb, sin_i, /*before_perihelion=*/true, it, out.res2, out.eb2, out.d2);
}

}  // namespace met
