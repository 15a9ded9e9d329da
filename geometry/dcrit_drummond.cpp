// dcrit_drummond (contract in dcrit_criteria.hpp): Drummond's D' between two orbits.
//
// Source: J. D. Drummond, A test of comet and meteor shower associations, Icarus 45,
// 545-553 (1981):
//   D'^2 = ((e1 - e2)/(e1 + e2))^2 + ((q1 - q2)/(q1 + q2))^2 + (I/180)^2
//          + ((e1 + e2)/2)^2 (theta/180)^2,
// I and theta in degrees: I the angle between the orbital planes,
//   cos I = cos i1 cos i2 + sin i1 sin i2 cos(node1 - node2),
// theta the angle between the directions of perihelion,
//   cos theta = sin b1 sin b2 + cos b1 cos b2 cos(l1 - l2),
// with l = node + arctan(cos i tan arg) (plus 180 deg when cos arg < 0) and
// b = arcsin(sin i sin arg) the ecliptic longitude and latitude of perihelion.
//
// Notes:
// - Both angles are taken here from unit vectors, the plane normal
//   n = (sin i sin node, -sin i cos node, cos i) and the perihelion direction
//   p = (cos node cos arg - sin node sin arg cos i, sin node cos arg + cos node sin arg cos i,
//   sin arg sin i), as atan2(|u x v|, u.v): the same angles as Drummond's cosines, without
//   the loss of an arccosine near 0 (cos 1e-8 rounds to 1). The angles lie in 0..180 deg
//   whatever the nodes and arguments, so no difference of angles needs reducing, and
//   retrograde orbits need no case of their own.
// - Dividing by 180 deg is dividing the angle in radians by pi.
// - The e term is left out when e1 + e2 = 0 (two circular orbits), the q term when
//   q1 + q2 = 0: both differences are then 0 for any real orbits.

#include <cmath>

#include "common/constants.hpp"
#include "geometry/dcrit_criteria.hpp"

namespace met {

namespace {

struct unit_vector {
  double x, y, z;
};

// The angle between two unit vectors, radians in [0, pi].
double angle_between(const unit_vector& u, const unit_vector& v) {
  const double cx = u.y * v.z - u.z * v.y;
  const double cy = u.z * v.x - u.x * v.z;
  const double cz = u.x * v.y - u.y * v.x;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), u.x * v.x + u.y * v.y + u.z * v.z);
}

unit_vector plane_normal(const orbit_elements& o) {
  const double si = std::sin(RAD * o[el::incl]), ci = std::cos(RAD * o[el::incl]);
  const double sn = std::sin(RAD * o[el::node]), cn = std::cos(RAD * o[el::node]);
  return {si * sn, -si * cn, ci};
}

unit_vector perihelion_direction(const orbit_elements& o) {
  const double si = std::sin(RAD * o[el::incl]), ci = std::cos(RAD * o[el::incl]);
  const double sn = std::sin(RAD * o[el::node]), cn = std::cos(RAD * o[el::node]);
  const double sw = std::sin(RAD * o[el::arg]), cw = std::cos(RAD * o[el::arg]);
  return {cn * cw - sn * sw * ci, sn * cw + cn * sw * ci, sw * si};
}

// (a - b)/(a + b), or 0 when a + b is 0.
double relative_difference(double a, double b) {
  const double sum = a + b;
  return sum == 0.0 ? 0.0 : (a - b) / sum;
}

}  // namespace

double dcrit_drummond(const orbit_elements& orb1, const orbit_elements& orb2) {
  const double e1 = orb1[el::e], e2 = orb2[el::e];
  const double de = relative_difference(e1, e2);
  const double dq = relative_difference(orb1[el::q], orb2[el::q]);
  const double planes = angle_between(plane_normal(orb1), plane_normal(orb2)) / PI;
  const double perihelia = angle_between(perihelion_direction(orb1), perihelion_direction(orb2)) / PI;
  const double mean_e = (e1 + e2) / 2;
  return std::sqrt(((de * de + dq * dq) + planes * planes) + (mean_e * mean_e) * (perihelia * perihelia));
}

}  // namespace met
