#pragma once
// Angle idioms shared by both programs: the quadrant angle (a full-turn angle from a
// sine-like numerator and a cosine-like denominator, since only the one-argument
// arctangent is used), the half-turn angle of a direction whose sine is not negative, the
// rotation between the ecliptic and the equatorial frame, the conversions between solar
// and heliocentric longitudes, the moment near J2000.0 of a catalogue solar longitude, and
// time-grid counting. Each keeps one order of operations, so that every caller gets the
// same bits.

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/constants.hpp"

namespace met {

// Quadrant angle of n over d, in [0, 2*pi].
//
// Given:    n  sine-like numerator, d  cosine-like denominator, threshold  near-zero test on |d|
// Returned: angle in radians
//
// Notes: |d| < threshold gives pi/2 for n >= 0 and 3*pi/2 for n < 0. Zero counts as
// positive in every sign test (negative zero too). The standard threshold is 1e-12; a
// threshold of 0 turns the near-zero case off (a zero d then gives atan(+-inf) = pi/2
// before the sign cases). A routine that gives pi/2 near zero whatever the sign of n tests
// |d| itself before calling this.
inline double quadrant_angle(double n, double d, double threshold = 1e-12) {
  if (std::abs(d) < threshold) return n >= 0 ? HALF_PI : THREE_HALF_PI;
  const double theta = std::abs(std::atan(n / d));
  if (d >= 0) return n >= 0 ? theta : TWO_PI - theta;
  return n >= 0 ? PI - theta : PI + theta;
}

// Half-turn angle, in [0, pi], of a direction from its sine s (not negative) and cosine c.
//
// Given:    s  sine, c  cosine (any common positive factor), threshold  near-zero test on |c|
// Returned: angle in radians: pi/2 when |c| < threshold, else atan(s/c), plus pi when c < 0
//
// Notes: the half turn is added on the sign of the cosine, not of the arctangent. The two
// agree whenever s > 0; at s = 0 and c < 0 (a direction exactly opposite, cosine -1) the
// arctangent is -0, which the sign of the cosine takes to pi where a test of the angle
// would leave -0. A sine that may be negative is not a direction in [0, pi]: a caller
// with one says what it does with the negative angle it gets here.
inline double half_turn_angle(double s, double c, double threshold = 1e-12) {
  if (std::abs(c) < threshold) return HALF_PI;
  const double theta = std::atan(s / c);
  return c < 0 ? theta + PI : theta;
}

// Angle in [0, pi] from its cosine, the sine being known not to be negative.
//
// Given:    c  cosine, whose magnitude the caller has already accepted; threshold  near-zero
//           test on |c|; clamp  where a cosine beyond +-1 is pulled back to (1 for a node at
//           perihelion or aphelion that must stay reachable; a value just below 1 keeps the
//           sine above zero)
// Returned: angle in radians; c pulled back to exactly -clamp or +clamp, in place, when
//           rounding took it beyond -1 or +1
inline double angle_from_cosine(double& c, double threshold = 1e-12, double clamp = 1.0) {
  if (c < -1) c = -clamp;
  if (c > 1) c = clamp;
  return half_turn_angle(std::sqrt(1 - c * c), c, threshold);
}

// Cosine and sine of the obliquity of J2000.0, formed from eps*RAD.
struct obliquity_terms {
  double c;
  double s;
};
inline obliquity_terms obliquity() {
  const double eps = OBLIQUITY_DEG * RAD;
  return {std::cos(eps), std::sin(eps)};
}

// Cartesian components of a position or velocity.
struct vector3 {
  double x, y, z;
};

// Rotation about the x axis by the obliquity: ecliptic J2000.0 components to equatorial
// (y' = y c - z s, z' = y s + z c) and back (y' = y c + z s, z' = z c - y s).
inline vector3 equatorial_from_ecliptic(double x, double y, double z, const obliquity_terms& ob) {
  return {x, y * ob.c - z * ob.s, y * ob.s + z * ob.c};
}
inline vector3 ecliptic_from_equatorial(double x, double y, double z, const obliquity_terms& ob) {
  return {x, y * ob.c + z * ob.s, z * ob.c - y * ob.s};
}

// Longitude of the opposite direction (degrees): lon + 180, brought below 360 by one
// subtraction only (values far outside [0, 360) stay outside).
inline double opposite_longitude_deg(double lon_deg) {
  double l = lon_deg + 180;
  if (l >= 360) l = l - 360;
  return l;
}

// Heliocentric longitude of the Earth (degrees) from a catalogue solar longitude: the
// direction opposite the Sun, LS + 180 brought below 360 by one subtraction.
inline double earth_longitude_deg(double ls_deg) { return opposite_longitude_deg(ls_deg); }

// Solar longitude (degrees) from the Earth's heliocentric longitude in [0, 360): lon - 180,
// plus 360 when negative.
inline double solar_longitude_deg(double earth_lon_deg) {
  double ls = earth_lon_deg - 180;
  if (ls < 0) ls = ls + 360;
  return ls;
}

// Julian millennia from J2000.0 at which the Earth's mean longitude equals l_deg
// (the periodic terms are ignored).
inline double millennia_from_longitude(double l_deg) { return (l_deg * RAD - L0) / N_E; }

// Number of steps n of a grid from start to end with step h: trunc((end + 1e-11 - start)/h),
// the sum formed first. A count that is not a finite number within the range of a 32-bit
// integer gives -1, an empty grid (converting it would be undefined behaviour).
inline std::int32_t grid_steps(double start, double end, double h) {
  const double q = (end + GRID_GUARD - start) / h;
  if (!(q > -2147483648.0 && q < 2147483648.0)) return -1;
  return static_cast<std::int32_t>(q);
}

}  // namespace met
