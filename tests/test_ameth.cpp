// A-method: orbits it cannot work on, the choice between the two tilted planes, the
// clamped node cosine, solution 2 starting where solution 1 stopped, and the bound of 100
// passes on the iteration. The orbits of the iteration cases were found by a search over
// near-circular orbits close to 1 au, where the Earth's distance feeds back strongly.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "common/run_stop.hpp"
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
using met::test_support::distance_of;
using met::test_support::prior_slots;
using met::test_support::view_at;
using met::test_support::wrap360;
using met::test_support::year_window;

method_outputs run(const orbit_elements& eb) {
  method_outputs out = prior_slots();
  met::test_support::ameth(year_window(), eb, out);
  return out;
}

// Cosine of the node's true anomaly for an orbit whose node lies at distance r.
double node_cosine(const orbit_elements& eb, double r) {
  const double q = eb[met::el::q], e = eb[met::el::e];
  return ((q * (1 + e)) / r - 1) / e;
}

TEST(AMethod, OrbitsThatCannotMeetTheEarth) {
  struct row {
    const char* name;
    double q, e;
    bool writes_q_e;  // a non-circular orbit writes q and e before the distance scan
  };
  const row rows[] = {
      {"circular", 1.0, 0.0, false},
      {"eccentricity below 1e-12", 1.0, 1e-13, false},
      {"perihelion beyond the Earth's aphelion", 1.5, 0.3, true},
      {"aphelion inside the Earth's perihelion", 0.3, 0.5, true},
  };
  const method_outputs prior = prior_slots();
  for (const row& r : rows) {
    const method_outputs out = run(orbit_elements{{r.q, r.e, 40.0, 100.0, 30.0}});
    EXPECT_EQ(out.d1, NO_SOLUTION) << r.name;
    EXPECT_EQ(out.d2, NO_SOLUTION) << r.name;
    EXPECT_EQ(out.res1, prior.res1) << r.name;
    EXPECT_EQ(out.res2, prior.res2) << r.name;
    orbit_elements eb1 = prior.eb1, eb2 = prior.eb2;
    if (r.writes_q_e) {
      eb1[met::el::q] = eb2[met::el::q] = r.q;
      eb1[met::el::e] = eb2[met::el::e] = r.e;
    }
    EXPECT_EQ(out.eb1, eb1) << r.name;
    EXPECT_EQ(out.eb2, eb2) << r.name;
  }
}

