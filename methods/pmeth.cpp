// P-method: at each closest approach of the shower orbit to the Earth's orbit, a new orbit
// is built through the Earth's position with the direction of motion and the speed that the
// catalogue orbit has there.
//
// The change the method made is measured with the D-criterion of Southworth and Hawkins
// (1963), Smithsonian Contributions to Astrophysics 7, 261-285 (geometry/dcrit.cpp), between
// the catalogue and the adjusted orbit.

#include <cmath>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/orbit_geometry.hpp"
#include "common/earth.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"

namespace met {

namespace {

// One solution of the P-method from a closest approach: every position of the radiant
// record and of the new orbit, and the D-criterion.
method_solution p_solution(const approach_point& app, const orbit_elements& orbit, const plane_orientation& pl) {
  radiant_result record{};
  orbit_elements new_orbit{};
  const double k = K_GAUSS;
  const double k2 = k * k;
  const obliquity_terms ob = obliquity();
  const double q = orbit[el::q];
  const double e = orbit[el::e];

  // psi (HFI in the messages), the angle from the radius vector to the direction of motion
  // at the catalogue orbit's closest point, as radiant() has it for its orbit point: the S
  // of the direction of motion is its cosine, the C its sine.
  const double nu = app.anomaly_deg * RAD;
  const flight_direction dir = flight_direction_at(e, std::cos(nu), std::sin(nu));
  const double cos_psi = dir.s;
  const double sin_psi = dir.c;
  if (std::abs(cos_psi * cos_psi + sin_psi * sin_psi - 1) > 1e-12) {
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `PMETH` ((SIN**2(HFI) + COS**2(VFI).NE.1)."});
  }
  // A negative sine means a true anomaly beyond the asymptotes of a hyperbolic orbit.
  if (sin_psi < -1e-12) throw consistency_stop({"", "  ERROR IN SUBROUTINE `PMETH` (ANGLE `HFI` > PI)."});
  const double psi = half_turn_angle(sin_psi, cos_psi);

  // The Earth at the date of the closest approach.
  const double jd = app.jd;
  const earth_state s = earthrv(centuries_since_j2000(jd));
  const double x = s.x, y = s.y, z = s.z;
  const double r = std::sqrt((x * x + y * y) + z * z);
  const vector3 ve = equatorial_from_ecliptic(s.vx, s.vy, s.vz, ob);
  record[radiant_field::ls] = quadrant_angle(y, x) / RAD;
  record[radiant_field::jd] = jd;

  // Speed of the catalogue orbit at the Earth's distance r, with r kept between perihelion
  // and aphelion (au/day).
  const double q_aph = (q * (1 + e)) / (1 - e);
  double vm;
  if (q > r) {
    vm = k * std::sqrt((1 + e) / q);
  } else if (e >= 0.9999999) {
    vm = k * std::sqrt(2 / r - (1 - e) / q);
  } else if (q_aph >= r) {
    vm = k * std::sqrt(2 / r - (1 - e) / q);
  } else {
    vm = k * std::sqrt(2 / q_aph - (1 - e) / q);
  }

  // Velocity along the catalogue orbit's direction of motion at its closest point (ecliptic).
  const double a = (orbit[el::arg] + app.anomaly_deg) * RAD - psi;
  const double sa = std::sin(a);
  const vector3 vel = in_orbital_plane(-vm, std::cos(a), sa, pl);
  // Each component is negated after the product with the speed, so the height is
  // -(vm (sin a sin i)), a product grouped otherwise than in_orbital_plane's.
  const double vx = vel.x, vy = vel.y, vz = -(vm * (sa * pl.sin_incl));

  // Plane of the new orbit from the angular momentum per unit mass.
  const double hx = y * vz - z * vy;
  const double hy = z * vx - x * vz;
  const double hz = x * vy - y * vx;
  const double h = std::sqrt((hz * hz + hx * hx) + hy * hy);
  const double ci = hz / h;
  const double si = std::sqrt(1 - ci * ci);
  const double incl = half_turn_angle(si, ci);  // a retrograde plane in the ecliptic: ci = -1, 180 deg
  const double hxy = std::sqrt(hx * hx + hy * hy);
  const double co = (x * vz - z * vx) / hxy;
  const double so = (y * vz - z * vy) / hxy;
  const double node = quadrant_angle(so, co);

  // Size and shape: inverse semi-major axis from vis-viva (negative for a hyperbola), and the
  // eccentricity from the catalogue orbit's psi.
  const double inv_a = 2 / r - (vm * vm) / k2;
  const double r_ia = r * inv_a;
  const double e_new = std::sqrt(1 - r_ia * (2 - r_ia) * sin_psi * sin_psi);
  double q_new;
  if (std::abs(e_new - 1) < 1e-9) {
    q_new = r * sin_psi * sin_psi;
  } else {
    q_new = (1 - e_new) / inv_a;
  }
  new_orbit[el::q] = q_new;
  new_orbit[el::e] = e_new;

  // True anomaly of the Earth's position on the new orbit; the cosine is clamped to the
  // perihelion and aphelion near +-1. A psi below 90 deg means the meteoroid moves towards
  // the Sun, so it is before perihelion.
  const double c1 = anomaly_cosine_at(q_new, e_new, r);
  double nu_new;
  if (c1 >= 0.999999999) {
    nu_new = 0;
  } else if (c1 <= -0.999999999) {
    nu_new = PI;
  } else {
    nu_new = half_turn_angle(std::sqrt(1 - c1 * c1), c1);
  }
  if (psi < HALF_PI) nu_new = TWO_PI - nu_new;

  // Argument of latitude of the Earth's position in the new plane; for a plane near 90 deg
  // of inclination its sine comes from the height above the ecliptic.
  const double c_node_new = std::cos(node), s_node_new = std::sin(node);
  const double cu = (x * c_node_new + y * s_node_new) / r;
  double su;
  if (std::abs(ci) < 1e-9) {
    su = z / r / si;
  } else {
    su = (y * c_node_new - x * s_node_new) / r / ci;
  }
  const double u = quadrant_angle(su, cu);
  double arg_new = u - nu_new;
  if (arg_new < 0) arg_new = arg_new + TWO_PI;

  new_orbit[el::arg] = arg_new / RAD;
  new_orbit[el::node] = node / RAD;
  new_orbit[el::incl] = incl / RAD;

  method_solution sol;
  sol.change = dcrit(orbit, new_orbit);

  record[radiant_field::ls] = solar_longitude_deg(record[radiant_field::ls]);

  radiant(new_orbit, nu_new / RAD, ve.x, ve.y, ve.z, record);
  sol.set_radiant(record);
  sol.set_orbit(new_orbit);
  return sol;
}

}  // namespace

// Radiants of the orbits built through the Earth's position at the two closest approaches
// of the shower orbit to the Earth's orbit.
//
// Given:    approaches  closest approach on the half-orbit after perihelion (jd, distance
//                       au, anomaly deg) and on the half before it
//           orbit       catalogue orbit (q au, e, arg, node, incl deg)
// Returned: solution 1 from the half after perihelion, solution 2 from the half before it;
//           change = the D-criterion between the catalogue and the new orbit
//
// Notes:
// - The meteoroid is put at the Earth's position at the approach date, moving in the
//   direction of the catalogue orbit at its closest point, with the catalogue orbit's speed
//   at the Earth's distance R (the perihelion speed when R < q, the aphelion speed when R
//   lies beyond the aphelion of an orbit with e < 0.9999999). All five elements change.
// - A half without a closest approach within APPROACH_LIMIT_AU has no solution and nothing
//   written, and so has solution 1 when its approach's anomaly is below 0 deg and
//   solution 2 when its anomaly is above 360 deg.
// - Throws consistency_stop when the cosine and sine of HFI are not a unit pair within 1e-12,
//   or when HFI exceeds pi (sine below -1e-12); dcrit and radiant may throw too.
method_result pmeth(const closest_approaches& approaches, const orbit_elements& orbit) {
  const double node = orbit[el::node] * RAD;
  const double incl = orbit[el::incl] * RAD;
  const plane_orientation pl{std::cos(node), std::sin(node), std::cos(incl), std::sin(incl)};

  method_result out;
  const std::optional<approach_point>& app1 = approaches.after_perihelion;
  if (app1 && !(app1->anomaly_deg < 0)) out.after_perihelion = p_solution(*app1, orbit, pl);

  const std::optional<approach_point>& app2 = approaches.before_perihelion;
  if (app2 && !(app2->anomaly_deg > 360)) out.before_perihelion = p_solution(*app2, orbit, pl);
  return out;
}

}  // namespace met
