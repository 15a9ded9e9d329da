#pragma once
// Positions on the celestial sphere as the reports show them: equatorial J2000.0 radiants
// turned into ecliptic longitude and latitude, the Sun-centred longitude lambda - lambda_Sun,
// the great-circle angle between two radiants and angle differences taken the short way
// round. The sky maps themselves are drawn by the page's script from these coordinates.

#include <vector>

namespace met::report {

// Ecliptic longitude and latitude of a direction, degrees.
struct ecliptic_direction {
  double lon_deg;  // [0, 360)
  double lat_deg;  // [-90, 90]
};

// Ecliptic coordinates of an equatorial direction (both J2000.0).
//
// Given:    ra_deg, dec_deg  right ascension and declination, degrees
// Returned: ecliptic longitude in [0, 360) and latitude, degrees
//
// Notes: the unit vector is turned about the common x axis through the obliquity
// 23.439291 deg (the shared rotation of common/angles.hpp); the longitude comes from atan2,
// so the poles of the ecliptic give longitude 0.
ecliptic_direction ecliptic_from_equatorial(double ra_deg, double dec_deg);

// Sun-centred ecliptic longitude lambda - lambda_Sun, brought into [0, 360).
//
// Given:    lon_deg  ecliptic longitude of the radiant; solar_longitude_deg  the Sun's
//                    longitude at the time of the radiant, degrees
// Returned: degrees in [0, 360); 270 is the apex of the Earth's motion, 180 the antihelion
//           and 0 the helion direction
double sun_centred_longitude(double lon_deg, double solar_longitude_deg);

// Great-circle angle between two directions on the sphere.
//
// Given:    lon1, lat1, lon2, lat2  longitudes and latitudes (RA and DEC), degrees
// Returned: the angle in [0, 180], degrees; NaN when a coordinate is not a number
//
// Notes: from the arctangent of |a x b| over a . b of the two unit vectors, which stays
// within about 1e-14 deg at every angle, for radiants a few arc seconds apart as for
// antipodal ones (the arc cosine of the dot product loses precision near 0 and 180 deg).
double angular_separation_deg(double lon1, double lat1, double lon2, double lat2);

// An angle difference taken the short way round.
//
// Given:    diff_deg  a difference of two angles, degrees, any size
// Returned: the difference plus a whole number of turns, in [-180, 180); NaN stays NaN
double reduced_difference_deg(double diff_deg);

// A whole-sky curve as a map draws it: longitude and latitude pairs, degrees.
struct sky_curve_point {
  double lon_deg;
  double lat_deg;
};

// The ecliptic in equatorial coordinates, from ecliptic longitude 0 to 360 deg in steps of
// step_deg (both ends included): right ascension in [0, 360) and declination, degrees.
std::vector<sky_curve_point> ecliptic_in_equatorial(double step_deg);

}  // namespace met::report
