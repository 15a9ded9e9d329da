#pragma once
// Orbital-similarity criteria beside the Southworth-Hawkins D (dcrit, geometry.hpp):
// Drummond's D', Jopek's D_H, and the angular terms that D_H shares with dcrit.

#include "common/records.hpp"

namespace met {

// The two angular terms of the Southworth-Hawkins D, which Jopek's D_H shares.
//
// Given:    orb1, orb2  orbits: q (au), e, arg. of perihelion, node, inclination (deg)
// Returned: dai               (2 sin(I/2))^2, I the angle between the orbital planes
//           sin_half_pi_diff  sin(dpi/2), dpi the difference of the longitudes of
//                             perihelion counted from the mutual node
//           exactly as dcrit forms them (the same clamp of opposite coplanar orbits)
//
// Throws consistency_stop as dcrit does (with dcrit's messages).
struct dcrit_angles {
  double dai;
  double sin_half_pi_diff;
};
dcrit_angles dcrit_angle_terms(const orbit_elements& orb1, const orbit_elements& orb2);

// Drummond's D' between two orbits: differences of e and q relative to their sums, the
// angle between the orbital planes and the angle between the perihelion directions, both
// in units of half a turn.
//
// Given:    orb1, orb2  orbits: q (au), e, arg. of perihelion, node, inclination (deg)
// Returned: D', >= 0; symmetric in its arguments to rounding; 0 for identical orbits
//
// Notes: two circular orbits (e1 + e2 = 0) have no e term; q1 + q2 = 0 likewise no q
// term. Never throws; a NaN in the input gives NaN.
double dcrit_drummond(const orbit_elements& orb1, const orbit_elements& orb2);

// Jopek's D_H between two orbits: the Southworth-Hawkins D with the q term taken relative
// to q1 + q2, as in Drummond's D'.
//
// Given:    orb1, orb2  orbits: q (au), e, arg. of perihelion, node, inclination (deg)
// Returned: D_H, >= 0; symmetric in its arguments to rounding; 0 for identical orbits
//
// Notes: the angles as dcrit takes them, differences not reduced: nodes that differ by
// 360 deg or more turn dcrit's sign rule for the mutual node (the orbit readers keep nodes
// within 0..360 deg). Throws consistency_stop as dcrit does (through dcrit_angle_terms),
// for a NaN in the input only.
double dcrit_jopek(const orbit_elements& orb1, const orbit_elements& orb2);

}  // namespace met
