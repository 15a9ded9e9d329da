#pragma once
// What the A- and H-methods share in their iteration on the Earth's distance: the point of
// the orbit that becomes a node must lie at the distance the Earth has on the date it passes
// that point's longitude; the distance fixes the point's true anomaly, the anomaly the
// longitude, the longitude the date and the date a new distance.

#include "common/angles.hpp"

namespace met::distance_iteration {

// Most passes of one solution's iteration. An orbit whose node date keeps jumping between
// samples would otherwise hold up the whole run; such a solution is reported as missing.
inline constexpr int MAX_PASSES = 100;

// Two successive Earth distances closer than this (au) end the iteration.
inline constexpr double CONVERGED_AU = 1e-4;

// A node cosine beyond 1 in magnitude by more than this cannot be pulled back onto the orbit.
inline constexpr double COSINE_TOLERANCE = 1.000000001;

// A sine of a new inclination beyond 1 in magnitude by more than this is not rounding.
inline constexpr double SINE_TOLERANCE = 1.0000000001;

// True anomaly of the node, in [0, pi] (rad), from its cosine c = ((q*(1 + e))/R - 1)/e,
// whose magnitude the caller has held against COSINE_TOLERANCE.
//
// Notes: |c| < 1e-9 is taken as exactly pi/2; a c beyond +-1 becomes exactly +-1, in place,
// so that a node at perihelion or aphelion stays reachable.
inline double anomaly_from_cosine(double& c) { return angle_from_cosine(c, 1e-9); }

}  // namespace met::distance_iteration
