// dcrit (contract in geometry.hpp) and dcrit_angle_terms (contract in dcrit_criteria.hpp):
// the D-criterion between two orbits and its two angular terms.
//
// Source: R. B. Southworth and G. S. Hawkins, Statistics of meteor streams, Smithsonian
// Contributions to Astrophysics 7, 261-285 (1963):
//   D^2 = (q1 - q2)^2 + (e1 - e2)^2 + (2 sin(I/2))^2 + ((e1 + e2)/2)^2 (2 sin(dpi/2))^2,
// with (2 sin(I/2))^2 = (2 sin((i1 - i2)/2))^2 + sin i1 sin i2 (2 sin((node1 - node2)/2))^2
// and dpi = (arg1 - arg2) +- 2 arcsin(cos((i1 + i2)/2) sin((node1 - node2)/2) sec(I/2)),
// the sign + when the nodes differ by at most 180 deg. The last term is written here as
// (e1 + e2)^2 sin^2(dpi/2), the same quantity. dpi is the difference of the longitudes of
// perihelion counted from the mutual node of the two planes.
//
// Notes:
// - DAI = (2 sin(I/2))^2, I the angle between the two orbital planes, is built from the
//   differences of inclination and node; ARGS is the sine that places the perihelia
//   relative to the mutual node. Angle differences are used as they are, not reduced.
// - Coplanar orbits of opposite sense (I = 180 deg) give DAI = 4, where sec(I/2) would be
//   infinite; values within 1e-7 of 4 are pulled back to 3.9999999 so that such pairs stay
//   computable. DAI not below 4 after that (in practice only a NaN in the input) and
//   |ARGS| >= 1.0000001 (or a NaN) end the run through consistency_stop.
// - When the nodes differ by more than 180 deg the mutual-node term changes sign.

#include <cmath>
#include <string>

#include "common/constants.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "geometry/dcrit_criteria.hpp"
#include "geometry/geometry.hpp"

namespace met {

dcrit_angles dcrit_angle_terms(const orbit_elements& orb1, const orbit_elements& orb2) {
  const double i1 = orb1[el::incl], i2 = orb2[el::incl];

  const double d_arg = RAD * (orb1[el::arg] - orb2[el::arg]);
  const double d_node = RAD * (orb1[el::node] - orb2[el::node]);
  const double d_incl = RAD * (i1 - i2);

  const double s = std::sin(d_incl / 2);
  const double t = std::sin(d_node / 2);
  double dai = 4 * (s * s) + ((4 * std::sin(RAD * i1)) * std::sin(RAD * i2)) * (t * t);

  if (dai >= 3.9999999 && dai < 4.0000001) dai = 3.9999999;
  if (!(dai < 4)) {
    textio::list_line line;
    line.real(dai);
    std::string value = line.str();
    if (!value.empty() && value.back() == '\n') value.pop_back();
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `DCRIT` (QUANTITY DAI.GE.4).", value});
  }

  const double sec_half = 1 / std::sqrt(1 - dai / 4);
  const double args = std::cos(RAD * (i1 + i2) / 2) * t * sec_half;

  const double sign1 = args >= 0 ? 1.0 : -1.0;
  const double sign2 = std::abs(d_node) > PI ? -2.0 : 2.0;

  const double abs_args = std::abs(args);
  if (!(abs_args < 1.0000001)) {
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `DCRIT` (ABS(ARGS).GT.1)."});
  }

  // Difference of the longitudes of perihelion counted from the mutual node.
  double pi_diff;
  if (abs_args >= 1) {
    pi_diff = d_arg + sign2 * sign1 * PI / 2;
  } else {
    pi_diff = d_arg + sign2 * std::atan(args / std::sqrt(1 - args * args));
  }
  return {dai, std::sin(pi_diff / 2)};
}

double dcrit(const orbit_elements& orb1, const orbit_elements& orb2) {
  const double e1 = orb1[el::e], e2 = orb2[el::e];
  const double dq = orb1[el::q] - orb2[el::q];
  const double de = e1 - e2;
  const dcrit_angles a = dcrit_angle_terms(orb1, orb2);
  const double p = a.sin_half_pi_diff;
  return std::sqrt(((dq * dq + de * de) + a.dai) + ((e1 + e2) * (e1 + e2)) * (p * p));
}

}  // namespace met
