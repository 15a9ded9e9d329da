// H-method: the geometry of a completed solution checked against the Earth and the catalogue
// orbit, the both-or-neither rule, the positions of the output record that each way out
// writes, the ascending/descending boundary of the argument of latitude, the clamped node
// cosine and the bound on the number of passes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "tests/method_test_support.hpp"
#include "methods/window_search.hpp"

namespace {

using namespace met;
using namespace met::test_support;

const double kJdStart = year_window().jd1;  // 2000 January 1.0
const double kJdEnd = year_window().jd2;    // 2001 January 1.0

orbit_elements orbit(double q, double e, double arg, double node, double incl) {
  orbit_elements eb;
  eb[el::q] = q;
  eb[el::e] = e;
  eb[el::arg] = arg;
  eb[el::node] = node;
  eb[el::incl] = incl;
  return eb;
}

// Checks one completed solution against its definition: the adjusted orbit keeps q and e,
// has a node at the Earth's longitude and distance on the reported date, on the right side
// of perihelion, crosses the ecliptic at the angle at which the catalogue orbit crosses the
// circle of latitude there, in the catalogue's sense of motion; the radiant belongs to that
// orbit and that Earth, and so does the change measure when the method reported one.
// `ascending` says which node the point becomes; the same point on the catalogue orbit must
// then rise through the ecliptic (its argument of latitude has a positive cosine).
void expect_solution(const orbit_elements& eb, const orbit_elements& adj, const radiant_result& res,
                     std::optional<double> d, bool after_perihelion, bool ascending) {
  EXPECT_EQ(adj[el::q], eb[el::q]);
  EXPECT_EQ(adj[el::e], eb[el::e]);
  EXPECT_GE(adj[el::arg], 0.0);
  EXPECT_LE(adj[el::arg], 360.0);  // 360 itself for an ascending node at perihelion
  EXPECT_GE(adj[el::node], 0.0);
  EXPECT_LT(adj[el::node], 360.0);

  const earth_view earth = view_at(res[radiant_field::jd]);
  EXPECT_NEAR(res[radiant_field::ls], wrap360(earth.lon_deg - 180), 1e-9);

  // The node is ascending when the Earth stands at the node longitude, descending when it
  // stands opposite; the fine date step is about 0.01 deg of longitude.
  EXPECT_LT(separation_deg(adj[el::node] + (ascending ? 0.0 : 180.0), earth.lon_deg), 0.05);
  const double v = wrap360((ascending ? 360.0 : 180.0) - adj[el::arg]);
  if (after_perihelion) {
    EXPECT_LE(v, 180.0 + 1e-9);
  } else {
    EXPECT_GE(v, 180.0 - 1e-9);
  }
  const double e = eb[el::e];
  const double r_node = eb[el::q] * (1 + e) / (1 + e * std::cos(v * RAD));
  EXPECT_NEAR(r_node, earth.r, 1e-9);

  EXPECT_EQ(std::cos((eb[el::arg] + v) * RAD) > 0, ascending);

  const double crossing = std::abs(std::cos((adj[el::node] - eb[el::node]) * RAD)) * std::sin(eb[el::incl] * RAD);
  EXPECT_NEAR(std::sin(adj[el::incl] * RAD), crossing, 1e-9);
  EXPECT_EQ(adj[el::incl] > 90, eb[el::incl] > 90);

  if (d) {
    EXPECT_EQ(*d, dcrit(eb, adj));
  }

  radiant_result expected{};
  radiant(adj, v, earth.vx, earth.vy_eq, earth.vz_eq, expected);
  for (std::size_t k = radiant_field::ra; k <= radiant_field::vh; ++k) EXPECT_NEAR(res[k], expected[k], 1e-6) << "position " << k;
}

// Catalogue-like orbits, prograde and retrograde, with points that rise and points that
// fall through the ecliptic, so that the new inclination is turned back to the catalogue's
// side of 90 deg from both sides.
struct shower_case {
  const char* name;
  orbit_elements eb;
  bool ascending1, ascending2;  // the node each solution's point becomes
};
const shower_case kShowers[] = {
    {"prograde, short perihelion", orbit(0.14, 0.89, 324.3, 265.0, 23.6), false, false},
    {"prograde, steep", orbit(0.57, 0.97, 82.0, 45.0, 80.0), false, true},
    {"retrograde", orbit(0.95, 0.93, 151.5, 139.4, 113.0), false, false},
    {"retrograde, near-ecliptic", orbit(0.98, 0.90, 172.4, 235.3, 162.5), false, false},
    {"retrograde, ascending after perihelion", orbit(0.85, 0.944, 246.7, 235.6, 160.1), true, false},
    {"prograde, moderate", orbit(0.55, 0.72, 247.9, 20.6, 5.4), true, false},
};

TEST(HMethod, CompletedSolutionsMeetTheEarth) {
  for (const shower_case& sc : kShowers) {
    SCOPED_TRACE(sc.name);
    method_outputs out = prefilled();
    hmeth(year_window(), sc.eb, out);
    ASSERT_LT(out.d1, 99.999);
    ASSERT_LT(out.d2, 99.999);
    expect_solution(sc.eb, out.eb1, out.res1, out.d1, true, sc.ascending1);
    expect_solution(sc.eb, out.eb2, out.res2, out.d2, false, sc.ascending2);
  }
}

// Orbits for which no solution can be found at all. Solution 1 gives up after its date
// search in the last case, so only its date search positions may change.
struct none_case {
  const char* name;
  orbit_elements eb;
};
const none_case kNone[] = {
    {"never reaches the Earth's distance", orbit(1.5, 0.2, 10.0, 20.0, 30.0)},
    {"circular", orbit(1.0, 0.0, 10.0, 20.0, 30.0)},
    {"node far beyond one turn: the date search accepts no moment", orbit(0.9, 0.5, 10.0, 2000.0, 30.0)},
};

TEST(HMethod, NoSolutionWritesOnlyQAndE) {
  for (const none_case& nc : kNone) {
    SCOPED_TRACE(nc.name);
    const method_outputs before = prefilled();
    method_outputs out = before;
    hmeth(year_window(), nc.eb, out);
    EXPECT_EQ(out.d1, NO_SOLUTION);
    EXPECT_EQ(out.d2, NO_SOLUTION);
    for (orbit_elements* adj : {&out.eb1, &out.eb2}) {
      EXPECT_EQ((*adj)[el::q], nc.eb[el::q]);
      EXPECT_EQ((*adj)[el::e], nc.eb[el::e]);
    }
    for (std::size_t k = 2; k < 5; ++k) {
      EXPECT_EQ(out.eb1[k], before.eb1[k]);
      EXPECT_EQ(out.eb2[k], before.eb2[k]);
    }
    EXPECT_EQ(out.res1, before.res1);
    EXPECT_EQ(out.res2, before.res2);
  }
}

// Solution 1 completes, then solution 2 cannot: in the first two orbits the Earth's distance
// on the date of the second point is beyond the orbit's reach (in the second only when the
// iteration goes on from where solution 1 ended, as it must; started afresh from the
// distance scan it would converge); in the third the iteration of solution 2 alternates for
// ever between a date in early January and one in early July (odd passes in July), and the
// hundredth pass ends it.
struct second_fails_case {
  const char* name;
  orbit_elements eb;
  double last_jd_min, last_jd_max;  // date of the last search of solution 2
  bool ascending1;                  // the node solution 1's point became
};
const second_fails_case kSecondFails[] = {
    {"out of reach", orbit(0.989, 0.043, 102.2, 60.4, 48.3), kJdStart - 2, kJdEnd + 2, false},
    {"out of reach from solution 1's end", orbit(0.987, 0.103, 260.5, 261.3, 13.4), kJdStart - 2, kJdEnd + 2, true},
    {"alternating dates", orbit(0.967, 0.025, 33.6, 275.3, 77.2), kJdStart, kJdStart + 30, false},
};

TEST(HMethod, BothOrNeither) {
  for (const second_fails_case& sc : kSecondFails) {
    SCOPED_TRACE(sc.name);
    const method_outputs before = prefilled();
    method_outputs out = before;
    hmeth(year_window(), sc.eb, out);
    EXPECT_EQ(out.d1, NO_SOLUTION);
    EXPECT_EQ(out.d2, NO_SOLUTION);

    // Solution 1 stays as completed; its change measure is no longer reported.
    expect_solution(sc.eb, out.eb1, out.res1, std::nullopt, true, sc.ascending1);

    // Solution 2: its date search ran and left the Earth's longitude, not yet a solar one.
    EXPECT_GE(out.res2[radiant_field::jd], sc.last_jd_min);
    EXPECT_LE(out.res2[radiant_field::jd], sc.last_jd_max);
    EXPECT_NEAR(out.res2[radiant_field::ls], view_at(out.res2[radiant_field::jd]).lon_deg, 1e-9);
    for (std::size_t k = radiant_field::ra; k <= radiant_field::vh; ++k) EXPECT_EQ(out.res2[k], before.res2[k]);
    EXPECT_EQ(out.eb2[el::q], sc.eb[el::q]);
    EXPECT_EQ(out.eb2[el::e], sc.eb[el::e]);
    for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(out.eb2[k], before.eb2[k]);
  }
}

// Solution 2 goes on from the distance where solution 1 ended (0.98421 au): its first pass
// lands on 2000 January 20.13 at 0.98404 au, more than 1e-4 au away, so a second pass
// follows and ends on January 21.09. Had it started again from the distance of the
// distance scan, which lies within 1e-4 au of 0.98404, it would have stopped after the first.
TEST(HMethod, SecondSolutionGoesOnFromTheFirst) {
  const orbit_elements eb = orbit(0.984, 0.071, 15.1, 117.8, 74.6);
  method_outputs out = prefilled();
  hmeth(year_window(), eb, out);
  ASSERT_LT(out.d2, 99.999);
  EXPECT_NEAR(out.res2[radiant_field::jd], 2451565.593, 0.005);
  expect_solution(eb, out.eb2, out.res2, out.d2, false, true);
}

// Solution 1 never settles and the hundredth pass ends the method before solution 2
// starts. The first orbit alternates between 2000 March 31 (even passes) and May 3; the
// second drifts by about 0.02 day a pass, and its hundredth pass lands near 2000 July 3.8.
struct bound_case {
  const char* name;
  orbit_elements eb;
  double last_jd_min, last_jd_max;  // date of the last search of solution 1
};
const bound_case kBound[] = {
    {"alternating", orbit(0.966, 0.036, 181.0, 139.6, 113.1), kJdStart + 90, kJdStart + 110},
    {"drifting", orbit(0.997, 0.042, 28.2, 307.9, 95.0), 2451715.0595 - 0.015, 2451715.0595 + 0.015},
};

TEST(HMethod, FirstSolutionEndsAtThePassBound) {
  for (const bound_case& bc : kBound) {
    SCOPED_TRACE(bc.name);
    const method_outputs before = prefilled();
    method_outputs out = before;
    hmeth(year_window(), bc.eb, out);
    EXPECT_EQ(out.d1, NO_SOLUTION);
    EXPECT_EQ(out.d2, NO_SOLUTION);
    EXPECT_GT(out.res1[radiant_field::jd], bc.last_jd_min);
    EXPECT_LT(out.res1[radiant_field::jd], bc.last_jd_max);
    EXPECT_NEAR(out.res1[radiant_field::ls], view_at(out.res1[radiant_field::jd]).lon_deg, 1e-9);
    for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(out.eb1[k], before.eb1[k]);
    EXPECT_EQ(out.res2, before.res2);
    for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(out.eb2[k], before.eb2[k]);
  }
}

// An orbit whose first pass lands exactly on coarse sample j of the window: the node
// longitude is chosen, to the last bit, so that the longitude of the point taken from the
// distance scan equals the Earth's longitude at that sample, and q is chosen by the caller
// from the Earth's distance there. Returns false when no node longitude hits it exactly.
bool land_on_sample(const earth_window& w, std::size_t j, double q, double e, double arg, double incl,
                    orbit_elements& eb, double& lon_rad) {
  eb = orbit(q, e, arg, 0.0, incl);
  const std::optional<distance_point> found = distance_scan(w, q, e);
  if (!found) return false;
  const distance_point& scan = *found;
  double nu = HALF_PI;
  if (std::abs(scan.c) >= 1e-9) {
    nu = std::atan(std::sqrt(1 - scan.c * scan.c) / scan.c);
    if (nu < 0) nu = nu + PI;
  }
  double u = arg * RAD + nu;
  if (u >= TWO_PI) u = u - TWO_PI;
  const double dl = quadrant_angle(std::sin(u) * std::cos(incl * RAD), std::cos(u));
  const earth_state& s = w.coarse[j];
  lon_rad = quadrant_angle(s.y, s.x);
  const double node0 = wrap360((lon_rad - dl) / RAD);
  double up = node0;
  double down = node0;
  for (int step = 0; step < 4000; ++step) {
    for (double node : {up, down}) {
      double lp = node * RAD + dl;
      if (lp >= TWO_PI) lp = lp - TWO_PI;
      if (lp == lon_rad) {
        eb[el::node] = node;
        return true;
      }
    }
    up = std::nextafter(up, 1e9);
    down = std::nextafter(down, -1e9);
  }
  return false;
}

// The point's true anomaly comes out as exactly 90 deg (its cosine, 5e-10, is below the
// near-zero limit), so that with a catalogue argument of perihelion of 0 or 180 deg its
// argument of latitude is exactly 90 or 270 deg: the first becomes the ascending node, the
// second the descending one. The window starts where the Earth's longitude is near 300 deg,
// so no full turn is subtracted from the point's longitude; of the start days tried, the
// first is taken on which a node longitude hits the Earth's longitude at the window start
// exactly.
TEST(HMethod, ArgumentOfLatitudeBoundaries) {
  struct {
    double arg;
    double new_arg;      // deg
    double node_offset;  // new node minus the Earth's longitude, deg
  } const cases[] = {{0.0, 270.0, 0.0}, {180.0, 90.0, 180.0}};
  const double e = 0.5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    bool landed = false;
    for (double start = 203; start < 213 && !landed; ++start) {
      const earth_window w = make_earth_window(kJdStart + start, kJdEnd + start);
      const double q = distance_of(w.coarse[0]) * (1 + e * 5e-10) / (1 + e);
      orbit_elements eb;
      double lon = 0.0;
      if (!land_on_sample(w, 0, q, e, c.arg, 30.0, eb, lon)) continue;
      landed = true;
      method_outputs out = prefilled();
      hmeth(w, eb, out);
      EXPECT_EQ(out.res1[radiant_field::jd], w.jd1);
      EXPECT_NEAR(out.eb1[el::arg], c.new_arg, 1e-12);
      EXPECT_NEAR(out.eb1[el::node], wrap360(lon / RAD + c.node_offset), 1e-12);
      EXPECT_NEAR(out.eb1[el::incl], 0.0, 1e-12);
    }
    EXPECT_TRUE(landed);
  }
}

