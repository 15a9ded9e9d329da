#pragma once
// The Earth's heliocentric state from a secularly drifting two-body ellipse.

#include "common/constants.hpp"
#include "common/records.hpp"

namespace met {

// The Earth's mean orbit at one moment: the elements of the drifting ellipse.
struct earth_mean_elements {
  double a;                     // semi-major axis, au
  double e;                     // eccentricity
  double mean_longitude;        // L, rad, [0, 2*pi)
  double perihelion_longitude;  // varpi, rad, [0, 2*pi]
  double node;                  // longitude of the ascending node on the J2000.0 ecliptic, rad
  double incl;                  // inclination to the J2000.0 ecliptic, rad
  double true_anomaly;          // nu, rad, [0, 2*pi)
};

// Mean elements of the Earth's orbit.
//
// Given:    t_centuries  Julian centuries of 36525 days from JD 2451545.0 (negative allowed)
// Returned: a (au), e, L, varpi, Omega, i, nu (rad), ecliptic and equinox J2000.0
//
// Notes: each polynomial is c0 + c1*T + c2*T^2 + c3*T^3 summed left to right, T^2 = T*T,
// T^3 = T^2*T. The true anomaly comes from the equation of the centre to e^3 (no Kepler
// iteration). The longitude reductions end for every input: a non-finite value gives NaN,
// and one beyond 1e6 full turns is first brought near range with fmod.
earth_mean_elements earth_elements(double t_centuries);

// Heliocentric position and velocity of the Earth.
//
// Given:    t_centuries  Julian centuries of 36525 days from JD 2451545.0 (negative allowed)
// Returned: earth_state, ecliptic and equinox J2000.0: position (au), velocity (au/day)
//
// Notes: the position is that of earth_elements' ellipse at its true anomaly; the velocity
// is that of the instantaneous ellipse (the drift of the elements is not differentiated).
earth_state earthrv(double t_centuries);

// Julian centuries from J2000.0 of a Julian date: a subtraction, then a division.
inline double centuries_since_j2000(double jd) { return (jd - JD2000) / CENTURY; }

}  // namespace met
