#include "geometry/orbit_from_radiant.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "geometry/elems.hpp"

namespace met {

orbit_elements orbit_from_radiant(double ls_deg, double ra_deg, double dec_deg, double vg_kms) {
  // Moment of the encounter, Julian centuries from J2000.0.
  const double t = 10 * millennia_from_longitude(earth_longitude_deg(ls_deg));

  const earth_state earth = earthrv(t);

  // Geocentric velocity towards the radiant, equatorial, au/day.
  const double alpha = ra_deg * RAD;
  const double delta = dec_deg * RAD;
  const double vg = vg_kms * KMS_TO_AU_PER_DAY;
  const double gx = (vg * std::cos(alpha)) * std::cos(delta);
  const double gy = (vg * std::sin(alpha)) * std::cos(delta);
  const double gz = vg * std::sin(delta);

  // The same vector in the ecliptic frame.
  const vector3 g_ecl = ecliptic_from_equatorial(gx, gy, gz, obliquity());

  // The meteoroid recedes from its radiant.
  const double vx = earth.vx - g_ecl.x;
  const double vy = earth.vy - g_ecl.y;
  const double vz = earth.vz - g_ecl.z;

  return elems(earth.x, earth.y, earth.z, vx, vy, vz);
}

}  // namespace met
