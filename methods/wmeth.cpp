// W-method: the shower orbit is turned within its own plane (only the argument of
// perihelion changes) until one of its nodes lies at the Earth's heliocentric distance on
// the date when the Earth passes the longitude of that node.

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/node_search.hpp"
#include "methods/node_solution.hpp"

namespace met {

namespace {

// True anomaly (rad, [0, pi]) at which an orbit of perihelion distance q and eccentricity
// e has the heliocentric distance r, or a negative value when the orbit never reaches r.
//
// Notes: a cosine up to 1.000001 in magnitude is rounding of an orbit that just touches r
// at perihelion or aphelion, and is pulled back to exactly +-1. A cosine that is not a
// number passes the test and gives a true anomaly that is not a number.
double anomaly_at_distance(double q, double e, double r) {
  double cos_v = ((q * (1 + e)) / r - 1) / e;
  if (std::abs(cos_v) > 1.000001) return -1.0;
  return angle_from_cosine(cos_v);
}

// One solution: the node after perihelion (solution 1) or before it (solution 2).
//
// Given:    win  Earth window; eb  catalogue orbit; after_perihelion  which solution
// Returned: res ls (Earth longitude, deg) and jd of the node date in every case; d_k
//           NO_SOLUTION, or the D-criterion of eb_k (eb with the new argument of perihelion),
//           with res ls turned into the solar longitude and the radiant in res; read_prior
//           set when the coarse pass of the date search captured no date
void turn_to_node(const earth_window& win, const orbit_elements& eb, bool after_perihelion, radiant_result& res,
                  orbit_elements& eb_k, double& d_k, bool& read_prior) {
  const bool arg_above_180 = eb[el::arg] > 180;
  const double node_deg = eb[el::node];
  const double lambda_deg =
      uses_descending_node(after_perihelion, arg_above_180) ? opposite_longitude_deg(node_deg) : node_deg;
  const node_capture cap = node_date_search(win, lambda_deg * RAD, true, res);
  if (!cap.coarse_captured) read_prior = true;
  d_k = NO_SOLUTION;
  const double v_rad = anomaly_at_distance(eb[el::q], eb[el::e], cap.r);
  if (v_rad < 0) return;
  const double v = after_perihelion ? v_rad / RAD : 360 - v_rad / RAD;
  eb_k[el::arg] = node_half_turns(after_perihelion, arg_above_180) * 180.0 - v;
  d_k = dcrit(eb, eb_k);
  radiant_at_node_date(eb_k, v, cap, res);
}

}  // namespace

// W-method.
//
// Given:    win  Earth time window (the program passes the calendar year 2000) with its
//           cached coarse grid; eb  catalogue orbit (q au, e, arg, node, i deg)
// Returned: out.eb1, out.eb2  copies of eb with a new argument of perihelion; out.d1,
//           out.d2  D-criterion against eb, or NO_SOLUTION; out.res1, out.res2  radiant
//           of the node after (before) perihelion
//
// Notes:
// - Not applied (both distances NO_SOLUTION, res1 and res2 untouched) unless e > 0.999,
//   when q > 1.1 au, the aphelion lies inside 0.9 au, or e < 1e-12.
// - With arg <= 180 deg the descending node (longitude node + 180) lies after perihelion
//   and the ascending node before it; with arg > 180 the roles swap.
// - A node whose Earth distance the orbit cannot reach has no solution; its result record
//   then holds only the Earth's heliocentric longitude (deg) and the date of the search.
// - The searches keep their best longitude difference across the coarse and fine pass.
void wmeth(const earth_window& win, const orbit_elements& eb, method_outputs& out) {
  out.eb1 = eb;
  out.eb2 = eb;

  const double q = eb[el::q];
  const double e = eb[el::e];
  if (!(e > 0.999)) {
    if (q > 1.1 || (q * (1 + e)) / (1 - e) < 0.9 || e < 1e-12) {
      out.d1 = NO_SOLUTION;
      out.d2 = NO_SOLUTION;
      return;
    }
  }

  // Solution 2 is searched afresh over the whole window.
  turn_to_node(win, eb, true, out.res1, out.eb1, out.d1, out.read_prior_contents);
  turn_to_node(win, eb, false, out.res2, out.eb2, out.d2, out.read_prior_contents);
}

}  // namespace met
