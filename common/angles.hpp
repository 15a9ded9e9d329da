#pragma once
// Angle idioms shared by both programs: the quadrant angle (a full-turn angle from a
// sine-like numerator and a cosine-like denominator, since only the one-argument
// arctangent is used), the cosine and sine of the obliquity, the conversion of a
// catalogue solar longitude into a moment near J2000.0, and time-grid counting.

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
// positive in every sign test (negative zero too). This is the standard form; routines
// that use another near-zero value or ignore the sign of n there write their own.
inline double quadrant_angle(double n, double d, double threshold = 1e-12) {
  if (std::abs(d) < threshold) return n >= 0 ? HALF_PI : THREE_HALF_PI;
  const double theta = std::abs(std::atan(n / d));
  if (d >= 0) return n >= 0 ? theta : TWO_PI - theta;
  return n >= 0 ? PI - theta : PI + theta;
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

// Heliocentric longitude of the Earth (degrees) from a catalogue solar longitude: LS + 180,
// brought below 360 by one subtraction only (values far outside [0, 360) stay outside).
inline double earth_longitude_deg(double ls_deg) {
  double l = ls_deg + 180;
  if (l >= 360) l = l - 360;
  return l;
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
