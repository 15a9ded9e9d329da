// W-method: the shower orbit is turned within its own plane (only the argument of
// perihelion changes) until one of its nodes lies at the Earth's heliocentric distance on
// the date when the Earth passes the longitude of that node.
//
// The change the method made is measured with the D-criterion of Southworth and Hawkins
// (1963), Smithsonian Contributions to Astrophysics 7, 261-285 (geometry/dcrit.cpp), between
// the catalogue and the adjusted orbit.

#include <cmath>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/orbit_geometry.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/window_search.hpp"
#include "methods/node_placement.hpp"

namespace met {

namespace {

// True anomaly (rad, [0, pi]) at which an orbit of perihelion distance q and eccentricity
// e has the heliocentric distance r, or none when the orbit never reaches r.
//
// Notes: a cosine up to 1.000001 in magnitude is rounding of an orbit that just touches r
// at perihelion or aphelion, and is pulled back to exactly +-1. A cosine that is not a
// number passes the test and gives a true anomaly that is not a number.
std::optional<double> anomaly_at_distance(double q, double e, double r) {
  double cos_v = anomaly_cosine_at(q, e, r);
  if (std::abs(cos_v) > 1.000001) return std::nullopt;
  return angle_from_cosine(cos_v);
}

// One solution: the node after perihelion (solution 1) or before it (solution 2).
//
// Given:    win  Earth window; orbit  catalogue orbit; after_perihelion  which solution;
//           fallback_jd  the date the node date search falls back on
// Returned: the orbit with its new argument of perihelion (every element), the Earth's
//           heliocentric longitude (deg) and the date of the node when the search found
//           one, and, when the orbit reaches the Earth's distance there, the D-criterion
//           and the radiant
method_solution turn_to_node(const earth_window& win, const orbit_elements& orbit, bool after_perihelion,
                             double fallback_jd) {
  method_solution sol;
  sol.set_orbit(orbit);
  const bool arg_above_180 = orbit[el::arg] > 180;
  const double node_deg = orbit[el::node];
  const double lambda_deg =
      uses_descending_node(after_perihelion, arg_above_180) ? opposite_longitude_deg(node_deg) : node_deg;
  const node_capture cap = node_date_search(win, lambda_deg * RAD, true, fallback_jd);
  record_moment(cap, sol);
  const std::optional<double> v_rad = anomaly_at_distance(orbit[el::q], orbit[el::e], cap.r);
  if (!v_rad) return sol;
  const double v = after_perihelion ? *v_rad / RAD : 360 - *v_rad / RAD;
  orbit_elements turned = orbit;
  turned[el::arg] = node_half_turns(after_perihelion, arg_above_180) * 180.0 - v;
  sol.orbit[el::arg] = turned[el::arg];
  sol.change = dcrit(orbit, turned);
  sol.set_radiant(radiant_at_node_date(turned, v, cap));
  return sol;
}

}  // namespace

// W-method.
//
// Given:    win  Earth time window (the program passes the calendar year 2000) with its
//           cached coarse grid; orbit  catalogue orbit (q au, e, arg, node, i deg);
//           fallback  the dates the node date searches fall back on
// Returned: for each solution the catalogue orbit with a new argument of perihelion, its
//           D-criterion against the catalogue orbit, and the radiant of the node after
//           (before) perihelion
//
// Notes:
// - Not applied (no solution, and nothing written but the orbits) unless e > 0.999, when
//   q > 1.1 au, the aphelion lies inside 0.9 au, or e < 1e-12.
// - With arg <= 180 deg the descending node (longitude node + 180) lies after perihelion
//   and the ascending node before it; with arg > 180 the roles swap.
// - A node whose Earth distance the orbit cannot reach has no solution; its radiant record
//   then holds only the Earth's heliocentric longitude (deg) and the date of the search.
// - The searches keep their best longitude difference across the coarse and fine pass;
//   solution 2 is searched afresh over the whole window.
method_result wmeth(const earth_window& win, const orbit_elements& orbit, const node_dates& fallback) {
  const double q = orbit[el::q];
  const double e = orbit[el::e];
  if (!(e > 0.999)) {
    if (q > 1.1 || (q * (1 + e)) / (1 - e) < 0.9 || e < 1e-12) {
      method_result out;
      out.after_perihelion.set_orbit(orbit);
      out.before_perihelion.set_orbit(orbit);
      return out;
    }
  }
  return {turn_to_node(win, orbit, true, fallback.after_perihelion),
          turn_to_node(win, orbit, false, fallback.before_perihelion)};
}

}  // namespace met
