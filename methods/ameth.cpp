// A-method: the shower orbit is turned about its line of apsides (q, e and the direction
// of perihelion stay; the argument of perihelion, the node and the inclination change)
// until a node lies at the Earth's heliocentric distance on the date when the Earth passes
// that node's longitude. Because the distance depends on the date and the date on the
// node, the method iterates on the Earth's distance.

#include <cmath>
#include <string>
#include <vector>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/node_iteration.hpp"
#include "methods/node_search.hpp"
#include "methods/node_solution.hpp"

namespace met {

namespace {

using node_iteration::CONVERGED_AU;
using node_iteration::COSINE_TOLERANCE;
using node_iteration::MAX_PASSES;
using node_iteration::SINE_TOLERANCE;

// Largest departure from 1 of the squared length of a computed unit vector or unit pair
// (the perihelion direction, the new argument of perihelion and the new node).
constexpr double UNIT_TOLERANCE = 1e-12;

// Near-zero test of sin(arg) that puts the perihelion at the node: solution 1 uses the
// wider one.
constexpr double SIN_ARG_ZERO_AFTER = 1e-9;
constexpr double SIN_ARG_ZERO_BEFORE = 1e-12;

[[noreturn]] void stop_with(const char* message) { throw consistency_stop({"", message}); }

// What stays fixed over one call: the catalogue orbit, its perihelion direction and the
// constants formed once.
struct apsides_setup {
  const earth_window& win;
  const orbit_elements& eb;
  double q_times_1pe;  // q*(1 + e), au
  double px, py, pz;   // unit vector Sun -> perihelion, ecliptic J2000.0
  double sin_i;        // sine of the catalogue inclination
};

// The state carried from pass to pass and from solution 1 into solution 2.
struct iteration_state {
  double r;  // Earth's distance assumed for the node, au
  double c;  // cosine of the node's true anomaly belonging to r
};

// One solution of the A-method. Solution 1 (after == true) puts the node at true anomaly
// nu in [0, pi] (after perihelion), solution 2 at 2*pi - nu (before perihelion).
//
// Given:    s  fixed quantities of the call; after  which solution; st  r and c to start from
// Returned: eb_k (arg, node, incl), d_k, res_k as the passes left them; st as the last pass
//           left it; true when the solution exists (then res_k holds the radiant and d_k
//           the D-criterion), false when it was given up (d_k = NO_SOLUTION)
//
// Notes:
// - The node rule: |c| > COSINE_TOLERANCE gives the solution up; otherwise nu comes from
//   node_iteration::anomaly_from_cosine, which keeps c clamped into [-1, 1].
// - Of the two planes through the apsidal line (inclination below or above 90 deg) the one
//   with the smaller D-criterion is kept; equal values keep the first.
// - Solution 2 tests sin(arg) against 1e-12 instead of 1e-9.
// - After MAX_PASSES unconverged passes r and c are updated as after any pass, and then the
//   solution is given up.
bool apsides_solution(const apsides_setup& s, bool after, iteration_state& st, radiant_result& res_k,
                      orbit_elements& eb_k, double& d_k, bool& read_prior) {
  const orbit_elements& eb = s.eb;
  const double sin_threshold = after ? SIN_ARG_ZERO_AFTER : SIN_ARG_ZERO_BEFORE;
  const bool arg_above_180 = eb[el::arg] > 180;

  for (int pass = 1;; ++pass) {
    // True anomaly of the node from the distance cosine.
    if (std::abs(st.c) > COSINE_TOLERANCE) {
      d_k = NO_SOLUTION;
      return false;
    }
    const double nu = node_iteration::anomaly_from_cosine(st.c);
    const double anomaly = after ? nu : TWO_PI - nu;

    // Argument of perihelion that puts the node at that anomaly: with arg <= 180 deg
    // solution 1 uses the descending node and solution 2 the ascending one.
    const double w = node_half_turns(after, arg_above_180) * PI - anomaly;
    const double cw = std::cos(w);
    const double sw = std::sin(w);
    eb_k[el::arg] = w / RAD;
    if (std::abs((sw * sw + cw * cw) - 1) > UNIT_TOLERANCE) stop_with("  ERROR IN SUBROUTINE `AMETH` (QKOB.NE.1).");

    // Sine of the new inclination from the perihelion's height above the ecliptic. When
    // the perihelion lies at the node the height must be zero and the inclination is kept.
    const bool at_node = std::abs(sw) < sin_threshold;
    if (at_node && std::abs(s.pz) > 1e-9) {
      d_k = NO_SOLUTION;
      return false;
    }
    double si = at_node ? s.sin_i : s.pz / sw;
    if (std::abs(si) > SINE_TOLERANCE) {
      d_k = NO_SOLUTION;
      return false;
    }
    if (si < -1) si = -1;
    if (si > 1) si = 1;

    // The two planes through the apsidal line.
    double kept_node_deg = 0.0, kept_incl_deg = 0.0, kept_d = 0.0;
    for (int tilt = 1; tilt <= 2; ++tilt) {
      const double root = std::sqrt(1 - si * si);
      const double ci = tilt == 1 ? root : -root;
      eb_k[el::incl] = half_turn_angle(si, ci) / RAD;

      // A node at 90 deg from perihelion in a polar plane leaves the node undetermined.
      if (std::abs(cw) < 1e-12 && std::abs(ci) < 1e-12) {
        d_k = NO_SOLUTION;
        return false;
      }

      // Node from the perihelion direction, which the new plane must contain.
      const double den = (cw * cw) + (sw * sw) * (ci * ci);
      const double so = (s.py * cw - (s.px * sw) * ci) / den;
      const double co = (s.px * cw + (s.py * sw) * ci) / den;
      if (std::abs((so * so + co * co) - 1) > UNIT_TOLERANCE) {
        stop_with("  ERROR IN SUBROUTINE `AMETH` ((SIN**2(EB(4)) + COS**(EB(4))).GT.1).");
      }
      eb_k[el::node] = quadrant_angle(so, co) / RAD;

      d_k = dcrit(eb, eb_k);
      if (tilt == 1) {
        kept_node_deg = eb_k[el::node];
        kept_incl_deg = eb_k[el::incl];
        kept_d = d_k;
      }
    }
    if (!(kept_d > d_k)) {
      eb_k[el::node] = kept_node_deg;
      eb_k[el::incl] = kept_incl_deg;
      d_k = kept_d;
    }

    // Heliocentric longitude of the node at the chosen anomaly.
    const bool descending = after ? !(eb_k[el::arg] > 180) : eb_k[el::arg] > 180;
    double ln = descending ? eb_k[el::node] * RAD + PI : eb_k[el::node] * RAD;
    if (ln >= TWO_PI) ln = ln - TWO_PI;

    // The date on which the Earth passes that longitude, and its distance then.
    const node_capture cap = node_date_search(s.win, ln, false, res_k);
    if (!cap.coarse_captured) read_prior = true;

    if (std::abs(cap.r - st.r) < CONVERGED_AU) {
      radiant_at_node_date(eb_k, anomaly / RAD, cap, res_k);
      return true;
    }
    st.r = cap.r;
    st.c = (s.q_times_1pe / st.r - 1) / eb[el::e];
    if (!(std::abs(st.c) <= 1) || pass >= MAX_PASSES) {
      d_k = NO_SOLUTION;
      return false;
    }
  }
}

}  // namespace

// A-method.
//
// Given:    win  Earth time window (the program passes the calendar year 2000) with its
//           cached grids; eb  catalogue orbit (q au, e, arg, node, i deg)
// Returned: out.d1, out.d2  D-criterion of the adjusted orbits against eb, or NO_SOLUTION;
//           out.eb1, out.eb2  adjusted orbits (catalogue q, e; new arg, node, i);
//           out.res1, out.res2  radiants of the node after (before) perihelion
//
// Notes:
// - A circular orbit (e < 1e-12) returns with both distances NO_SOLUTION and writes
//   nothing else; an orbit that reaches the Earth's distance on no date of the window's
//   half-step grid has written only q and e of eb1 and eb2.
// - Solution 2 starts from the distance and cosine where solution 1 stopped, whether it
//   converged or was given up.
// - A given-up solution keeps in its result record what its last date search wrote: the
//   Earth's heliocentric longitude (deg, not yet a solar longitude) and the date.
// - Throws consistency_stop when the perihelion direction, a new argument of perihelion or
//   a new node is not a unit vector to 1e-12.
void ameth(const earth_window& win, const orbit_elements& eb, method_outputs& out) {
  out.d1 = NO_SOLUTION;
  out.d2 = NO_SOLUTION;

  const double q = eb[el::q];
  const double e = eb[el::e];
  if (e < 1e-12) return;

  out.eb1[el::q] = q;
  out.eb1[el::e] = e;
  out.eb2[el::q] = q;
  out.eb2[el::e] = e;

  const double w = eb[el::arg] * RAD;
  const double node = eb[el::node] * RAD;
  const double incl = eb[el::incl] * RAD;
  const double sw = std::sin(w), cw = std::cos(w);
  const double so = std::sin(node), co = std::cos(node);
  const double si = std::sin(incl), ci = std::cos(incl);

  apsides_setup s{win, eb, q * (1 + e), 0.0, 0.0, 0.0, si};
  s.px = cw * co - (sw * ci) * so;
  s.py = cw * so + (sw * ci) * co;
  s.pz = sw * si;
  const double rq = std::sqrt((s.px * s.px + s.py * s.py) + s.pz * s.pz);
  if (std::abs(rq - 1) > UNIT_TOLERANCE) stop_with("  ERROR IN SUBROUTINE `AMETH` (RQ.NE.1).");

  const distance_scan_result scan = distance_scan(win, q, e);
  if (!scan.found) return;

  iteration_state st{scan.r, scan.c};
  apsides_solution(s, true, st, out.res1, out.eb1, out.d1, out.read_prior_contents);
  apsides_solution(s, false, st, out.res2, out.eb2, out.d2, out.read_prior_contents);
}

}  // namespace met
