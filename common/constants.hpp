#pragma once
// Physical constants, units and recurring thresholds shared by both programs.
//
// Every derived value is formed exactly as stated beside it, so that all routines of
// both programs agree to the last bit: RAD is the quotient pi/180, the full turn the
// sum pi + pi, the right angle the quotient pi/2.0.

namespace met {

inline constexpr double PI = 3.141592653589793;   // the double nearest to pi
inline constexpr double RAD = PI / 180;           // radians per degree (a quotient, never 180/pi)
inline constexpr double HALF_PI = PI / 2.0;       // right angle
inline constexpr double TWO_PI = PI + PI;         // full turn
inline constexpr double THREE_HALF_PI = 3 * PI / 2;  // 3*pi/2; every way of forming it rounds the same

inline constexpr double K_GAUSS = 0.01720209895;  // Gaussian gravitational constant, au^1.5/day
inline constexpr double AU_KM = 149597870;        // kilometres per astronomical unit
inline constexpr double DAY_S = 86400;            // seconds per day
inline constexpr double OBLIQUITY_DEG = 23.439291;  // obliquity of the ecliptic, J2000.0, degrees

inline constexpr double JD2000 = 2451545.0;       // Julian date of J2000.0
inline constexpr double CENTURY = 36525.0;        // days per Julian century
inline constexpr double MILLENNIUM = 365250.0;    // days per Julian millennium
inline constexpr double L0 = 1.75347031435;       // Earth's mean longitude at J2000.0, rad
inline constexpr double N_E = 6283.07584918;      // Earth's mean motion, rad per Julian millennium
inline constexpr double YEAR_STEPS = 365.25;      // a search over [JD1, JD2] starts with step (JD2-JD1)/365.25 days

// Closest approach of an orbit to the Earth's orbit: a pair of points farther apart than
// APPROACH_LIMIT_AU ends a pass of the search (au), and a half-orbit with no pair within it
// has no closest approach.
inline constexpr double APPROACH_LIMIT_AU = 100.0;

inline constexpr double GRID_GUARD = 1e-11;       // added to a grid's end before counting its steps

// km/s -> au/day factor, formed once as DAY/AU.
inline constexpr double KMS_TO_AU_PER_DAY = DAY_S / AU_KM;

}  // namespace met
