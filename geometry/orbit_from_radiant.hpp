#pragma once
// Heliocentric orbit of a shower's meteoroids from its observed radiant.

#include "common/records.hpp"

namespace met {

// Orbit of the meteoroids of a radiant observed at a solar longitude.
//
// Given:    ls_deg  solar longitude of the observation, deg; it sets the moment
//           ra_deg, dec_deg  radiant, equatorial J2000.0, deg
//           vg_kms  geocentric speed, km/s
// Returned: q (au), e, argument of perihelion, node and inclination (deg), ecliptic J2000.0
//
// Notes: the moment is the one at which the Earth's mean longitude (periodic terms ignored)
// equals LS + 180 deg (one subtraction of 360 at most), near J2000.0, taken directly as
// Julian centuries. The meteoroid is placed at the Earth's position and moves away from its
// radiant, so its heliocentric velocity is the Earth's velocity minus the vector of length
// Vg towards the radiant; Vg is taken as it stands, with no correction for the Earth's
// attraction. Throws consistency_stop when the state is impossible (elems).
orbit_elements orbit_from_radiant(double ls_deg, double ra_deg, double dec_deg, double vg_kms);

}  // namespace met