// A converged solution: the node of the adjusted orbit lies at the Earth's distance on the
// date found, at the Earth's longitude; q, e and the direction of perihelion are kept; the
// tilt on the catalogue's side of 90 deg wins for a clearly inclined orbit; the change
// measure is the D-criterion of the adjusted orbit and the radiant that of its node seen
// from the Earth on that date.
TEST(AMethod, ConvergedSolutionsMeetTheEarthAndKeepThePerihelionDirection) {
  const orbit_elements cases[] = {
      {{0.5, 0.6, 40.0, 100.0, 30.0}},
      {{0.7, 0.4, 250.0, 10.0, 150.0}},
      {{0.3, 0.8, 180.0, 300.0, 70.0}},  // arg exactly 180 counts as not above
  };
  auto perihelion = [](const orbit_elements& o) {
    const double w = o[met::el::arg] * RAD, n = o[met::el::node] * RAD, i = o[met::el::incl] * RAD;
    return std::array<double, 3>{std::cos(w) * std::cos(n) - std::sin(w) * std::cos(i) * std::sin(n),
                                 std::cos(w) * std::sin(n) + std::sin(w) * std::cos(i) * std::cos(n),
                                 std::sin(w) * std::sin(i)};
  };
  for (const orbit_elements& eb : cases) {
    const method_outputs out = run(eb);
    const std::string ctx = "arg=" + std::to_string(eb[met::el::arg]) + " i=" + std::to_string(eb[met::el::incl]);
    for (int k = 1; k <= 2; ++k) {
      const orbit_elements& ebk = k == 1 ? out.eb1 : out.eb2;
      const radiant_result& res = k == 1 ? out.res1 : out.res2;
      ASSERT_LT(k == 1 ? out.d1 : out.d2, 10.0) << ctx << " solution " << k;
      EXPECT_EQ(ebk[met::el::q], eb[met::el::q]);
      EXPECT_EQ(ebk[met::el::e], eb[met::el::e]);
      EXPECT_EQ(ebk[met::el::incl] > 90, eb[met::el::incl] > 90) << ctx;

      const auto p0 = perihelion(eb), p1 = perihelion(ebk);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(p1[c], p0[c], 1e-12) << ctx;

      // The chosen node: descending (true anomaly 180 - arg) or ascending (360 - arg).
      double v = 180 - ebk[met::el::arg];
      bool descending = true;
      if ((k == 1) == (v < 0 || v > 180)) {
        v = 360 - ebk[met::el::arg];
        descending = false;
      }
      if (v < 0) v += 360;
      if (v >= 360) v -= 360;
      if (k == 1) {
        EXPECT_LE(v, 180.0 + 1e-9) << ctx;
      } else {
        EXPECT_GE(v, 180.0 - 1e-9) << ctx;
      }
      const double r_node = eb[met::el::q] * (1 + eb[met::el::e]) / (1 + eb[met::el::e] * std::cos(v * RAD));
      const auto earth = view_at(res[met::radiant_field::jd]);
      EXPECT_NEAR(r_node, earth.r, 1e-4) << ctx << " solution " << k;

      const double node_lon = wrap360(ebk[met::el::node] + (descending ? 180 : 0));
      EXPECT_NEAR(wrap360(res[met::radiant_field::ls] + 180), node_lon, 0.02) << ctx << " solution " << k;
      EXPECT_GE(res[met::radiant_field::ls], 0.0);
      EXPECT_LT(res[met::radiant_field::ls], 360.0);

      EXPECT_EQ(k == 1 ? out.d1 : out.d2, met::dcrit(eb, ebk)) << ctx << " solution " << k;
      radiant_result expected{};
      met::radiant(ebk, v, earth.vx, earth.vy_eq, earth.vz_eq, expected);
      for (std::size_t p = met::radiant_field::ra; p <= met::radiant_field::vh; ++p)
        EXPECT_NEAR(res[p], expected[p], 1e-9) << ctx << " solution " << k << " position " << p;
    }
  }
}

// With the perihelion at the catalogue's ascending node (arg = 0) and a polar catalogue
// plane, the two planes through the apsidal line are the ecliptic traversed either way
// (i = 0 and 180 deg), mirror images about the catalogue plane. Near aphelion the node
// moves little, and both give D = sqrt(DAI) with the same DAI to the last bit: the tie keeps
// the first plane.
TEST(AMethod, EqualDistanceKeepsTheFirstTilt) {
  const orbit_elements eb{{0.6, 0.27, 0.0, 120.0, 90.0}};
  const method_outputs out = run(eb);
  ASSERT_LT(out.d1, 10.0);
  orbit_elements mirror = out.eb1;
  mirror[met::el::node] = 2 * eb[met::el::node] - out.eb1[met::el::node];
  mirror[met::el::incl] = 180.0;
  ASSERT_EQ(met::dcrit(eb, mirror), out.d1);  // the two tilts tie
  EXPECT_EQ(out.eb1[met::el::incl], 0.0);
}

// Solution 1 stops after a pass whose new node cosine lies just beyond -1 (the Earth a
// little farther than the aphelion). Solution 2 starts from that cosine: within 1e-9 of -1
// it is clamped, the node lies at aphelion (true anomaly 180 deg) and, with arg > 180, the
// new argument of perihelion is 360 deg. There the perihelion would have to lie in the
// ecliptic, which it does not, so solution 2 is given up before its date search.
TEST(AMethod, NodeCosineJustBeyondMinusOneIsClampedForSolutionTwo) {
  const orbit_elements eb{{0.63151410789489737, 0.2282, 194.8055, 2.2565, 7.6608}};
  const method_outputs out = run(eb);
  const method_outputs prior = prior_slots();

  const double c = node_cosine(eb, view_at(out.res1[met::radiant_field::jd]).r);
  ASSERT_LT(c, -1.0);
  ASSERT_GE(c, -1.000000001);

  EXPECT_EQ(out.d1, NO_SOLUTION);
  EXPECT_EQ(out.d2, NO_SOLUTION);
  EXPECT_EQ(out.eb2[met::el::arg], 360.0);
  EXPECT_EQ(out.eb2[met::el::node], prior.eb2[met::el::node]);
  EXPECT_EQ(out.eb2[met::el::incl], prior.eb2[met::el::incl]);
  EXPECT_EQ(out.res2, prior.res2);
}

