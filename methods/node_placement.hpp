#pragma once
// What the W-, A- and H-methods share once they have turned an orbit so that one of its nodes
// meets the Earth: which node a solution uses, the argument of perihelion that puts that
// node at a given true anomaly, and the last step, the radiant at the Earth of the date the
// node search found.

#include "common/angles.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/method_result.hpp"
#include "methods/window_search.hpp"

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

// The Earth's longitude and the date of a node date search's moment into a solution's
// radiant record (the longitude is heliocentric, not yet a solar longitude); a search that
// found no moment writes nothing.
inline void record_moment(const node_capture& earth, method_solution& sol) {
  if (!earth.moment) return;
  sol.radiant[radiant_field::ls] = earth.moment->earth_lon_deg;
  sol.radiant[radiant_field::jd] = earth.moment->jd;
}

// The date the next node date search of a solution falls back on: the moment of the
// solution's last search, or the date given to the method.
inline double next_fallback(const method_solution& sol, double given_jd) {
  return sol.radiant[radiant_field::jd].value_or(given_jd);
}

// The last step of a solution found at a node date: the Earth's longitude at the search's
// moment becomes the solar longitude, and radiant gives ra, dec, vg, vh for the adjusted
// orbit at true anomaly v_deg with the Earth's equatorial velocity kept by the search.
//
// Notes: called only for a search that found its moment (one that found none leaves the
// Earth's distance 0, which no orbit meets).
inline radiant_result radiant_at_node_date(const orbit_elements& adjusted, double v_deg, const node_capture& earth) {
  const node_moment& m = earth.moment.value();
  radiant_result res{};
  res[radiant_field::ls] = solar_longitude_deg(m.earth_lon_deg);
  res[radiant_field::jd] = m.jd;
  radiant(adjusted, v_deg, earth.vx, earth.vy, earth.vz, res);
  return res;
}

}  // namespace met
