// W-method: applicability, unreachable nodes, the clamped distance cosine, the choice of
// node by the argument of perihelion, and the geometry of the adjusted orbits.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/window_search.hpp"
#include "tests/method_test_support.hpp"

namespace {

using met::test_support::method_outputs;
using met::NO_SOLUTION;
using met::orbit_elements;
using met::radiant_result;
using met::RAD;
using met::test_support::prior_slots;
using met::test_support::view_at;
using met::test_support::wrap360;
using met::test_support::year_window;


// Distance of the Earth on the date the search finds for a node longitude (deg).
double earth_distance_at_node(double node_deg) {
  return met::node_date_search(year_window(), node_deg * RAD, true, 0.0).r;
}

TEST(WMethod, NotAppliedLeavesResultsUntouched) {
  struct row {
    const char* name;
    double q, e;
  };
  const row rows[] = {
      {"perihelion beyond 1.1 au", 1.2, 0.5},
      {"aphelion inside 0.9 au", 0.3, 0.2},
      {"circular", 1.0, 1e-13},
  };
  for (const row& r : rows) {
    const orbit_elements eb{{r.q, r.e, 40.0, 100.0, 30.0}};
    method_outputs out = prior_slots();
    met::test_support::wmeth(year_window(), eb, out);
    const method_outputs prior = prior_slots();
    EXPECT_EQ(out.d1, NO_SOLUTION) << r.name;
    EXPECT_EQ(out.d2, NO_SOLUTION) << r.name;
    EXPECT_EQ(out.eb1, eb) << r.name;
    EXPECT_EQ(out.eb2, eb) << r.name;
    EXPECT_EQ(out.res1, prior.res1) << r.name;
    EXPECT_EQ(out.res2, prior.res2) << r.name;
  }
}

// A near-parabolic orbit is always searched, but with q = 1.5 au neither node reaches the
// Earth: only the longitude (deg, not converted) and the date of the searches are written.
TEST(WMethod, NearParabolicOrbitBeyondEarthHasNoSolutionButSearchesBothNodes) {
  const orbit_elements eb{{1.5, 0.9995, 40.0, 100.0, 30.0}};
  method_outputs out = prior_slots();
  met::test_support::wmeth(year_window(), eb, out);
  const method_outputs prior = prior_slots();
  EXPECT_EQ(out.d1, NO_SOLUTION);
  EXPECT_EQ(out.d2, NO_SOLUTION);
  EXPECT_EQ(out.eb1, eb);
  EXPECT_EQ(out.eb2, eb);
  // arg <= 180: solution 1 at the descending node (280 deg), solution 2 at the ascending one.
  EXPECT_NEAR(out.res1[met::radiant_field::ls], 280.0, 0.02);
  EXPECT_NEAR(out.res2[met::radiant_field::ls], 100.0, 0.02);
  for (const radiant_result* r : {&out.res1, &out.res2}) {
    EXPECT_GE((*r)[met::radiant_field::jd], year_window().jd1 - 1.01);
    EXPECT_LE((*r)[met::radiant_field::jd], year_window().jd2 + 1.01);
  }
  for (std::size_t k = met::radiant_field::ra; k <= met::radiant_field::vh; ++k) {
    EXPECT_EQ(out.res1[k], prior.res1[k]);
    EXPECT_EQ(out.res2[k], prior.res2[k]);
  }
}

// A node far outside 0..360 deg gives a target longitude no Earth longitude comes within 4*pi
// of: the searches capture nothing (also in the fine pass, centred on the fallback date),
// the radiant records keep all they held, and neither node is reached.
TEST(WMethod, NodeFarOutOfRangeCapturesNothing) {
  const orbit_elements eb{{0.6, 0.7, 40.0, 1500.0, 30.0}};
  method_outputs out = prior_slots();
  met::test_support::wmeth(year_window(), eb, out);
  const method_outputs prior = prior_slots();
  EXPECT_EQ(out.d1, NO_SOLUTION);
  EXPECT_EQ(out.d2, NO_SOLUTION);
  EXPECT_EQ(out.res1, prior.res1);
  EXPECT_EQ(out.res2, prior.res2);
  EXPECT_EQ(out.eb1, eb);
}

// A distance cosine just beyond +-1 is rounding of an orbit touching the Earth's distance at
// perihelion or aphelion: it is clamped (node at true anomaly 0 or 180 deg for solution 1,
// 360 or 180 deg for solution 2). Beyond 1.000001 the node is out of reach. The orbit is
// tuned to the Earth's distance at the node of the solution named in the row.
TEST(WMethod, DistanceCosineClampedWithinTolerance) {
  struct row {
    const char* name;
    int solution;
    double arg;
    bool perihelion;  // q just above R, else aphelion just below R
    double rel;       // relative offset of q or of the aphelion distance from R
    bool solved;
    double new_arg;
    double anomaly;   // true anomaly of the node on the adjusted orbit, deg
  };
  const double e = 0.5;
  const row rows[] = {
      {"solution 1, perihelion, arg <= 180", 1, 40.0, true, 1e-7, true, 180.0, 0.0},
      {"solution 1, perihelion, arg > 180", 1, 220.0, true, 1e-7, true, 360.0, 0.0},
      {"solution 1, aphelion, arg <= 180", 1, 40.0, false, 1e-7, true, 0.0, 180.0},
      {"solution 1, aphelion, arg > 180", 1, 220.0, false, 1e-7, true, 180.0, 180.0},
      {"solution 1, perihelion beyond tolerance", 1, 40.0, true, 1e-5, false, 40.0, 0.0},
      {"solution 2, perihelion, arg <= 180", 2, 40.0, true, 1e-7, true, 0.0, 360.0},
      {"solution 2, perihelion, arg > 180", 2, 220.0, true, 1e-7, true, 180.0, 360.0},
      {"solution 2, aphelion, arg <= 180", 2, 40.0, false, 1e-7, true, 180.0, 180.0},
      {"solution 2, aphelion, arg > 180", 2, 220.0, false, 1e-7, true, 360.0, 180.0},
      {"solution 2, aphelion beyond tolerance", 2, 220.0, false, 1e-5, false, 220.0, 180.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const double node = 100.0;
    const bool ascending = (r.solution == 1) == (r.arg > 180);
    const double node_lon = ascending ? node : wrap360(node + 180);
    const double R = earth_distance_at_node(node_lon);
    const double q = r.perihelion ? R * (1 + r.rel) : R * (1 - r.rel) * (1 - e) / (1 + e);
    const double cos_v = ((q * (1 + e)) / R - 1) / e;
    ASSERT_GT(std::abs(cos_v), 1.0);

    const orbit_elements eb{{q, e, r.arg, node, 30.0}};
    method_outputs out = prior_slots();
    met::test_support::wmeth(year_window(), eb, out);
    const double d = r.solution == 1 ? out.d1 : out.d2;
    const orbit_elements& ebk = r.solution == 1 ? out.eb1 : out.eb2;
    const radiant_result& res = r.solution == 1 ? out.res1 : out.res2;
    const radiant_result& prior = r.solution == 1 ? prior_slots().res1 : prior_slots().res2;
    if (r.solved) {
      ASSERT_LE(std::abs(cos_v), 1.000001);
      EXPECT_EQ(ebk[met::el::arg], r.new_arg);
      EXPECT_EQ(d, met::dcrit(eb, ebk));
      radiant_result expected{};
      const auto earth = view_at(res[met::radiant_field::jd]);
      met::radiant(ebk, r.anomaly, earth.vx, earth.vy_eq, earth.vz_eq, expected);
      for (std::size_t k = met::radiant_field::ra; k <= met::radiant_field::vh; ++k) EXPECT_NEAR(res[k], expected[k], 1e-9) << "position " << k;
    } else {
      EXPECT_EQ(d, NO_SOLUTION);
      EXPECT_EQ(ebk, eb);
      for (std::size_t k = met::radiant_field::ra; k <= met::radiant_field::vh; ++k) EXPECT_EQ(res[k], prior[k]) << "position " << k;
    }
  }
}

// For every argument of perihelion and node: solution 1 uses the node after perihelion,
// solution 2 the one before; the Earth is found on that node's longitude, on the same side
// of the 0/360 cut; the adjusted orbit's radius at the node equals the Earth's distance on
// that date; only the argument of perihelion changes; the change measure is the D-criterion
// of the adjusted orbit and the radiant that of its node seen from the Earth on that date.
TEST(WMethod, AdjustedOrbitMeetsTheEarthAtTheChosenNode) {
  struct row {
    double arg, node;
  };
  const row rows[] = {
      {180.0, 100.0},     // exactly 180 counts as not above: descending node first
      {180.5, 100.0},     // above 180: ascending node first
      {10.0, 250.0},      {350.0, 30.0},
      {200.0, 359.995},   // ascending node just below 360
      {200.0, 0.005},     // ascending node just above 0
      {90.0, 180.0},      // descending node 180 + 180 = 360 becomes 0
      {90.0, 179.995},    // descending node just below 360
  };
  const double q = 0.6, e = 0.7, incl = 50.0;
  for (const row& r : rows) {
    const orbit_elements eb{{q, e, r.arg, r.node, incl}};
    method_outputs out = prior_slots();
    met::test_support::wmeth(year_window(), eb, out);
    const bool arg_above = r.arg > 180;
    const std::string ctx = "arg=" + std::to_string(r.arg) + " node=" + std::to_string(r.node);

    for (int k = 1; k <= 2; ++k) {
      const double d = k == 1 ? out.d1 : out.d2;
      const orbit_elements& ebk = k == 1 ? out.eb1 : out.eb2;
      const radiant_result& res = k == 1 ? out.res1 : out.res2;
      const bool descending = (k == 1) != arg_above;
      const double node_lon = descending ? wrap360(r.node + 180) : r.node;

      ASSERT_LT(d, 10.0) << ctx << " solution " << k;
      EXPECT_EQ(ebk[met::el::q], q);
      EXPECT_EQ(ebk[met::el::e], e);
      EXPECT_EQ(ebk[met::el::node], r.node);
      EXPECT_EQ(ebk[met::el::incl], incl);

      // Earth longitude from the solar longitude, compared without wrapping.
      EXPECT_GE(res[met::radiant_field::ls], 0.0) << ctx;
      EXPECT_LT(res[met::radiant_field::ls], 360.0) << ctx;
      const double earth_lon = wrap360(res[met::radiant_field::ls] + 180);
      EXPECT_NEAR(earth_lon, node_lon, 0.02) << ctx << " solution " << k;

      // True anomaly of the chosen node on the adjusted orbit, and its radius.
      double v = (descending ? 180.0 : 360.0) - ebk[met::el::arg];
      if (v < 0) v += 360;
      if (v >= 360) v -= 360;
      if (k == 1) {
        EXPECT_LE(v, 180.0) << ctx;
      } else {
        EXPECT_GE(v, 180.0) << ctx;
      }
      const double r_node = q * (1 + e) / (1 + e * std::cos(v * RAD));
      const auto earth = view_at(res[met::radiant_field::jd]);
      EXPECT_NEAR(r_node, earth.r, 1e-9) << ctx << " solution " << k;

      EXPECT_EQ(d, met::dcrit(eb, ebk)) << ctx << " solution " << k;
      radiant_result expected{};
      met::radiant(ebk, v, earth.vx, earth.vy_eq, earth.vz_eq, expected);
      for (std::size_t p = met::radiant_field::ra; p <= met::radiant_field::vh; ++p)
        EXPECT_NEAR(res[p], expected[p], 1e-9) << ctx << " solution " << k << " position " << p;
    }
  }
}

}  // namespace
