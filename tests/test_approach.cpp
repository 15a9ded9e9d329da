// Closest approach of a shower orbit to the Earth's orbit: the fast search against the
// pair-by-pair reference (same bits, untouched positions included), and the facts of the
// grids, the 100 au cut and the points off the conic.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/earth.hpp"
#include "geometry/geometry.hpp"
#include "reference_search.hpp"
#include "tests/method_test_support.hpp"

namespace met {
namespace {


// The window of the radiants program, 2000 January 1.0 to 2001 January 1.0 (366 days).
const earth_window& window() { return test_support::year_window(); }
const double JD_START = window().jd1;
const double JD_END = window().jd2;

// One half as the comparisons read it; a half without an approach within 100 au shows the
// distance NO_APPROACH_AU and zeros.
struct half {
  bool found = false;
  double jd = 0, dist = NO_APPROACH_AU, anomaly = 0;
};
struct halves {
  half a1, a2;
};

half view(const std::optional<approach_point>& a) {
  if (!a) return {};
  return {true, a->jd, a->dist_au, a->anomaly_deg};
}
halves view(const closest_approaches& c) { return {view(c.after_perihelion), view(c.before_perihelion)}; }

// Both halves found alike, to the bit.
bool same_bits(const half& a, const half& b) {
  return a.found == b.found && std::memcmp(&a.jd, &b.jd, sizeof a.jd) == 0 &&
         std::memcmp(&a.dist, &b.dist, sizeof a.dist) == 0 && std::memcmp(&a.anomaly, &b.anomaly, sizeof a.anomaly) == 0;
}

halves fast(const orbit_elements& eb) { return view(approach(window(), eb)); }
halves literal(const orbit_elements& eb) { return view(reference::approach_literal(JD_START, JD_END, eb)); }

std::string describe(const orbit_elements& eb) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "q=%.17g e=%.17g w=%.17g node=%.17g i=%.17g", eb[0], eb[1], eb[2], eb[3], eb[4]);
  return buf;
}

// Uniform in [lo, hi) from the raw 64-bit output of the engine, whose sequence the
// standard fixes, so the orbits are the same on every platform.
double uniform(std::mt19937_64& g, double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(g() >> 11) * 0x1.0p-53);
}

// Circular orbit in the ecliptic, radius the Earth's distance at JD1 plus 100 - margin au,
// whose point at 359 deg lies ahead_deg ahead of the Earth at JD1: the coarse pass of half 2
// accepts a pair just inside 100 au, and the first refinement starts on a pair beyond it and
// so accepts nothing; the search then refines again around the same point.
orbit_elements just_inside_the_cut(double ahead_deg, double margin_au) {
  const earth_state s = earthrv(centuries_since_j2000(JD_START));
  double node = std::atan2(s.y, s.x) / RAD + ahead_deg - 359.0;
  while (node < 0) node += 360;
  return {{100.0 - margin_au + std::sqrt(s.x * s.x + s.y * s.y), 0.0, 0.0, node, 0.0}};
}

