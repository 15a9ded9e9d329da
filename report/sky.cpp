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

vector3 unit_vector(double lon_deg, double lat_deg) {
  const double lon = lon_deg * RAD;
  const double lat = lat_deg * RAD;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

}  // namespace

ecliptic_direction ecliptic_from_equatorial(double ra_deg, double dec_deg) {
  const vector3 q = unit_vector(ra_deg, dec_deg);
  const vector3 e = met::ecliptic_from_equatorial(q.x, q.y, q.z, obliquity());
  const double lon = std::atan2(e.y, e.x) / RAD;
  const double lat = std::atan2(e.z, std::sqrt(e.x * e.x + e.y * e.y)) / RAD;
  return {full_turn_deg(lon), lat};
}

double sun_centred_longitude(double lon_deg, double solar_longitude_deg) {
  return full_turn_deg(lon_deg - solar_longitude_deg);
}

double angular_separation_deg(double lon1, double lat1, double lon2, double lat2) {
  const vector3 a = unit_vector(lon1, lat1);
  const vector3 b = unit_vector(lon2, lat2);
  const double cx = a.y * b.z - a.z * b.y;
  const double cy = a.z * b.x - a.x * b.z;
  const double cz = a.x * b.y - a.y * b.x;
  const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) / RAD;
}

double reduced_difference_deg(double diff_deg) {
  return full_turn_deg(diff_deg + 180.0) - 180.0;
}

std::vector<sky_curve_point> ecliptic_in_equatorial(double step_deg) {
  const obliquity_terms eps = obliquity();
  std::vector<sky_curve_point> points;
  const int steps = static_cast<int>(std::round(360.0 / step_deg));
  for (int k = 0; k <= steps; ++k) {
    const double lon = k * step_deg * RAD;
    const vector3 q = equatorial_from_ecliptic(std::cos(lon), std::sin(lon), 0, eps);
    points.push_back({full_turn_deg(std::atan2(q.y, q.x) / RAD), std::asin(q.z) / RAD});
  }
  return points;
}

}  // namespace met::report
