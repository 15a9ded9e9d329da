#pragma once
// Orbit-Earth geometry: the radiant of an orbit point, the D-criterion between two orbits,
// and the closest approach of an orbit to the Earth's orbit over a time window.

#include "common/earth.hpp"
#include "common/records.hpp"

namespace met {

// Radiant, geocentric and heliocentric speed of the point at true anomaly v_deg of orbit eb,
// for an observer on the Earth moving with the given equatorial velocity.
//
// Given:    eb  orbit; v_deg  true anomaly (deg); vxe, vye, vze  Earth's heliocentric
//           velocity, EQUATORIAL J2000.0 (au/day)
// Returned: res positions ra, dec, vg, vh; positions ls and jd are left as they were
//
// Throws consistency_stop when one of its four checks fails (HFI, VE, VH, A).
void radiant(const orbit_elements& eb, double v_deg, double vxe, double vye, double vze, radiant_result& res);

// Southworth-Hawkins D-criterion between two orbits (the criterion, not its square).
// Throws consistency_stop when DAI is not below 4 or |ARGS| >= 1.0000001.
double dcrit(const orbit_elements& orb1, const orbit_elements& orb2);

// Closest approach of each half of orbit eb to the Earth over the window: half 1 from true
// anomaly 0 deg upwards into app1, half 2 from 359 deg downwards into app2.
//
// Returned: app positions dist and anomaly, and jd when dist <= 100 au; positions 2 and 3,
//           and jd and anomaly when no point was accepted, keep what the caller held.
void approach(const earth_window& win, const orbit_elements& eb, approach_result& app1, approach_result& app2);

}  // namespace met
