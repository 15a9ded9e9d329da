// dcrit_jopek (contract in dcrit_criteria.hpp): Jopek's D_H between two orbits.
//
// Source: T. J. Jopek, Remarks on the meteor orbital similarity D-criterion, Icarus 106,
// 603-607 (1993):
//   D_H^2 = (e1 - e2)^2 + ((q1 - q2)/(q1 + q2))^2 + (2 sin(I/2))^2
//           + ((e1 + e2)/2)^2 (2 sin(dpi/2))^2,
// I and dpi as in the Southworth-Hawkins D (see dcrit.cpp): the angle between the orbital
// planes and the difference of the longitudes of perihelion counted from the mutual node.
// Only the q term differs from D_SH, so that orbits of small q are not judged alike merely
// because their q are small.
//
// Notes:
// - The angular terms are dcrit's own (dcrit_angle_terms): the same clamp of opposite
//   coplanar orbits, the same sign rule for nodes more than 180 deg apart, the same stops
//   for a NaN in the input. The last term is written (e1 + e2)^2 sin^2(dpi/2), as in dcrit.
// - The q term is left out when q1 + q2 = 0 (no real orbits).

#include <cmath>

#include "geometry/dcrit_criteria.hpp"

namespace met {

double dcrit_jopek(const orbit_elements& orb1, const orbit_elements& orb2) {
  const double e1 = orb1[el::e], e2 = orb2[el::e];
  const double q_sum = orb1[el::q] + orb2[el::q];
  const double dq = q_sum == 0.0 ? 0.0 : (orb1[el::q] - orb2[el::q]) / q_sum;
  const double de = e1 - e2;
  const dcrit_angles a = dcrit_angle_terms(orb1, orb2);
  const double p = a.sin_half_pi_diff;
  return std::sqrt(((dq * dq + de * de) + a.dai) + ((e1 + e2) * (e1 + e2)) * (p * p));
}

}  // namespace met
