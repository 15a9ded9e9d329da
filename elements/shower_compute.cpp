#include "elements/shower_compute.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "elements/elems.hpp"

namespace met {

// orbit_from_radiant
//
// The moment is the one at which the Earth's mean longitude (periodic terms ignored) equals
// LS + 180 deg, near J2000.0, taken directly as Julian centuries. The meteoroid is placed at
// the Earth's position and moves away from its radiant, so its heliocentric velocity is the
// Earth's velocity minus the vector of length Vg towards the radiant; Vg is taken as it
// stands, with no correction for the Earth's attraction.
orbit_elements orbit_from_radiant(const shower_record& shower) {
  // Moment of the encounter, Julian centuries from J2000.0.
  const double t = 10 * millennia_from_longitude(earth_longitude_deg(shower.ls));

  const earth_state earth = earthrv(t);

  // Geocentric velocity towards the radiant, equatorial, au/day.
  const double alpha = shower.ra * RAD;
  const double delta = shower.dec * RAD;
  const double vg = shower.vg * KMS_TO_AU_PER_DAY;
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

element_deviations find_element_deviations(const orbit_elements& catalogue, const orbit_elements& rebuilt,
                                           const elements_parameters& par) {
  auto beyond = [&](std::size_t k, double tolerance) { return std::abs(catalogue[k] - rebuilt[k]) > tolerance; };
  element_deviations d;
  d.q = beyond(el::q, par.tol_q);
  d.e = beyond(el::e, par.tol_e);
  d.arg = beyond(el::arg, par.tol_arg);
  d.node = beyond(el::node, par.tol_node);
  d.incl = beyond(el::incl, par.tol_i);
  return d;
}

orbit_outcome compute_orbit(const shower_record& shower, const elements_parameters& par) {
  orbit_outcome o;
  o.rebuilt = orbit_from_radiant(shower);
  o.deviations = find_element_deviations(shower.orbit, o.rebuilt, par);
  return o;
}

}  // namespace met
