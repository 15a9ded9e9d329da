#pragma once
// Test-only helpers shared by the tests of the prediction methods.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/earth_window.hpp"
#include "geometry/geometry.hpp"
#include "methods/method_result.hpp"
#include "methods/methods.hpp"
#include "radiants/log_text.hpp"

namespace met::test_support {

// The six output slots every method once wrote into in place: for each solution a radiant
// record, an adjusted orbit and a change measure. The tests lay a method's result over such
// slots as the detailed log shows it, so that they can state which positions a method wrote
// (those that changed) and which it did not (those that kept what the slots held).
struct method_outputs {
  radiant_result res1{};
  orbit_elements eb1{};
  double d1 = 0.0;
  radiant_result res2{};
  orbit_elements eb2{};
  double d2 = 0.0;
};

inline void lay_over(const method_solution& sol, radiant_result& res, orbit_elements& eb, double& d) {
  for (std::size_t k = 0; k < res.size(); ++k) res[k] = sol.radiant[k].value_or(res[k]);
  for (std::size_t k = 0; k < eb.size(); ++k) eb[k] = sol.orbit[k].value_or(eb[k]);
  d = sol.change.value_or(NO_SOLUTION);
}

// A method's result laid over the slots: written positions replace what they held, and a
// missing solution's change measure becomes NO_SOLUTION.
inline void lay_over(const method_result& r, method_outputs& out) {
  lay_over(r.after_perihelion, out.res1, out.eb1, out.d1);
  lay_over(r.before_perihelion, out.res2, out.eb2, out.d2);
}

// The dates the slots hold, as the dates the node date searches fall back on.
inline node_dates slot_dates(const method_outputs& out) {
  return {out.res1[radiant_field::jd], out.res2[radiant_field::jd]};
}

// The methods called on slots, as the radiants program once called them.
inline void qmeth(double jd, const orbit_elements& eb, method_outputs& out) { lay_over(met::qmeth(jd, eb), out); }
inline void bmeth(double jd, const orbit_elements& eb, method_outputs& out) { lay_over(met::bmeth(jd, eb), out); }
inline void wmeth(const earth_window& w, const orbit_elements& eb, method_outputs& out) {
  lay_over(met::wmeth(w, eb, slot_dates(out)), out);
}
inline void ameth(const earth_window& w, const orbit_elements& eb, method_outputs& out) {
  lay_over(met::ameth(w, eb, slot_dates(out)), out);
}
inline void hmeth(const earth_window& w, const orbit_elements& eb, method_outputs& out) {
  lay_over(met::hmeth(w, eb, slot_dates(out)), out);
}

// Output record with a distinct value in every position, so that untouched ones show.
inline method_outputs prefilled() {
  method_outputs out;
  for (std::size_t k = 0; k < 6; ++k) {
    out.res1[k] = -11.0 - static_cast<double>(k);
    out.res2[k] = -41.0 - static_cast<double>(k);
  }
  for (std::size_t k = 0; k < 5; ++k) {
    out.eb1[k] = -21.0 - static_cast<double>(k);
    out.eb2[k] = -51.0 - static_cast<double>(k);
  }
  out.d1 = -31.0;
  out.d2 = -61.0;
  return out;
}

// Output slots as an earlier method might have left them.
inline method_outputs prior_slots() {
  method_outputs o;
  o.res1 = radiant_result{{11, 12, 13, 14, 15, 16}};
  o.res2 = radiant_result{{21, 22, 23, 24, 25, 26}};
  o.eb1 = orbit_elements{{0.1, 0.2, 0.3, 0.4, 0.5}};
  o.eb2 = orbit_elements{{0.6, 0.7, 0.8, 0.9, 1.0}};
  o.d1 = -1;
  o.d2 = -2;
  return o;
}

// The program's Earth time window, 2000 January 1.0 to 2001 January 1.0, with its grids.
inline const earth_window& year_window() {
  static const earth_window w = year_2000_window();
  return w;
}

// Angle brought into [0, 360) deg by whole turns, from any finite angle.
inline double wrap360(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360.0;
  return deg < 360.0 ? deg : 0.0;  // a tiny negative angle plus 360 rounds to 360
}

// Smallest angle between two directions, deg, in [0, 180].
inline double separation_deg(double a_deg, double b_deg) {
  const double d = wrap360(a_deg - b_deg);
  return d > 180 ? 360 - d : d;
}

// The Earth's heliocentric distance in a state, au, summed as the methods sum it.
inline double distance_of(const earth_state& s) { return std::sqrt((s.x * s.x + s.y * s.y) + s.z * s.z); }

// The Earth at a date, derived independently of the methods with atan2 and an explicit
// rotation to the equator: heliocentric longitude (deg, [0, 360)), distance (au), velocity
// x and equatorial y, z (au/day).
struct earth_view {
  double lon_deg, r, vx, vy_eq, vz_eq;
};
inline earth_view view_at(double jd) {
  const earth_state s = earthrv((jd - 2451545.0) / 36525.0);
  double lon = std::atan2(s.y, s.x) / RAD;
  if (lon < 0) lon += 360;
  const double eps = 23.439291 * RAD;
  return {lon, distance_of(s), s.vx, s.vy * std::cos(eps) - s.vz * std::sin(eps),
          s.vy * std::sin(eps) + s.vz * std::cos(eps)};
}

// A node solution found on the date of ev, as the Q- and B-methods write it: the solar
// longitude is the Earth's heliocentric longitude less 180 deg, and the radiant is that of
// the adjusted orbit at the node (true anomaly v_deg), seen from the Earth moving with its
// equatorial velocity on that date, to the bit.
inline void expect_radiant_at_node(const radiant_result& res, const orbit_elements& eb_adj, double v_deg,
                                   const earth_view& ev) {
  double ls = ev.lon_deg - 180;
  if (ls < 0) ls += 360;
  EXPECT_NEAR(res[radiant_field::ls], ls, 1e-9);
  radiant_result expected{};
  radiant(eb_adj, v_deg, ev.vx, ev.vy_eq, ev.vz_eq, expected);
  for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(res[k], expected[k]) << "res position " << k;
}

}  // namespace met::test_support
