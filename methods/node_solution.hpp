#pragma once
// What the W-, A- and H-methods share once they have turned an orbit so that one of its nodes
// meets the Earth: which node a solution uses, the argument of perihelion that puts that
// node at a given true anomaly, and the last step, the radiant at the Earth of the date the
// node search found.

#include "common/angles.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/node_search.hpp"

namespace met {

// Whether a solution of the W-method uses the descending node: solution 1 (the node after
// perihelion) is the descending node of an orbit with arg <= 180 deg and the ascending node
// of one with arg > 180 deg; solution 2 (before perihelion) is the other node.
inline bool uses_descending_node(bool after_perihelion, bool arg_above_180) {
  return after_perihelion != arg_above_180;
}

// Number h of half turns in the argument of perihelion h*180 deg - v that puts the node of a
// solution at true anomaly v: the descending node lies at v = 180 deg - arg and the
// ascending node at v = 360 deg - arg, counted on by a turn for solution 2 of an orbit with
// arg > 180 deg (v in [180, 360] deg).
inline int node_half_turns(bool after_perihelion, bool arg_above_180) {
  return (after_perihelion ? 1 : 2) + (arg_above_180 ? 1 : 0);
}

// The last step of a solution found at a node date: res ls, which the date search left as
// the Earth's heliocentric longitude (deg), becomes the solar longitude, and radiant fills
// res ra, dec, vg, vh for the adjusted orbit at true anomaly v_deg with the Earth's
// equatorial velocity kept by the search.
inline void radiant_at_node_date(const orbit_elements& eb_adj, double v_deg, const node_capture& earth,
                                 radiant_result& res) {
  res[rr::ls] = solar_longitude_deg(res[rr::ls]);
  radiant(eb_adj, v_deg, earth.vx, earth.vy, earth.vz, res);
}

}  // namespace met
