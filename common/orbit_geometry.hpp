#pragma once
// Three pieces of two-body geometry that the Earth's model, the radiant of an orbit point,
// the closest-approach search, the methods and the elements of a state all use, each written
// once in the order of operations every caller relies on for its bits.

#include "common/angles.hpp"

namespace met {

// Orientation of an orbital plane: cosines and sines of its ascending node and inclination.
struct plane_orientation {
  double cos_node, sin_node;
  double cos_incl, sin_incl;
};

// The ecliptic components of a vector lying in an orbital plane.
//
// Given:    length  its length (any unit; a negative length reverses it); cos_u, sin_u
//           cosine and sine of its angle from the ascending node, counted in the direction
//           of motion; p  the plane
// Returned: length*(cos u cos node - sin u cos i sin node), length*(cos u sin node +
//           sin u cos i cos node), length*sin u*sin i, each product formed left to right
inline vector3 in_orbital_plane(double length, double cos_u, double sin_u, const plane_orientation& p) {
  return {length * (cos_u * p.cos_node - sin_u * p.cos_incl * p.sin_node),
          length * (cos_u * p.sin_node + sin_u * p.cos_incl * p.cos_node), length * sin_u * p.sin_incl};
}

// Direction of motion on a conic relative to the radius vector at true anomaly v: the pair
// (S, C) with S = -e sin v / D, C = (1 + e cos v) / D and D = sqrt((1 + e^2) + 2e cos v), so
// that S^2 + C^2 = 1 and the flight-path angle from the radius vector is the quadrant angle
// of C over S.
struct flight_direction {
  double s, c;
};
inline flight_direction flight_direction_at(double e, double cos_v, double sin_v) {
  const double d = std::sqrt((1 + e * e) + (2 * e) * cos_v);
  return {(-e * sin_v) / d, (1 + e * cos_v) / d};
}

// Cosine of the true anomaly at which a conic of perihelion distance q (au) and eccentricity
// e has the heliocentric distance r (au): ((q(1 + e))/r - 1)/e. Its magnitude exceeds 1 when
// the conic never comes to that distance; e = 0 gives no number.
inline double anomaly_cosine_at(double q, double e, double r) { return ((q * (1 + e)) / r - 1) / e; }

}  // namespace met
