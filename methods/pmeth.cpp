// P-method: at each closest approach of the shower orbit to the Earth's orbit, a new orbit
// is built through the Earth's position with the direction of motion and the speed that the
// catalogue orbit has there.

#include <cmath>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"

namespace met {

namespace {

// Orientation of the catalogue orbit's plane, shared by both solutions.
struct plane_terms {
  double c_node, s_node;  // cosine and sine of the ascending node
  double c_incl, s_incl;  // cosine and sine of the inclination
};

// One solution of the P-method from a closest approach: every position of the radiant
// record and of the new orbit, and the D-criterion.
method_solution p_solution(const approach_point& app, const orbit_elements& eb, const plane_terms& pl) {
  radiant_result res{};
  orbit_elements eb_new{};
  const double k = K_GAUSS;
  const double k2 = k * k;
  const obliquity_terms ob = obliquity();
  const double q = eb[el::q];
  const double e = eb[el::e];

  // HFI, the angle between the direction of motion and the direction to the Sun at the
  // catalogue orbit's closest point: CH its cosine, SH its sine.
  const double nu = app.anomaly_deg * RAD;
  const double w = std::sqrt((e * e + 1) + 2 * e * std::cos(nu));
  const double ch = -e * std::sin(nu) / w;
  const double sh = (1 + e * std::cos(nu)) / w;
  if (std::abs(ch * ch + sh * sh - 1) > 1e-12) {
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `PMETH` ((SIN**2(HFI) + COS**2(VFI).NE.1)."});
  }
  // A negative sine means a true anomaly beyond the asymptotes of a hyperbolic orbit.
  if (sh < -1e-12) throw consistency_stop({"", "  ERROR IN SUBROUTINE `PMETH` (ANGLE `HFI` > PI)."});
  const double hfi = half_turn_angle(sh, ch);

  // The Earth at the date of the closest approach.
  const double jd = app.jd;
  const earth_state s = earthrv(centuries_since_j2000(jd));
  const double x = s.x, y = s.y, z = s.z;
  const double r = std::sqrt((x * x + y * y) + z * z);
  const vector3 ve = equatorial_from_ecliptic(s.vx, s.vy, s.vz, ob);
  res[radiant_field::ls] = quadrant_angle(y, x) / RAD;
  res[radiant_field::jd] = jd;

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
  const double a = (eb[el::arg] + app.anomaly_deg) * RAD - hfi;
  const double ca = std::cos(a), sa = std::sin(a);
  const double vx = -(vm * (ca * pl.c_node - sa * pl.c_incl * pl.s_node));
  const double vy = -(vm * (ca * pl.s_node + sa * pl.c_incl * pl.c_node));
  const double vz = -(vm * (sa * pl.s_incl));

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
  // eccentricity from the catalogue HFI.
  const double inv_a = 2 / r - (vm * vm) / k2;
  const double r_ia = r * inv_a;
  const double e_new = std::sqrt(1 - r_ia * (2 - r_ia) * sh * sh);
  double q_new;
  if (std::abs(e_new - 1) < 1e-9) {
    q_new = r * sh * sh;
  } else {
    q_new = (1 - e_new) / inv_a;
  }
  eb_new[el::q] = q_new;
  eb_new[el::e] = e_new;

  // True anomaly of the Earth's position on the new orbit; the cosine is clamped to the
  // perihelion and aphelion near +-1. An HFI below 90 deg means the meteoroid moves towards
  // the Sun, so it is before perihelion.
  const double c1 = ((q_new * (1 + e_new)) / r - 1) / e_new;
  double nu_new;
  if (c1 >= 0.999999999) {
    nu_new = 0;
  } else if (c1 <= -0.999999999) {
    nu_new = PI;
  } else {
    nu_new = half_turn_angle(std::sqrt(1 - c1 * c1), c1);
  }
  if (hfi < HALF_PI) nu_new = TWO_PI - nu_new;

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

  eb_new[el::arg] = arg_new / RAD;
  eb_new[el::node] = node / RAD;
  eb_new[el::incl] = incl / RAD;

  method_solution sol;
  sol.change = dcrit(eb, eb_new);

  res[radiant_field::ls] = solar_longitude_deg(res[radiant_field::ls]);

  radiant(eb_new, nu_new / RAD, ve.x, ve.y, ve.z, res);
  sol.set_radiant(res);
  sol.set_orbit(eb_new);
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
  const plane_terms pl{std::cos(node), std::sin(node), std::cos(incl), std::sin(incl)};

  method_result out;
  const std::optional<approach_point>& app1 = approaches.after_perihelion;
  if (app1 && !(app1->anomaly_deg < 0)) out.after_perihelion = p_solution(*app1, orbit, pl);

  const std::optional<approach_point>& app2 = approaches.before_perihelion;
  if (app2 && !(app2->anomaly_deg > 360)) out.before_perihelion = p_solution(*app2, orbit, pl);
  return out;
}

}  // namespace met