// The catalogue perihelion lies at its ascending node (arg 0, so the perihelion has no
// height above the ecliptic) and q equals the Earth's distance on the window's first date,
// where the distance scan stops with a node cosine of exactly 1: the node falls at
// perihelion, the new argument of perihelion is 180 deg (solution 1) or 0 deg (solution 2),
// and the height gives no inclination, so the catalogue inclination is kept. The node lies
// at the Earth's longitude on that date, so the first pass converges. Solution 1 is the
// catalogue orbit mirrored in the ecliptic, solution 2 the catalogue orbit itself.
TEST(AMethod, PerihelionAtTheNodeKeepsTheInclination) {
  const met::earth_state& first = year_window().half[0];
  const double q = distance_of(first), e = 0.5;
  const std::optional<met::distance_point> scan = met::distance_scan(year_window(), q, e);
  ASSERT_TRUE(scan.has_value());
  ASSERT_EQ(scan->c, 1.0);
  const double node = view_at(year_window().jd1).lon_deg;
  for (const double incl : {30.0, 150.0}) {
    SCOPED_TRACE(incl);
    const orbit_elements eb{{q, e, 0.0, node, incl}};
    const method_outputs out = run(eb);
    const struct {
      double d;
      const orbit_elements& adj;
      const radiant_result& res;
      double arg, node;
    } sols[] = {{out.d1, out.eb1, out.res1, 180.0, wrap360(node + 180)}, {out.d2, out.eb2, out.res2, 0.0, node}};
    for (const auto& s : sols) {
      ASSERT_LT(s.d, 10.0);
      EXPECT_EQ(s.adj[met::el::arg], s.arg);
      EXPECT_NEAR(s.adj[met::el::incl], incl, 1e-12);
      EXPECT_NEAR(s.adj[met::el::node], s.node, 1e-9);
      EXPECT_EQ(s.d, met::dcrit(eb, s.adj));
      const auto earth = view_at(s.res[met::radiant_field::jd]);
      radiant_result expected{};
      met::radiant(s.adj, s.arg == 0.0 ? 360.0 : 0.0, earth.vx, earth.vy_eq, earth.vz_eq, expected);
      for (std::size_t p = met::radiant_field::ra; p <= met::radiant_field::vh; ++p) EXPECT_NEAR(s.res[p], expected[p], 1e-9) << p;
    }
    EXPECT_NEAR(out.d2, 0.0, 1e-15);
  }
}

// A perihelion at the ecliptic pole (arg 90, i 90) and q(1 + e) equal to the Earth's
// distance on the first date: the node cosine is 0, the node lies 90 deg from perihelion,
// and the only plane through the apsidal line that contains such a node is polar, where
// the node is undetermined. Both solutions are given up after writing the new argument of
// perihelion and inclination (90 deg); the node and the radiants stay as they were.
TEST(AMethod, PolarPlaneWithTheNodeAtNinetyDegreesIsGivenUp) {
  const double e = 0.5;
  const double q = distance_of(year_window().half[0]) / (1 + e);
  ASSERT_LT(std::abs(met::distance_scan(year_window(), q, e).value().c), 1e-9);
  const orbit_elements eb{{q, e, 90.0, 40.0, 90.0}};
  const method_outputs out = run(eb);
  const method_outputs prior = prior_slots();
  EXPECT_EQ(out.d1, NO_SOLUTION);
  EXPECT_EQ(out.d2, NO_SOLUTION);
  EXPECT_EQ(out.eb1, (orbit_elements{{q, e, 90.0, prior.eb1[met::el::node], 90.0}}));
  EXPECT_EQ(out.eb2, (orbit_elements{{q, e, 90.0, prior.eb2[met::el::node], 90.0}}));
  EXPECT_EQ(out.res1, prior.res1);
  EXPECT_EQ(out.res2, prior.res2);
}

