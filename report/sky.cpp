/*
 * Turns equatorial radiants into ecliptic angles and places directions on a whole-sky map.
 * full_turn_deg wraps the longitudes, relative_longitude shifts them to the map centre, and
 * project maps the result linearly to pixels. The points from map_path are already relative to the
 * centre, so they belong in project; project_absolute would subtract the centre a second time.
 */
#include "report/sky.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"

namespace met::report {

namespace {

// An angle in degrees brought into [0, 360) whatever its size.
double full_turn_deg(double a) {
  // fmod keeps the sign of its argument: -30 stays -30 and needs the added turn to become 330.
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;  // a tiny negative remainder rounds up to 360
  return r;
}

}  // namespace

ecliptic_direction ecliptic_from_equatorial(double ra_deg, double dec_deg) {
  const double ra = ra_deg * RAD;
  const double dec = dec_deg * RAD;
  const double x = std::cos(dec) * std::cos(ra);
  const double y = std::cos(dec) * std::sin(ra);
  const double z = std::sin(dec);
  const vector3 e = met::ecliptic_from_equatorial(x, y, z, obliquity());
  const double lon = std::atan2(e.y, e.x) / RAD;
  const double lat = std::atan2(e.z, std::sqrt(e.x * e.x + e.y * e.y)) / RAD;
  return {full_turn_deg(lon), lat};
}

double sun_centred_longitude(double lon_deg, double solar_longitude_deg) {
  return full_turn_deg(lon_deg - solar_longitude_deg);
}

double relative_longitude(double lon_deg, double centre_deg) {
  // Adding half a turn before the wrap puts the cut opposite the centre: 350 about centre 10 gives
  // 520, then 160, then -20.
  return full_turn_deg(lon_deg - centre_deg + 180.0) - 180.0;
}

pixel sky_frame::project(double rel_lon_deg, double lat_deg) const {
  const double scale = width / 360.0;  // pixels per degree on both axes
  return {left + (180.0 - rel_lon_deg) * scale, top + (90.0 - lat_deg) * scale};
}

pixel sky_frame::project_absolute(sky_point p) const {
  return project(relative_longitude(p.lon_deg, centre_deg), p.lat_deg);
}

std::vector<std::array<sky_point, 2>> map_path(sky_point from, sky_point to, double centre_deg) {
  const double a1 = relative_longitude(from.lon_deg, centre_deg);
  const double span = relative_longitude(to.lon_deg, from.lon_deg);  // shorter way, [-180, 180)
  const double a2 = a1 + span;                                        // may pass an edge
  if (a2 >= -180.0 && a2 <= 180.0) return {{sky_point{a1, from.lat_deg}, sky_point{a2, to.lat_deg}}};

  // Cut at the edge crossed, latitude interpolated along the segment.
  const double edge = a2 > 180.0 ? 180.0 : -180.0;
  // span is nonzero here, as a1 alone lies within the map. From 170 to 190 about centre 0, f is
  // 10/20 and the second segment runs from -180 to -170.
  const double f = (edge - a1) / span;
  const double lat_edge = from.lat_deg + f * (to.lat_deg - from.lat_deg);
  return {{sky_point{a1, from.lat_deg}, sky_point{edge, lat_edge}},
          {sky_point{-edge, lat_edge}, sky_point{a2 - 2 * edge, to.lat_deg}}};
}

}  // namespace met::report
