#pragma once
// What the Q- and B-methods share: the Earth at the one date both take it, and the true
// anomalies of the two nodes of the catalogue orbit.

#include <cmath>

#include "common/angles.hpp"
#include "common/earth.hpp"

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

}  // namespace met
