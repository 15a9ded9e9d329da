// B-method: the eccentricity search (ends of the grids, ties, fine-grid results, optimality),
// the skipped nodes, and the fallback to the record's prior contents when no trial is
// accepted.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "tests/method_test_support.hpp"

namespace {

using namespace met;
using namespace met::test_support;

constexpr double kJd = 2451700.25;  // 2000 June 3
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();  // no expected e' given

// Distance in the (q, e) plane from the catalogue orbit to the family member with
// eccentricity et whose node at true anomaly v_deg lies at distance r.
double family_distance(double q, double e, double v_deg, double r, double et) {
  const double qt = (1 + et * std::cos(v_deg * RAD)) * r / (1 + et);
  return std::hypot(q - qt, e - et);
}

struct search_case {
  const char* name;
  double q, e, arg;
  bool has1;
  double v1, e1;  // node anomaly (deg) and expected e' of solution 1 (kAny: only optimality)
  bool has2;
  double v2, e2;
};

const search_case kCases[] = {
    {"arg 150: nodes at 30 and 210", 0.5, 0.6, 150, true, 30, kAny, true, 210, kAny},
    {"hyperbola, arg 250", 0.2, 1.3, 250, true, 110, kAny, true, 290, kAny},
    // The optimum lies at a negative e': the fine grid must start at 0, not at -0.2.
    {"fine search starts at 0", 1.5, 0.0, 0, true, 180, 0.0, true, 360, 0.0},
    // d falls all the way up to e' = 6: the fine grid around the coarse best 5.0 ends at 5.2.
    {"fine search reaches 5.2", 0.14, 6.0, 90, true, 90, 5.2, true, 270, 5.2},
    // q so large that every trial lies at the same distance: the first trial, e' = 0, stays.
    {"ties keep the smallest e'", 1e90, 0.5, 150, true, 30, 0.0, true, 210, 0.0},
    {"arg 0, near-parabolic: node 1 skipped", 0.9, 0.99999995, 0, false, 0, kAny, true, 360, kAny},
    {"arg 180, near-parabolic: node 2 skipped", 0.9, 0.99999995, 180, true, 0, kAny, false, 0, kAny},
};

void check_solution(const search_case& c, const earth_view& ev, bool has, double v, double e_expected,
                    const radiant_result& res, const orbit_elements& eb_adj, double d,
                    const radiant_result& res_before, const orbit_elements& eb_before) {
  const orbit_elements eb{{c.q, c.e, c.arg, 45.0, 20.0}};
  for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(eb_adj[k], eb[k]) << "element " << k;

  if (!has) {
    EXPECT_EQ(d, NO_SOLUTION);
    EXPECT_EQ(eb_adj[el::q], eb_before[el::q]);
    EXPECT_EQ(eb_adj[el::e], eb_before[el::e]);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(res[k], res_before[k]) << "res position " << k;
    return;
  }

  const double et = eb_adj[el::e];
  if (!std::isnan(e_expected)) {
    EXPECT_NEAR(et, e_expected, 1e-12);
  }
  // Every result lies on the fine grid of step 0.0001.
  EXPECT_NEAR(et * 1e4, std::round(et * 1e4), 1e-6) << "e' = " << et;
  EXPECT_GE(et, 0.0);
  EXPECT_DOUBLE_EQ(eb_adj[el::q], (1 + et * std::cos(v * RAD)) * ev.r / (1 + et));
  EXPECT_DOUBLE_EQ(d, family_distance(c.q, c.e, v, ev.r, et));

  // No point of a dense independent scan over [0, 5.2] lies more than one fine step away
  // from the result with a clearly smaller distance.
  double best_e = 0.0, best_d = family_distance(c.q, c.e, v, ev.r, 0.0);
  for (int j = 1; j <= 520000; ++j) {
    const double t = j * 1e-5;
    const double dt = family_distance(c.q, c.e, v, ev.r, t);
    if (dt < best_d) {
      best_d = dt;
      best_e = t;
    }
  }
  EXPECT_LE(std::abs(best_e - et), 1e-4 + 1e-9) << "dense-scan optimum " << best_e;

  EXPECT_EQ(res[radiant_field::jd], kJd);
  expect_radiant_at_node(res, eb_adj, v, ev);
}

TEST(BMethod, EccentricitySearchAndNodes) {
  const earth_view ev = view_at(kJd);
  for (const search_case& c : kCases) {
    SCOPED_TRACE(c.name);
    const orbit_elements eb{{c.q, c.e, c.arg, 45.0, 20.0}};
    const method_outputs before = prefilled();
    method_outputs out = before;
    bmeth(kJd, eb, out);
    check_solution(c, ev, c.has1, c.v1, c.e1, out.res1, out.eb1, out.d1, before.res1, before.eb1);
    check_solution(c, ev, c.has2, c.v2, c.e2, out.res2, out.eb2, out.d2, before.res2, before.eb2);
  }
}

// With q = 1e300 every trial distance overflows, so no trial is accepted: the fine grid is
// centred on the catalogue eccentricity, the radiant is that of the family member with the
// catalogue eccentricity, and the solution does not exist.
TEST(BMethod, NoAcceptedTrialFallsBackOnTheCatalogueEccentricity) {
  const earth_view ev = view_at(kJd);
  const orbit_elements eb{{1e300, 0.5, 150.0, 45.0, 20.0}};
  const method_result r = met::bmeth(kJd, eb);
  const struct {
    const method_solution& sol;
    double v;
  } sols[] = {{r.after_perihelion, 30}, {r.before_perihelion, 210}};
  for (const auto& s : sols) {
    SCOPED_TRACE(s.v);
    EXPECT_FALSE(s.sol.exists());
    const double q_member = ((1 + 0.5 * std::cos(s.v * RAD)) * ev.r) / (1 + 0.5);
    EXPECT_EQ(s.sol.orbit[el::q], q_member);
    EXPECT_EQ(s.sol.orbit[el::e], 0.5);
    EXPECT_EQ(s.sol.radiant[radiant_field::jd], kJd);
    radiant_result expected{};
    radiant(orbit_elements{{q_member, 0.5, 150.0, 45.0, 20.0}}, s.v, ev.vx, ev.vy_eq, ev.vz_eq, expected);
    for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(s.sol.radiant[k], expected[k]) << "radiant position " << k;
  }
}

}  // namespace