std::vector<orbit_elements> comparison_orbits() {
  std::vector<orbit_elements> orbits;
  std::mt19937_64 g(20000101);
  auto angles = [&g](double q, double e) {
    return orbit_elements{{q, e, uniform(g, 0, 360), uniform(g, 0, 360), uniform(g, 0, 180)}};
  };
  // Ellipses of the inner solar system, many of them crossing the Earth's path.
  for (int n = 0; n < 16; ++n) orbits.push_back(angles(uniform(g, 0.05, 1.1), uniform(g, 0.0, 0.95)));
  // Near-parabolic, and exactly parabolic (the far point at 180 deg goes to 1e6 au).
  for (int n = 0; n < 4; ++n) orbits.push_back(angles(uniform(g, 0.1, 1.0), uniform(g, 0.99, 1.0)));
  orbits.push_back(angles(0.6, 1.0));
  orbits.push_back({{0.95, 1.0, 178.0, 45.0, 10.0}});
  // Hyperbolic: anomalies beyond the asymptotes end the pass.
  for (int n = 0; n < 4; ++n) orbits.push_back(angles(uniform(g, 0.1, 1.0), uniform(g, 1.0, 4.0)));
  orbits.push_back({{0.5, 3.0, 0.0, 0.0, 60.0}});
  // Long-period orbits whose coarse pass ends at the 100 au cut.
  orbits.push_back({{0.9, 0.99, 30.0, 200.0, 75.0}});
  orbits.push_back({{0.3, 0.999, 150.0, 10.0, 140.0}});
  orbits.push_back(angles(0.7, 0.98));
  // Nodes and perihelia at the ends of the circle.
  orbits.push_back({{0.98, 0.6, 0.0, 0.0, 20.0}});
  orbits.push_back({{0.98, 0.6, 359.9999, 359.9999, 20.0}});
  orbits.push_back({{0.5, 0.8, 360.0, 0.0001, 5.0}});
  orbits.push_back({{1.01, 0.3, 180.0, 360.0, 0.0}});
  // Beyond 100 au from the first grid pair on, and at the edge of the cut.
  orbits.push_back({{150.0, 0.1, 10.0, 20.0, 30.0}});
  orbits.push_back({{99.9, 0.0, 0.0, 0.0, 0.0}});
  orbits.push_back(just_inside_the_cut(0.2, 1e-4));
  orbits.push_back(just_inside_the_cut(0.6, 3e-4));
  // Perihelion near the ecliptic pole at 99 au: the pass must end where the point comes
  // down towards the ecliptic and the far side of the Earth's orbit passes 100 au, before
  // the near side would give a smaller distance than the one at perihelion.
  orbits.push_back({{99.0, 0.005, 90.0, 30.0, 90.0}});
  // A NaN makes every distance a NaN: nothing is ever accepted.
  orbits.push_back({{0.5, std::nan(""), 0.0, 0.0, 0.0}});
  return orbits;
}

TEST(Approach, SameBitsAsPairByPairSearch) {
  for (const orbit_elements& eb : comparison_orbits()) {
    const halves f = fast(eb);
    const halves l = literal(eb);
    EXPECT_TRUE(same_bits(f.a1, l.a1)) << describe(eb) << "\n half 1 fast dist " << f.a1.dist << " anomaly "
                                       << f.a1.anomaly << ", literal " << l.a1.dist << " " << l.a1.anomaly;
    EXPECT_TRUE(same_bits(f.a2, l.a2)) << describe(eb) << "\n half 2 fast dist " << f.a2.dist << " anomaly "
                                       << f.a2.anomaly << ", literal " << l.a2.dist << " " << l.a2.anomaly;
  }
}

// A window built without its cached coarse states and fine store is searched the same way.
TEST(Approach, WindowWithoutCacheGivesSameBits) {
  earth_window bare = window();
  bare.coarse.clear();
  bare.fine.reset();
  const orbit_elements eb{{0.7, 0.5, 120.0, 300.0, 12.0}};
  const halves cached = fast(eb);
  const halves plain = view(approach(bare, eb));
  EXPECT_TRUE(same_bits(cached.a1, plain.a1));
  EXPECT_TRUE(same_bits(cached.a2, plain.a2));
}

// The fast search relies on the window's coarse grid being the search's own time grid.
TEST(Approach, CoarseGridOfTheYearWindow) {
  const earth_window& w = window();
  ASSERT_EQ(366u, w.coarse.size());
  const earth_state last = earthrv(centuries_since_j2000(JD_START + 365.0 * (366.0 / 365.25)));
  EXPECT_EQ(0, std::memcmp(&last, &w.coarse.back(), sizeof last));
}

// Orbit whose perihelion lies on the Earth's position at jd: perihelion at the ascending
// node, in the direction of the Earth, at the Earth's distance.
orbit_elements through_earth_at(double jd, double e, double incl) {
  const earth_state s = earthrv(centuries_since_j2000(jd));
  double node = std::atan2(s.y, s.x) / RAD;
  if (node < 0) node += 360;
  return {{std::sqrt(s.x * s.x + s.y * s.y), e, 0.0, node, incl}};
}

TEST(Approach, OrbitThroughTheEarthFindsTheEncounter) {
  const double jd = JD_START + 123.4;
  const halves h = fast(through_earth_at(jd, 0.7, 30.0));
  EXPECT_LT(h.a1.dist, 1e-4);
  EXPECT_NEAR(jd, h.a1.jd, 0.01);
  EXPECT_LT(h.a1.anomaly, 0.01);
  // Half 2 closes in on the same point from below 360 deg; its refinement is not clipped
  // to the coarse range, which ends at 359.
  EXPECT_LT(h.a2.dist, 0.01);
  EXPECT_GT(h.a2.anomaly, 359.0);
  EXPECT_LE(h.a2.anomaly, 360.01);
}

