#pragma once
// Positions on the celestial sphere as the sky maps of the reports draw them: equatorial
// J2000.0 radiants turned into ecliptic longitude and latitude, the Sun-centred longitude
// lambda - lambda_Sun, and the projection of the whole sky onto a map frame.

#include <array>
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

// Longitude relative to a map centre, in [-180, 180), degrees: a longitude half a turn
// from the centre gets -180 and so lies on the right edge of the map.
double relative_longitude(double lon_deg, double centre_deg);

// A direction as a map takes it: longitude (absolute, or relative to the map centre where
// a routine says so) and latitude, degrees.
struct sky_point {
  double lon_deg;
  double lat_deg;
};

// A pixel position, x to the right and y downwards.
struct pixel {
  double x;
  double y;
};

// A whole-sky map in the equidistant cylindrical projection: longitude and latitude are
// straight, evenly divided axes, so values can be read off the frame; the map is twice as
// wide as it is high, one degree being the same length on both axes. Longitude increases
// to the left, as on a map of the sky seen from inside.
struct sky_frame {
  double left;        // pixel column of the left edge (relative longitude +180)
  double top;         // pixel row of the top edge (latitude +90)
  double width;       // pixels; the height is width / 2
  double centre_deg;  // longitude at the centre of the map

  double height() const { return width / 2; }

  // Given:    rel_lon_deg  longitude relative to the centre, [-180, 180]; lat_deg  latitude
  // Returned: the pixel; +180 falls on the left edge, -180 on the right edge
  pixel project(double rel_lon_deg, double lat_deg) const;

  // The pixel of an absolute longitude and a latitude (relative_longitude first).
  pixel project_absolute(sky_point p) const;
};

// The drawn path between two directions on a map: the segment that is straight in
// longitude and latitude, the shorter way round in longitude, cut where it crosses the
// edge of the map (half a turn from the centre), so that a pair of radiants on either side
// of the edge is not joined straight across the map.
//
// Given:    from, to  the two ends (absolute longitudes), degrees; centre_deg  map centre
// Returned: one or two segments, each a pair of points whose longitudes are relative to the
//           centre, in [-180, 180]; the first begins at from, the last ends at to
std::vector<std::array<sky_point, 2>> map_path(sky_point from, sky_point to, double centre_deg);

}  // namespace met::report