// The iteration on the Earth's distance is bounded at 100 passes: an orbit that settles at
// pass 100 keeps its solution, one that would settle at pass 101 loses it, and solution 2 is
// still computed.
TEST(AMethod, IterationBoundOf100Passes) {
  struct row {
    const char* name;
    orbit_elements eb;
    bool solution1;
  };
  const row rows[] = {
      {"settles at pass 100", {{0.982965, 0.017823, 181.465297, 91.783066, 162.745460}}, true},
      {"settles at pass 100, arg below 180", {{0.982291, 0.017089, 13.904739, 340.081214, 35.826544}}, true},
      {"would settle at pass 101", {{0.971972, 0.018774, 222.950080, 58.948678, 26.636507}}, false},
  };
  for (const row& r : rows) {
    const method_outputs out = run(r.eb);
    if (r.solution1) {
      EXPECT_LT(out.d1, 10.0) << r.name;
    } else {
      EXPECT_EQ(out.d1, NO_SOLUTION) << r.name;
      EXPECT_LT(out.d2, 10.0) << r.name;
      EXPECT_GE(out.res2[met::radiant_field::ls], 0.0) << r.name;
      EXPECT_LT(out.res2[met::radiant_field::ls], 360.0) << r.name;
    }
  }
}

// An orbit whose distance never settles. Solution 1 is given up after pass 100 with its last
// search's Earth longitude (not a solar longitude) and date in res1. The distance and node
// cosine are updated from that date before giving up, and solution 2 opens with them: its
// first argument of perihelion is the true anomaly belonging to the Earth's distance on
// res1's date.
TEST(AMethod, SolutionTwoStartsFromTheDistanceOfTheLastPass) {
  const orbit_elements eb{{0.976488, 0.008899, 170.091790, 40.317007, 178.172516}};
  const method_outputs out = run(eb);
  EXPECT_EQ(out.d1, NO_SOLUTION);
  EXPECT_EQ(out.d2, NO_SOLUTION);

  // res1 holds the Earth's heliocentric longitude at the node of the last pass's orbit.
  const double node_lon = wrap360(out.eb1[met::el::node] + (out.eb1[met::el::arg] <= 180 ? 180 : 0));
  EXPECT_NEAR(out.res1[met::radiant_field::ls], node_lon, 0.02);

  const double c = node_cosine(eb, view_at(out.res1[met::radiant_field::jd]).r);
  ASSERT_LE(std::abs(c), 1.0);
  EXPECT_NEAR(out.eb2[met::el::arg], std::acos(c) / RAD, 1e-9);
}

// The sine of the new inclination, Pz / sin(arg'), may exceed 1 by up to 1e-10 and is then
// clamped; the plane is then a little off the perihelion direction and the node's sine and
// cosine no longer form a unit pair, which ends the run. A little more and the solution is
// simply given up. The inclination is tuned so that on the first pass Pz / sin(arg') = 1 +
// 5e-11 (the first pass's node cosine comes from the distance scan alone).
TEST(AMethod, NodeOffThePerihelionPlaneEndsTheRun) {
  struct row {
    double incl;
    bool stops;
  };
  const row rows[] = {{72.5799407506, true}, {72.5801, false}};
  for (const row& r : rows) {
    const orbit_elements eb{{0.5, 0.6, 85.0, 100.0, r.incl}};
    const std::optional<met::distance_point> scan = met::distance_scan(year_window(), eb[met::el::q], eb[met::el::e]);
    ASSERT_TRUE(scan.has_value());
    const double si = std::sin(85.0 * RAD) * std::sin(r.incl * RAD) / std::sqrt(1 - scan->c * scan->c);
    ASSERT_GT(si, 1.0) << r.incl;
    ASSERT_EQ(si <= 1.0000000001, r.stops) << r.incl;

    method_outputs out = prior_slots();
    if (r.stops) {
      try {
        met::test_support::ameth(year_window(), eb, out);
        ADD_FAILURE() << "no consistency stop";
      } catch (const met::consistency_stop& stop) {
        const std::vector<std::string> lines{"", "  ERROR IN SUBROUTINE `AMETH` ((SIN**2(EB(4)) + COS**(EB(4))).GT.1)."};
        EXPECT_EQ(stop.lines(), lines);
      }
    } else {
      met::test_support::ameth(year_window(), eb, out);
      EXPECT_EQ(out.d1, NO_SOLUTION);
    }
  }
}

}  // namespace
