#pragma once
// Orbit-Earth geometry: the radiant of an orbit point, the D-criterion between two orbits,
// and the closest approach of an orbit to the Earth's orbit over a time window.

#include <optional>

#include "common/records.hpp"
#include "geometry/earth_window.hpp"

namespace met {

// The radiant, geocentric speed and heliocentric speed seen from the Earth when it stands at
// a given point of a meteoroid orbit.
//
// Given:    eb             orbit: q (au), e, arg. of perihelion, node, inclination (deg),
//                          ecliptic J2000.0
//           v_deg          true anomaly of the orbit point (deg)
//           vxe, vye, vze  heliocentric velocity of the Earth, EQUATORIAL J2000.0 (au/day)
// Returned: res[ra], res[dec]  radiant, equatorial J2000.0 (deg); RA in [0, 360]
//           res[vg]            geocentric speed (km/s)
//           res[vh]            heliocentric speed of the meteoroid at the point (km/s)
//           res[ls] and res[jd] are left as the caller set them.
//
// Throws consistency_stop when one of its four checks (tolerance 1e-9, speeds in au/day)
// fails, in this order: HFI (the direction of motion is not a unit pair; a second line
// gives QKONTR), VE and VH (the ecliptic and the equatorial velocity do not have the
// vis-viva length), A (the direction cosines of the radiant are not a unit pair). A NaN in
// the input fires no check and is carried into the result.
void radiant(const orbit_elements& eb, double v_deg, double vxe, double vye, double vze, radiant_result& res);

// D-criterion of Southworth and Hawkins between two orbits: a dimensionless distance built
// from the differences of q (au), e, the orbital planes and the longitudes of perihelion.
//
// Given:    orb1, orb2  orbits: q (au), e, arg. of perihelion, node, inclination (deg)
// Returned: D, the criterion itself (not its square), >= 0; symmetric in its arguments to
//           rounding
//
// Throws consistency_stop when DAI = (2 sin(I/2))^2, I the angle between the planes, is not
// below 4 after the clamp of coplanar opposite orbits (a second line gives DAI), or when
// |ARGS| >= 1.0000001; both happen only for a NaN in the input.
double dcrit(const orbit_elements& orb1, const orbit_elements& orb2);

// Closest approach of one half of an orbit to the Earth over a time window.
struct approach_point {
  double jd;           // Julian date of the Earth position, from the window's grids
  double dist_au;      // distance from the orbit point to the Earth there, au, at most APPROACH_LIMIT_AU
  double anomaly_deg;  // true anomaly of the orbit point, deg
};

// The closest approaches of both halves of an orbit; a half with no pair of points within
// APPROACH_LIMIT_AU has none.
struct closest_approaches {
  std::optional<approach_point> after_perihelion;   // half 1: true anomalies from 0 deg upwards
  std::optional<approach_point> before_perihelion;  // half 2: true anomalies from 359 deg downwards
};

// Closest approach of each half of a shower orbit to the Earth over a time window, i.e.
// the minimum orbit intersection distance of the half after perihelion and of the half
// before it.
//
// Given:    win    Earth time window [jd1, jd2] (Julian dates) with the Earth states of its
//                  coarse grid jd1 + j*step, step = (jd2 - jd1)/365.25 days, and its fine
//                  store (grids filled here on first use)
//           orbit  shower orbit: q (au), e, arg. of perihelion, node, inclination (deg)
// Returned: both halves' closest approaches: half 1 searched from true anomaly 0 deg
//           upwards, half 2 from 359 deg downwards; each the smallest distance the last
//           refinement pass found (au), the true anomaly there (deg) and the date of the
//           Earth position there, or none when that pass accepted no pair within
//           APPROACH_LIMIT_AU
closest_approaches approach(const earth_window& win, const orbit_elements& orbit);

}  // namespace met
