// B-method: the shower orbit keeps its plane and argument of perihelion and is made to meet
// the Earth at one of its nodes by changing q and e together, choosing the member of that
// family whose (q, e) lies closest to the catalogue (q, e).

#include <cmath>
#include <cstdint>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/fixed_date_nodes.hpp"

namespace met {

namespace {

// Trial eccentricities: a coarse grid 0.0, 0.1, ..., 5.0, then a fine grid of step 0.0001
// over +-0.2 around the coarse best (not below 0).
constexpr int COARSE_LAST = 50;
constexpr double FINE_HALF_WIDTH = 0.2;
constexpr double FINE_STEP = 0.0001;

// The running minimum of the trials' distances in the (q, e) plane starts at this bound, and a
// trial is taken only when it comes strictly below the minimum. The bound is arithmetic: for a
// catalogue orbit so far out that every trial lies 9.99e98 or more from it (q of 1e99 au) it
// decides that no trial is taken, so it is kept at 9.99e98 to the bit (an infinite bound would
// take those trials). A node whose trials are never taken has no change measure.
constexpr double TRIAL_START_BOUND = 9.99e98;

// The member of the (q, e) family through the node at true anomaly v_deg and the Earth's
// distance r that lies closest to the catalogue (q, e), with the distance in the (q, e)
// plane as its change measure (none when no trial was accepted).
//
// Notes: when the coarse grid accepts no trial (every distance infinite or not a number, as
// for absurd catalogue values), the fine grid is centred on the catalogue eccentricity, and
// when it accepts nothing either, the orbit is the member with the catalogue eccentricity.
node_adjustment closest_member(const orbit_elements& orbit, double v_deg, double r) {
  const double q = orbit[el::q];
  const double e = orbit[el::e];
  const double cos_v = std::cos(v_deg * RAD);
  node_adjustment adj;
  adj.orbit = orbit;
  adj.orbit[el::q] = ((1 + e * cos_v) * r) / (1 + e);
  double best = TRIAL_START_BOUND;
  // Family member with eccentricity e_trial: its perihelion distance puts the node at the
  // Earth's distance. Only a strictly smaller distance in the (q, e) plane replaces the
  // best, so ties keep the smaller eccentricity.
  auto trial = [&](double e_trial) {
    const double q_trial = ((1 + e_trial * cos_v) * r) / (1 + e_trial);
    const double dq = q - q_trial;
    const double de = e - e_trial;
    const double dist = std::sqrt(dq * dq + de * de);
    if (dist < best) {
      best = dist;
      adj.change = dist;
      adj.orbit[el::e] = e_trial;
      adj.orbit[el::q] = q_trial;
    }
  };

  for (int j = 0; j <= COARSE_LAST; ++j) trial(static_cast<double>(j) / 10);

  const double e_best = adj.orbit[el::e];
  double lo = e_best - FINE_HALF_WIDTH;
  if (lo < 0) lo = 0;
  const double hi = e_best + FINE_HALF_WIDTH;
  const std::int32_t n = grid_steps(lo, hi, FINE_STEP);
  for (std::int32_t j = 0; j <= n; ++j) trial(static_cast<double>(j) * FINE_STEP + lo);
  return adj;
}

}  // namespace

// Radiants of the member of the shower orbit's (q, e) family closest to the catalogue orbit
// that meets the Earth at either node.
//
// Given:    jd     Julian date at which the Earth is taken
//           orbit  catalogue orbit (q au, e, arg, node, incl deg)
// Returned: solution 1 for the node after perihelion (true anomaly in [0, 180] deg),
//           solution 2 for the node before it; change sqrt((q - q')^2 + (e - e')^2)
//
// Notes:
// - Both adjusted orbits take arg, node, incl of the catalogue orbit; q' and e' come from a
//   grid search over e' with q' = (1 + e' cos V) R / (1 + e'), R the Earth's distance at
//   jd. Hyperbolic trials and negative q' are allowed; they lie far from the catalogue orbit
//   and lose.
// - The nodes and the skipped node at aphelion of a near-parabolic orbit are those of the
//   Q-method; a skipped node's solution holds only the kept elements.
// - A node whose search accepts no trial has a radiant (of the member with the catalogue
//   eccentricity) but no change measure: the solution does not exist.
method_result bmeth(double jd, const orbit_elements& orbit) {
  return solve_nodes_at_date(jd, orbit, el::arg,
                             [&](double v_deg, double r) { return closest_member(orbit, v_deg, r); });
}

}  // namespace met
