// A-method: the shower orbit is turned about its line of apsides (q, e and the direction
// of perihelion stay; the argument of perihelion, the node and the inclination change)
// until a node lies at the Earth's heliocentric distance on the date when the Earth passes
// that node's longitude. Because the distance depends on the date and the date on the
// node, the method iterates on the Earth's distance.
//
// The change the method made is measured with the D-criterion of Southworth and Hawkins
// (1963), Smithsonian Contributions to Astrophysics 7, 261-285 (geometry/dcrit.cpp), between
// the catalogue and the adjusted orbit.

#include <cmath>
#include <string>
#include <vector>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/orbit_geometry.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/distance_iteration.hpp"
#include "methods/window_search.hpp"
#include "methods/node_placement.hpp"

namespace met {

namespace {

using distance_iteration::CONVERGED_AU;
using distance_iteration::COSINE_TOLERANCE;
using distance_iteration::MAX_PASSES;
using distance_iteration::SINE_TOLERANCE;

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
  const orbit_elements& orbit;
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
// Given:    s  fixed quantities of the call; after  which solution; st  r and c to start
//           from; fallback_jd  the date the first node date search falls back on
// Returned: sol  arg, node, incl of its orbit and the Earth's longitude and date of its
//           radiant record as the passes left them, and, when the solution exists, its
//           radiant and D-criterion; st as the last pass left it
//
// Notes:
// - The node rule: |c| > COSINE_TOLERANCE gives the solution up; otherwise nu comes from
//   distance_iteration::anomaly_from_cosine, which keeps c clamped into [-1, 1].
// - Of the two planes through the apsidal line (inclination below or above 90 deg) the one
//   with the smaller D-criterion is kept; equal values keep the first.
// - Solution 2 tests sin(arg) against 1e-12 instead of 1e-9.
// - After MAX_PASSES unconverged passes r and c are updated as after any pass, and then the
//   solution is given up.
// - Each date search falls back on the date of the solution's last search that found one.
void apsides_solution(const apsides_setup& s, bool after, iteration_state& st, double fallback_jd,
                      method_solution& sol) {
  const orbit_elements& orbit = s.orbit;
  const double sin_threshold = after ? SIN_ARG_ZERO_AFTER : SIN_ARG_ZERO_BEFORE;
  const bool arg_above_180 = orbit[el::arg] > 180;
  // The adjusted orbit as this solution's passes write it; sol.orbit records each write.
  orbit_elements turned = orbit;
  auto set = [&](std::size_t k, double value) {
    turned[k] = value;
    sol.orbit[k] = value;
  };

  for (int pass = 1;; ++pass) {
    // True anomaly of the node from the distance cosine.
    if (std::abs(st.c) > COSINE_TOLERANCE) return;
    const double nu = distance_iteration::anomaly_from_cosine(st.c);
    const double anomaly = after ? nu : TWO_PI - nu;

    // Argument of perihelion that puts the node at that anomaly: with arg <= 180 deg
    // solution 1 uses the descending node and solution 2 the ascending one.
    const double w = node_half_turns(after, arg_above_180) * PI - anomaly;
    const double cw = std::cos(w);
    const double sw = std::sin(w);
    set(el::arg, w / RAD);
    if (std::abs((sw * sw + cw * cw) - 1) > UNIT_TOLERANCE) stop_with("  ERROR IN SUBROUTINE `AMETH` (QKOB.NE.1).");

    // Sine of the new inclination from the perihelion's height above the ecliptic. When
    // the perihelion lies at the node the height must be zero and the inclination is kept.
    const bool at_node = std::abs(sw) < sin_threshold;
    if (at_node && std::abs(s.pz) > 1e-9) return;
    double si = at_node ? s.sin_i : s.pz / sw;
    if (std::abs(si) > SINE_TOLERANCE) return;
    if (si < -1) si = -1;
    if (si > 1) si = 1;

    // The two planes through the apsidal line.
    double kept_node_deg = 0.0, kept_incl_deg = 0.0, kept_d = 0.0, d = 0.0;
    for (int tilt = 1; tilt <= 2; ++tilt) {
      const double root = std::sqrt(1 - si * si);
      const double ci = tilt == 1 ? root : -root;
      set(el::incl, half_turn_angle(si, ci) / RAD);

      // A node at 90 deg from perihelion in a polar plane leaves the node undetermined.
      if (std::abs(cw) < 1e-12 && std::abs(ci) < 1e-12) return;

      // Node from the perihelion direction, which the new plane must contain.
      const double den = (cw * cw) + (sw * sw) * (ci * ci);
      const double so = (s.py * cw - (s.px * sw) * ci) / den;
      const double co = (s.px * cw + (s.py * sw) * ci) / den;
      if (std::abs((so * so + co * co) - 1) > UNIT_TOLERANCE) {
        stop_with("  ERROR IN SUBROUTINE `AMETH` ((SIN**2(EB(4)) + COS**(EB(4))).GT.1).");
      }
      set(el::node, quadrant_angle(so, co) / RAD);

      d = dcrit(orbit, turned);
      if (tilt == 1) {
        kept_node_deg = turned[el::node];
        kept_incl_deg = turned[el::incl];
        kept_d = d;
      }
    }
    if (!(kept_d > d)) {
      set(el::node, kept_node_deg);
      set(el::incl, kept_incl_deg);
      d = kept_d;
    }

    // Heliocentric longitude of the node at the chosen anomaly.
    const bool descending = after ? !(turned[el::arg] > 180) : turned[el::arg] > 180;
    double ln = descending ? turned[el::node] * RAD + PI : turned[el::node] * RAD;
    if (ln >= TWO_PI) ln = ln - TWO_PI;

    // The date on which the Earth passes that longitude, and its distance then.
    const node_capture cap = node_date_search(s.win, ln, false, next_fallback(sol, fallback_jd));
    record_moment(cap, sol);

    if (std::abs(cap.r - st.r) < CONVERGED_AU) {
      sol.change = d;
      sol.set_radiant(radiant_at_node_date(turned, anomaly / RAD, cap));
      return;
    }
    st.r = cap.r;
    st.c = anomaly_cosine_at(orbit[el::q], orbit[el::e], st.r);
    if (!(std::abs(st.c) <= 1) || pass >= MAX_PASSES) return;
  }
}

}  // namespace

// A-method.
//
// Given:    win  Earth time window (the program passes the calendar year 2000) with its
//           cached grids; orbit  catalogue orbit (q au, e, arg, node, i deg);
//           fallback  the dates the node date searches fall back on
// Returned: for each solution the adjusted orbit (catalogue q, e; new arg, node, i), its
//           D-criterion against the catalogue orbit and the radiant of the node after
//           (before) perihelion
//
// Notes:
// - A circular orbit (e < 1e-12) has no solution and nothing written; an orbit that reaches
//   the Earth's distance on no date of the window's half-step grid has only q and e written.
// - Solution 2 starts from the distance and cosine where solution 1 stopped, whether it
//   converged or was given up.
// - A given-up solution keeps in its radiant record what its last date search found: the
//   Earth's heliocentric longitude (deg, not yet a solar longitude) and the date.
// - Throws consistency_stop when the perihelion direction, a new argument of perihelion or
//   a new node is not a unit vector to 1e-12.
method_result ameth(const earth_window& win, const orbit_elements& orbit, const node_dates& fallback) {
  method_result out;
  const double q = orbit[el::q];
  const double e = orbit[el::e];
  if (e < 1e-12) return out;

  for (method_solution* sol : {&out.after_perihelion, &out.before_perihelion}) {
    sol->orbit[el::q] = q;
    sol->orbit[el::e] = e;
  }

  const double w = orbit[el::arg] * RAD;
  const double node = orbit[el::node] * RAD;
  const double incl = orbit[el::incl] * RAD;
  const double sw = std::sin(w), cw = std::cos(w);
  const double so = std::sin(node), co = std::cos(node);
  const double si = std::sin(incl), ci = std::cos(incl);

  apsides_setup s{win, orbit, 0.0, 0.0, 0.0, si};
  const vector3 perihelion = in_orbital_plane(1.0, cw, sw, {co, so, ci, si});
  s.px = perihelion.x;
  s.py = perihelion.y;
  s.pz = perihelion.z;
  const double rq = std::sqrt((s.px * s.px + s.py * s.py) + s.pz * s.pz);
  if (std::abs(rq - 1) > UNIT_TOLERANCE) stop_with("  ERROR IN SUBROUTINE `AMETH` (RQ.NE.1).");

  const std::optional<distance_point> scan = distance_scan(win, q, e);
  if (!scan) return out;

  iteration_state st{scan->r, scan->c};
  apsides_solution(s, true, st, fallback.after_perihelion, out.after_perihelion);
  apsides_solution(s, false, st, fallback.before_perihelion, out.before_perihelion);
  return out;
}

}  // namespace met
