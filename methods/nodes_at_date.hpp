#pragma once
// What the Q- and B-methods share: the Earth at the one date both take it, the true
// anomalies of the two nodes of the catalogue orbit, and the step that solves each node:
// the Earth's longitude and the date, the method's own adjustment of the orbit to the
// Earth's distance, then the solar longitude and the radiant.

#include <cmath>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"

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

// One node of a method that takes the Earth at one date.
//
// Given:    jd  Julian date of the Earth; v_deg  true anomaly of the node (deg);
//           adjust  the method's adjustment: adjust(v_deg, R, eb_adj) writes the adjusted
//           elements into eb_adj for the Earth's distance R (au) and returns the change
//           measure, or nothing when the adjusted orbit cannot reach the node
// Returned: res ls (the Earth's heliocentric longitude, deg) and jd in every case; when
//           adjust returns a change measure, d holds it, res ls is turned into the solar
//           longitude and res ra, dec, vg, vh come from radiant
template <class Adjust>
void solve_node_at_date(double jd, double v_deg, radiant_result& res, orbit_elements& eb_adj, double& d,
                        Adjust& adjust) {
  const earth_at_date earth = earth_at(jd);
  res[rr::ls] = earth.lon / RAD;
  res[rr::jd] = jd;

  const std::optional<double> change = adjust(v_deg, earth.r, eb_adj);
  if (!change) return;
  d = *change;

  res[rr::ls] = solar_longitude_deg(res[rr::ls]);
  radiant(eb_adj, v_deg, earth.vx, earth.vy, earth.vz, res);
}

// Both nodes: the one after perihelion into res1, eb1, d1, the one before it into res2, eb2,
// d2. Both change measures start as NO_SOLUTION; a node the orbit does not reach (see
// node_anomalies_of) keeps its result record, adjusted elements and NO_SOLUTION.
template <class Adjust>
void solve_nodes_at_date(double jd, const orbit_elements& eb, method_outputs& out, Adjust adjust) {
  out.d1 = NO_SOLUTION;
  out.d2 = NO_SOLUTION;
  const node_anomalies nodes = node_anomalies_of(eb[el::arg], eb[el::e]);
  if (nodes.reach1) solve_node_at_date(jd, nodes.v1, out.res1, out.eb1, out.d1, adjust);
  if (nodes.reach2) solve_node_at_date(jd, nodes.v2, out.res2, out.eb2, out.d2, adjust);
}

}  // namespace met
