// Q-method: the shower orbit is made to meet the Earth by rescaling its perihelion distance
// alone, so that the heliocentric distance at one of its nodes equals the Earth's distance
// at the given date.

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/fixed_date_nodes.hpp"

namespace met {

// Radiants of the shower orbit with its perihelion distance rescaled to meet the Earth at
// either node.
//
// Given:    jd     Julian date at which the Earth is taken
//           orbit  catalogue orbit (q au, e, arg, node, incl deg)
// Returned: solution 1 for the node after perihelion (true anomaly in [0, 180] deg),
//           solution 2 for the node before it; change |q - q'| (au)
//
// Notes:
// - Both adjusted orbits take e, arg, node, incl of the catalogue orbit; only their q is
//   adjusted, to q' = (1 + e cos V) R / (1 + e), so that the adjusted orbit's distance at
//   the node equals the Earth's distance R at jd. The Earth is not moved to the node: LS, R
//   and the Earth's velocity are those of jd, the same for both solutions.
// - A node at aphelion of a near-parabolic orbit (V = 180 deg, e > 0.9999999) is never
//   reached: that solution holds only the kept elements.
// - A hyperbolic node beyond the asymptote gives q' < 0: that solution holds the Earth's
//   heliocentric longitude in degrees as its radiant ls, the date and the adjusted orbit
//   with the negative q', and no radiant.
method_result qmeth(double jd, const orbit_elements& orbit) {
  const double e = orbit[el::e];
  // The perihelion distance that puts the node at the Earth's distance r.
  return solve_nodes_at_date(jd, orbit, el::e, [&](double v_deg, double r) {
    node_adjustment adj{orbit};
    const double q_adj = ((1 + e * std::cos(v_deg * RAD)) * r) / (1 + e);
    adj.orbit[el::q] = q_adj;
    // A hyperbola whose node lies beyond its asymptote never reaches that node.
    adj.reaches = !(q_adj < 0);
    if (adj.reaches) adj.change = std::abs(orbit[el::q] - q_adj);
    return adj;
  });
}

}  // namespace met