// The coarse grid of half 1 ends at 179 deg and that of half 2 at 182 deg (181 is not
// visited): an orbit closest to the Earth at 180.5 deg is approached from both sides, and
// neither half reaches the true closest point.
TEST(Approach, GapBetweenTheHalvesIsNotVisited) {
  // Descending node at true anomaly 180.5 deg, near the aphelion, at about the Earth's
  // distance; the steep inclination makes the node the closest point.
  const orbit_elements eb{{1.0167 / 3.0, 0.5, 359.5, 102.9, 60.0}};
  const halves h = fast(eb);
  EXPECT_GT(h.a1.anomaly, 179.0);
  EXPECT_LT(h.a1.anomaly, 180.5);
  EXPECT_GT(h.a2.anomaly, 181.0);
  EXPECT_LT(h.a2.anomaly, 181.02);
  EXPECT_LT(h.a1.dist, 100.0);
  EXPECT_LT(h.a2.dist, 100.0);
}

// Anomalies beyond the asymptotes of a hyperbola are no points of the orbit. Taken
// literally they give a negative radius, a point mirrored through the Sun: for q = 0.5,
// e = 3 the mirror of the orbit near v = 180 deg lies on the Earth's orbit and would fake
// an encounter a few thousandths of an au deep.
TEST(Approach, HyperbolaEndsPassAtItsAsymptote) {
  const halves h = fast({{0.5, 3.0, 0.0, 0.0, 60.0}});
  EXPECT_LT(h.a1.anomaly, 109.5);  // asymptote at acos(-1/3) = 109.47 deg
  EXPECT_GT(h.a2.anomaly, 250.5);
  EXPECT_GT(h.a1.dist, 0.1);
  EXPECT_GT(h.a2.dist, 0.1);
}

// Orbits out of reach: the first coarse pair (0 or 359 deg at JD1) is beyond 100 au, so
// neither half has an approach. A long-period orbit still keeps the minimum found before
// the cut ends its pass.
TEST(Approach, HundredAuCut) {
  const closest_approaches far = approach(window(), {{150.0, 0.1, 10.0, 20.0, 30.0}});
  EXPECT_FALSE(far.after_perihelion.has_value());
  EXPECT_FALSE(far.before_perihelion.has_value());

  const halves lp = fast({{0.9, 0.99, 30.0, 200.0, 75.0}});
  EXPECT_LT(lp.a1.dist, 1.0);
  EXPECT_LT(lp.a1.anomaly, 173.0);
  EXPECT_GE(lp.a1.jd, JD_START);
  EXPECT_LE(lp.a1.jd, JD_END);
}

// Orbits that run beside the Earth's path at their closest approach, so that the
// refinement passes search long shallow valleys, and orbits whose closest approach lies a
// millionth of an au from the Earth's path or less.
TEST(Approach, GrazingOrbitsSameBitsAsPairByPairSearch) {
  const orbit_elements orbits[] = {
      {{0.99, 0.012, 100.0, 40.0, 0.05}},   // nearly the Earth's orbit, barely tilted
      {{0.983, 0.0167, 283.0, 0.0, 0.0}},   // in the ecliptic, perihelion near the Earth's
      {{1.0, 0.2, 10.0, 200.0, 0.5}},       // touching the Earth's path from outside
      {{0.7, 0.3, 60.0, 120.0, 179.5}},     // retrograde, in the ecliptic
      through_earth_at(JD_START + 200.25, 0.5, 3.0),
      through_earth_at(JD_START + 17.0, 0.9, 89.0),
  };
  for (const orbit_elements& eb : orbits) {
    const halves f = fast(eb);
    const halves l = literal(eb);
    EXPECT_TRUE(same_bits(f.a1, l.a1)) << describe(eb) << " half 1 " << f.a1.dist << " " << l.a1.dist;
    EXPECT_TRUE(same_bits(f.a2, l.a2)) << describe(eb) << " half 2 " << f.a2.dist << " " << l.a2.dist;
  }
}

}  // namespace
}  // namespace met
