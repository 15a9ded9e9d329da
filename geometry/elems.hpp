#pragma once
// Osculating heliocentric orbit of a body from its position and velocity (two-body motion
// about the Sun alone).

#include "common/records.hpp"

namespace met {

// Orbital elements from a heliocentric state.
//
// Given:    x, y, z      heliocentric position, au, ecliptic and equinox J2000.0
//           vx, vy, vz   heliocentric velocity, au/day, same frame
// Returned: q (au), e, argument of perihelion, longitude of the ascending node and
//           inclination (degrees); the angles of node and perihelion in [0, 360]
//
// Notes: |1/a| <= 1e-12 is taken as a parabola (e = 1 exactly, q from the angular momentum).
// An eccentricity below 1e-12 has no perihelion: the true anomaly is skipped and the
// argument of perihelion is 0. A cosine of the true anomaly or of the inclination beyond
// +-1.000001 means an impossible state and throws consistency_stop with its single message
// line; within that the cosine is clamped to +-0.999999999. A degenerate state (position
// parallel to the velocity, or an orbit lying in the ecliptic, which has no node) passes the
// checks and gives NaN in the affected elements, without a message. A NaN eccentricity
// leaves the true anomaly and so the argument of perihelion NaN.
orbit_elements elems(double x, double y, double z, double vx, double vy, double vz);

}  // namespace met
