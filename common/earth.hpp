#pragma once
// The Earth's heliocentric state from a secularly drifting two-body ellipse, and the Earth
// states on the fixed time grids of one search window, computed once per run.

#include <cstdint>
#include <vector>

#include "common/constants.hpp"
#include "common/records.hpp"

namespace met {

// Heliocentric position and velocity of the Earth and its mean elements.
//
// Given:    t_centuries  Julian centuries of 36525 days from JD 2451545.0 (negative allowed)
// Returned: earth_state, ecliptic and equinox J2000.0: position (au), velocity (au/day),
//           elements a (au), e, L, varpi, Omega, i, nu (rad)
//
// Notes: each polynomial is c0 + c1*T + c2*T^2 + c3*T^3 summed left to right, T^2 = T*T,
// T^3 = T^2*T. The true anomaly comes from the equation of the centre to e^3 (no Kepler
// iteration); the velocity is that of the instantaneous ellipse (the drift of the elements
// is not differentiated). The longitude reductions end for every input: a non-finite value
// gives NaN, and one beyond 1e6 full turns is first brought near range with fmod.
earth_state earthrv(double t_centuries);

// Julian centuries from J2000.0 of a Julian date: a subtraction, then a division.
inline double centuries_since_j2000(double jd) { return (jd - JD2000) / CENTURY; }

// Earth states on the two grids over one search window [jd1, jd2] that are the same for
// every shower and every method: the coarse grid jd1 + j*step with step = (jd2 - jd1)/365.25
// (the first pass of the closest-approach search and of the node/date searches), and the
// half-step grid jd1 + j*(step/2) (the distance scans). Dates are formed exactly as the
// searches form them, so a cached state is bit-identical to a fresh earthrv call.
struct earth_window {
  double jd1 = 0.0;
  double jd2 = 0.0;
  double step = 0.0;       // (jd2 - jd1)/365.25, days
  double half_step = 0.0;  // step/2, days
  std::vector<earth_state> coarse;  // j = 0 .. grid_steps(jd1, jd2, step)
  std::vector<earth_state> half;    // j = 0 .. grid_steps(jd1, jd2, half_step)
};

// Given:    jd1, jd2  start and end of the window, Julian dates
// Returned: the window with its two grids of Earth states
earth_window make_earth_window(double jd1, double jd2);

}  // namespace met
