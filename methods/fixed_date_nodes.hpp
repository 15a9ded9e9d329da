#pragma once
// What the Q- and B-methods share: the Earth at the one date both take it, the true
// anomalies of the two nodes of the catalogue orbit, and the step that solves each node:
// the Earth's longitude and the date, the method's own adjustment of the orbit to the
// Earth's distance, then the solar longitude and the radiant.

#include <cmath>
#include <cstddef>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/method_result.hpp"

namespace met {

// The Earth at one date: heliocentric ecliptic longitude (rad, [0, 2*pi]), heliocentric
// distance (au) and velocity rotated to equatorial J2000.0 (au/day).
struct earth_at_date {
  double lon = 0.0;
  double r = 0.0;
  double vx = 0.0, vy = 0.0, vz = 0.0;
};

inline earth_at_date earth_at(double jd) {
  const obliquity_terms ob = obliquity();
  const earth_state s = earthrv(centuries_since_j2000(jd));
  earth_at_date a;
  a.lon = quadrant_angle(s.y, s.x);
  a.r = std::sqrt((s.x * s.x + s.y * s.y) + s.z * s.z);
  const vector3 v = equatorial_from_ecliptic(s.vx, s.vy, s.vz, ob);
  a.vx = v.x;
  a.vy = v.y;
  a.vz = v.z;
  return a;
}

// True anomalies (deg) of the node after perihelion (v1, in [0, 180]) and of the node
// before it (v2, in [180, 360)), and whether the orbit reaches them: the node at aphelion
// of a near-parabolic orbit (e > 0.9999999) lies at infinity and is skipped.
struct node_anomalies {
  double v1 = 0.0, v2 = 0.0;
  bool reach1 = true, reach2 = true;
};

inline node_anomalies node_anomalies_of(double arg_deg, double e) {
  node_anomalies n;
  if (arg_deg > 180) {
    n.v1 = 360 - arg_deg;  // ascending node
    n.v2 = 540 - arg_deg;  // descending node
  } else {
    n.v1 = 180 - arg_deg;  // descending node
    n.v2 = 360 - arg_deg;  // ascending node
    n.reach1 = !(n.v1 > 179.9999999 && e > 0.9999999);
    n.reach2 = !(n.v2 < 180.0000001 && e > 0.9999999);
  }
  return n;
}

// A method's orbit adjusted to meet the Earth at a node.
struct node_adjustment {
  orbit_elements orbit{};  // every element of the adjusted orbit
  bool reaches = true;     // false: the adjusted orbit cannot reach the node (no radiant)
  std::optional<double> change;  // the method's change measure; none: the solution does not exist
};

// One node of a method that takes the Earth at one date.
//
// Given:    jd  Julian date of the Earth; v_deg  true anomaly of the node (deg);
//           adjust  the method's adjustment: adjust(v_deg, R) gives the adjusted orbit for
//           the Earth's distance R (au); sol  the solution with the method's kept elements
// Returned: sol with radiant ls (the Earth's heliocentric longitude, deg) and jd, and every
//           element of the adjusted orbit; when the adjusted orbit reaches the node, radiant
//           ls turned into the solar longitude, radiant ra, dec, vg, vh from radiant, and the
//           change measure when there is one
template <class Adjust>
void solve_node_at_date(double jd, double v_deg, Adjust& adjust, method_solution& sol) {
  const earth_at_date earth = earth_at(jd);
  radiant_result res{};
  res[radiant_field::ls] = earth.lon / RAD;
  res[radiant_field::jd] = jd;
  sol.radiant[radiant_field::ls] = res[radiant_field::ls];
  sol.radiant[radiant_field::jd] = jd;

  const node_adjustment adj = adjust(v_deg, earth.r);
  sol.set_orbit(adj.orbit);
  if (!adj.reaches) return;
  sol.change = adj.change;

  res[radiant_field::ls] = solar_longitude_deg(res[radiant_field::ls]);
  radiant(adj.orbit, v_deg, earth.vx, earth.vy, earth.vz, res);
  sol.set_radiant(res);
}

// Both nodes: the one after perihelion into solution 1, the one before it into solution 2.
// Each solution holds the method's kept elements, the catalogue's from position first_kept
// on; a node the orbit does not reach (see node_anomalies_of) has nothing else.
template <class Adjust>
method_result solve_nodes_at_date(double jd, const orbit_elements& orbit, std::size_t first_kept, Adjust adjust) {
  method_result out;
  for (std::size_t k = first_kept; k < orbit.size(); ++k) {
    out.after_perihelion.orbit[k] = orbit[k];
    out.before_perihelion.orbit[k] = orbit[k];
  }
  const node_anomalies nodes = node_anomalies_of(orbit[el::arg], orbit[el::e]);
  if (nodes.reach1) solve_node_at_date(jd, nodes.v1, adjust, out.after_perihelion);
  if (nodes.reach2) solve_node_at_date(jd, nodes.v2, adjust, out.before_perihelion);
  return out;
}

}  // namespace met
