// Q-method: the shower orbit is made to meet the Earth by rescaling its perihelion distance
// alone, so that the heliocentric distance at one of its nodes equals the Earth's distance
// at the given date.

#include <cmath>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/nodes_at_date.hpp"

namespace met {

// Radiants of the shower orbit with its perihelion distance rescaled to meet the Earth at
// either node.
//
// Given:    jd   Julian date at which the Earth is taken
//           eb   catalogue orbit (q au, e, arg, node, incl deg)
// Returned: out  res1/eb1/d1 for the node after perihelion (true anomaly in [0, 180] deg),
//                res2/eb2/d2 for the node before it; d = |q - q'| (au), or NO_SOLUTION
//
// Notes:
// - eb1 and eb2 take e, arg, node, incl of eb; only their q is adjusted, to
//   q' = (1 + e cos V) R / (1 + e), so that the adjusted orbit's distance at the node
//   equals the Earth's distance R at jd. The Earth is not moved to the node: LS, R and the
//   Earth's velocity are those of jd, the same for both solutions.
// - A node at aphelion of a near-parabolic orbit (V = 180 deg, e > 0.9999999) is never
//   reached: that solution keeps res, eb q and d as they were (d = NO_SOLUTION).
// - A hyperbolic node beyond the asymptote gives q' < 0: res ls holds the Earth's
//   heliocentric longitude in degrees, res jd the date and eb q the negative q'; d stays
//   NO_SOLUTION and the radiant is not computed.
// - Every position read is one written in the same call.
void qmeth(double jd, const orbit_elements& eb, method_outputs& out) {
  for (std::size_t k = 1; k < 5; ++k) {
    out.eb1[k] = eb[k];
    out.eb2[k] = eb[k];
  }

  const double e = eb[el::e];
  // The perihelion distance that puts the node at the Earth's distance r.
  solve_nodes_at_date(jd, eb, out, [&](double v_deg, double r, orbit_elements& eb_adj) -> std::optional<double> {
    const double q_adj = ((1 + e * std::cos(v_deg * RAD)) * r) / (1 + e);
    eb_adj[el::q] = q_adj;
    // A hyperbola whose node lies beyond its asymptote never reaches that node.
    if (q_adj < 0) return std::nullopt;
    return std::abs(eb[el::q] - q_adj);
  });
}

}  // namespace met
