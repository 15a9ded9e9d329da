// H-method: the shower orbit slides along the meridian (the great circle through the ecliptic
// poles) of its point at the Earth's distance until that point lies in the ecliptic and
// becomes a node. q and e are kept; the argument of perihelion, the node and the inclination
// change. Both solutions are reported, or neither.
//
// Reference: I. Hasegawa (1990), "Predictions of the meteor radiant point associated with a
// comet", Publications of the Astronomical Society of Japan 42, 175-186, where the orbit is
// moved along the meridian of the point nearest the Earth's orbit to meet it.

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/orbit_geometry.hpp"
#include "common/earth.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/distance_iteration.hpp"
#include "methods/window_search.hpp"
#include "methods/node_placement.hpp"

namespace met {

namespace {

using distance_iteration::anomaly_from_cosine;
using distance_iteration::CONVERGED_AU;
using distance_iteration::COSINE_TOLERANCE;
using distance_iteration::MAX_PASSES;
using distance_iteration::SINE_TOLERANCE;

// The point of the catalogue orbit that becomes the new node, seen from the Sun.
struct meridian_point {
  double u = 0.0;   // argument of latitude on the catalogue orbit, rad, [0, 2*pi)
  double dl = 0.0;  // ecliptic longitude counted from the catalogue node, rad, [0, 2*pi]
  double lp = 0.0;  // heliocentric ecliptic longitude, rad
};

// Given:    orbit  catalogue orbit; nu  true anomaly of the point (rad, [0, 2*pi));
//           cos_i  cosine of the catalogue inclination
// Returned: the point's argument of latitude and longitudes
//
// Notes: the longitude from the node follows from the spherical triangle node-point-foot of
// the meridian: tan DL = sin U cos i / cos U. Each sum is at most one turn out of range.
meridian_point point_at(const orbit_elements& orbit, double nu, double cos_i) {
  meridian_point p;
  p.u = orbit[el::arg] * RAD + nu;
  if (p.u >= TWO_PI) p.u = p.u - TWO_PI;
  p.dl = quadrant_angle(std::sin(p.u) * cos_i, std::cos(p.u));
  p.lp = orbit[el::node] * RAD + p.dl;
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
// Given:    win  Earth window; orbit  catalogue orbit; cos_i  cosine of its inclination;
//           before_perihelion  false: point after perihelion (solution 1), true: before it
//           (solution 2, true anomaly 2*pi - nu); it.r, it.c  starting distance and cosine;
//           fallback_jd  the date the first date search falls back on
// Returned: true when two successive distances agree within 1e-4 au; it holds the cosine of
//           the last distance and the point and Earth state of the last pass. false when the
//           Earth's distance at a node date lies beyond the orbit's reach (|c| > 1.000000001)
//           or when 100 passes have not converged. sol's radiant ls (Earth longitude, deg)
//           and jd hold the moment of the last date search that found one.
//
// Notes: the cosine of the final pass is clamped only when it is next turned into an angle.
// Each date search falls back on the date of the solution's last search that found one.
bool iterate_point(const earth_window& win, const orbit_elements& orbit, double cos_i, bool before_perihelion,
                   iteration& it, double fallback_jd, method_solution& sol) {
  const double q = orbit[el::q];
  const double e = orbit[el::e];
  for (int pass = 1;; ++pass) {
    double nu = anomaly_from_cosine(it.c);
    if (before_perihelion) nu = TWO_PI - nu;
    it.pt = point_at(orbit, nu, cos_i);

    it.earth = node_date_search(win, it.pt.lp, /*keep_best=*/true, next_fallback(sol, fallback_jd));
    record_moment(it.earth, sol);

    it.c = anomaly_cosine_at(q, e, it.earth.r);
    if (std::abs(it.c) > COSINE_TOLERANCE) return false;
    if (std::abs(it.earth.r - it.r) < CONVERGED_AU) return true;
    it.r = it.earth.r;
    if (pass == MAX_PASSES) return false;
  }
}

// Builds the adjusted orbit of one converged solution and its radiant.
//
// Given:    orbit  catalogue orbit; sin_i  sine of its inclination; before_perihelion  as
//           for iterate_point; it  the converged iteration (it.c is clamped here)
// Returned: sol's orbit (every element), its change (the D-criterion between the catalogue
//           and the adjusted orbit) and its radiant: the Earth's longitude turned into the
//           solar longitude (deg, [0, 360)), ra, dec, vg, vh from radiant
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
void finish_solution(const orbit_elements& orbit, double sin_i, bool before_perihelion, iteration& it,
                     method_solution& sol) {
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
  orbit_elements adjusted = orbit;
  adjusted[el::arg] = arg / RAD;
  adjusted[el::node] = node / RAD;
  sol.orbit[el::arg] = adjusted[el::arg];
  sol.orbit[el::node] = adjusted[el::node];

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
  adjusted[el::incl] = incl / RAD;
  if (orbit[el::incl] > 90 && adjusted[el::incl] < 90) adjusted[el::incl] = 180 - adjusted[el::incl];
  if (orbit[el::incl] < 90 && adjusted[el::incl] > 90) adjusted[el::incl] = 180 - adjusted[el::incl];
  sol.orbit[el::incl] = adjusted[el::incl];

  sol.change = dcrit(orbit, adjusted);

  sol.set_radiant(radiant_at_node_date(adjusted, nu / RAD, it.earth));
}

}  // namespace

// Radiants of the shower orbit slid along the meridian of its point at the Earth's distance,
// once for the point after perihelion and once for the point before it.
//
// Given:    win       Earth window with its grids (the program's is the year 2000)
//           orbit     catalogue orbit (q au, e, arg, node, incl deg)
//           fallback  the dates the node date searches fall back on
// Returned: solution 1 (point after perihelion, true anomaly in [0, 180] deg) and
//           solution 2 (before it); change = D-criterion between the catalogue and the
//           adjusted orbit; both solutions, or neither
//
// Notes:
// - Both adjusted orbits get q and e of the catalogue orbit at once, before anything can
//   fail.
// - The starting distance is the first Earth distance on the half-step grid that the orbit
//   can reach; a circular orbit or one that never comes to the Earth's distance has none.
// - Each solution iterates on the Earth's distance until it changes by less than 1e-4 au
//   (at most 100 passes). Solution 2 starts from the cosine (clamped) and the distance where
//   solution 1 ended.
// - The date searches record the Earth's longitude (deg) and the date in the radiant record
//   before the solution is known to exist; when solution 2 fails, solution 1's orbit and
//   radiant are kept but neither solution exists.
method_result hmeth(const earth_window& win, const orbit_elements& orbit, const node_dates& fallback) {
  method_result out;
  for (method_solution* sol : {&out.after_perihelion, &out.before_perihelion}) {
    sol->orbit[el::q] = orbit[el::q];
    sol->orbit[el::e] = orbit[el::e];
  }
  const double cos_i = std::cos(orbit[el::incl] * RAD);
  const double sin_i = std::sin(orbit[el::incl] * RAD);

  const std::optional<distance_point> start = distance_scan(win, orbit[el::q], orbit[el::e]);
  if (!start) return out;

  iteration it;
  it.r = start->r;
  it.c = start->c;

  method_solution& sol1 = out.after_perihelion;
  method_solution& sol2 = out.before_perihelion;
  if (!iterate_point(win, orbit, cos_i, /*before_perihelion=*/false, it, fallback.after_perihelion, sol1)) return out;
  finish_solution(orbit, sin_i, /*before_perihelion=*/false, it, sol1);

  if (!iterate_point(win, orbit, cos_i, /*before_perihelion=*/true, it, fallback.before_perihelion, sol2)) {
    sol1.change.reset();
    return out;
  }
  finish_solution(orbit, sin_i, /*before_perihelion=*/true, it, sol2);
  return out;
}

}  // namespace met
