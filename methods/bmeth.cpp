// B-method: the shower orbit keeps its plane and argument of perihelion and is made to meet
// the Earth at one of its nodes by changing q and e together, choosing the member of that
// family whose (q, e) lies closest to the catalogue (q, e).

#include <cmath>
#include <cstdint>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/nodes_at_date.hpp"

namespace met {

namespace {

// Trial eccentricities: a coarse grid 0.0, 0.1, ..., 5.0, then a fine grid of step 0.0001
// over +-0.2 around the coarse best (not below 0).
constexpr int COARSE_LAST = 50;
constexpr double FINE_HALF_WIDTH = 0.2;
constexpr double FINE_STEP = 0.0001;

// The member of the (q, e) family through the node at true anomaly v_deg and the Earth's
// distance r that lies closest to the catalogue (q, e): writes q and e of eb_adj and returns
// the distance in the (q, e) plane. Sets read_prior when the coarse grid accepted no trial,
// so that the fine grid is centred on the eccentricity eb_adj held on entry.
double closest_member(const orbit_elements& eb, double v_deg, double r, orbit_elements& eb_adj, bool& read_prior) {
  const double q = eb[el::q];
  const double e = eb[el::e];
  const double cos_v = std::cos(v_deg * RAD);
  double d_min = NO_SOLUTION;
  // Family member with eccentricity e_trial: its perihelion distance puts the node at the
  // Earth's distance. Only a strictly smaller distance in the (q, e) plane replaces the
  // best, so ties keep the smaller eccentricity.
  auto trial = [&](double e_trial) {
    const double q_trial = ((1 + e_trial * cos_v) * r) / (1 + e_trial);
    const double dq = q - q_trial;
    const double de = e - e_trial;
    const double dist = std::sqrt(dq * dq + de * de);
    if (dist < d_min) {
      d_min = dist;
      eb_adj[el::e] = e_trial;
      eb_adj[el::q] = q_trial;
      return true;
    }
    return false;
  };

  bool coarse_accepted = false;
  for (int j = 0; j <= COARSE_LAST; ++j) {
    if (trial(static_cast<double>(j) / 10)) coarse_accepted = true;
  }
  if (!coarse_accepted) read_prior = true;

  const double e_best = eb_adj[el::e];
  double lo = e_best - FINE_HALF_WIDTH;
  if (lo < 0) lo = 0;
  const double hi = e_best + FINE_HALF_WIDTH;
  const std::int32_t n = grid_steps(lo, hi, FINE_STEP);
  for (std::int32_t j = 0; j <= n; ++j) trial(static_cast<double>(j) * FINE_STEP + lo);
  return d_min;
}

}  // namespace

// Radiants of the member of the shower orbit's (q, e) family closest to the catalogue orbit
// that meets the Earth at either node.
//
// Given:    jd   Julian date at which the Earth is taken
//           eb   catalogue orbit (q au, e, arg, node, incl deg)
// Returned: out  res1/eb1/d1 for the node after perihelion (true anomaly in [0, 180] deg),
//                res2/eb2/d2 for the node before it; d = sqrt((q - q')^2 + (e - e')^2),
//                or NO_SOLUTION for a skipped node
//
// Notes:
// - eb1 and eb2 take arg, node, incl of eb; q' and e' come from a grid search over e' with
//   q' = (1 + e' cos V) R / (1 + e'), R the Earth's distance at jd. Hyperbolic trials and
//   negative q' are allowed; they lie far from the catalogue orbit and lose.
// - The nodes and the skipped node at aphelion of a near-parabolic orbit are those of the
//   Q-method; a skipped node keeps res, eb q and e, and d as they were.
// - When no coarse trial gives a distance below NO_SOLUTION (all infinite or not a number,
//   as for absurd catalogue values), the fine grid is centred on the e' that eb1/eb2 held
//   on entry and, if it accepts nothing either, the radiant is computed from the q', e'
//   held on entry; read_prior_contents is then set (it is never cleared here).
void bmeth(double jd, const orbit_elements& eb, method_outputs& out) {
  for (std::size_t k = 2; k < 5; ++k) {
    out.eb1[k] = eb[k];
    out.eb2[k] = eb[k];
  }

  solve_nodes_at_date(jd, eb, out, [&](double v_deg, double r, orbit_elements& eb_adj) -> std::optional<double> {
    return closest_member(eb, v_deg, r, eb_adj, out.read_prior_contents);
  });
}

}  // namespace met