// The Earth's distance on the node date lies just beyond the orbit's perihelion or
// aphelion distance (node cosine 1 + 6e-10 or -1 - 2e-10): the cosine is clamped, the node
// sits at perihelion (new argument 360 deg, ascending) or at aphelion (new argument 0 deg,
// descending), and the solution stands. Each window starts a few days after the Earth's
// perihelion or aphelion, so the distance scan first qualifies half a day after the sample
// and the first pass converges.
TEST(HMethod, ClampedNodeCosine) {
  struct {
    const char* name;
    double start_offset;  // window start after 2000 January 1.0, days
    double new_arg;
    bool ascending;
  } const cases[] = {{"perihelion", 9.0, 360.0, true}, {"aphelion", 195.0, 0.0, false}};
  const double e = 0.5;
  const std::size_t j = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const earth_window w = make_earth_window(kJdStart + c.start_offset, kJdEnd + c.start_offset);
    const double r = distance_of(w.coarse[j]);
    const double q = c.ascending ? r * (1 + 2e-10) : r * (1 - 2e-10) * (1 - e) / (1 + e);
    const double cosine = ((q * (1 + e)) / r - 1) / e;
    ASSERT_GT(std::abs(cosine), 1.0);
    ASSERT_LE(std::abs(cosine), 1.000000001);
    ASSERT_LT(std::abs(distance_scan(w, q, e).value().r - r), 1e-4);

    orbit_elements eb;
    double lon = 0.0;
    ASSERT_TRUE(land_on_sample(w, j, q, e, 10.0, 30.0, eb, lon));
    method_outputs out = prefilled();
    hmeth(w, eb, out);
    EXPECT_EQ(out.res1[radiant_field::jd], static_cast<double>(j) * w.step + w.jd1);
    EXPECT_EQ(out.eb1[el::arg], c.new_arg);
    EXPECT_NEAR(out.eb1[el::node], wrap360(lon / RAD + (c.ascending ? 0.0 : 180.0)), 1e-12);
    // The radiant is that of the perihelion or aphelion point.
    radiant_result expected{};
    const earth_view earth = view_at(out.res1[radiant_field::jd]);
    radiant(out.eb1, c.ascending ? 0.0 : 180.0, earth.vx, earth.vy_eq, earth.vz_eq, expected);
    EXPECT_NEAR(out.res1[radiant_field::vh], expected[radiant_field::vh], 1e-9);
    EXPECT_NEAR(out.res1[radiant_field::ra], expected[radiant_field::ra], 1e-9);
  }
}

}  // namespace
