// Q-method: which node gives which solution, the adjusted perihelion distance, and which
// positions of the output record are written for found, skipped and unreachable nodes.

#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "tests/method_test_support.hpp"

namespace {

using namespace met;
using namespace met::test_support;

// Runs qmeth on a table of orbits at one fixed date and compares each of its two solutions with
// the outcome the row expects. The output record is filled with known values beforehand, so a
// position that qmeth leaves alone can be told from one it writes. The expected numbers come from
// the conic equation and the Earth's distance, not from qmeth.
constexpr double kJd = 2451700.25;  // 2000 June 3, Earth near heliocentric longitude 253 deg

enum class node { found, skipped, beyond_asymptote };

// v1 and v2 are not used where the node is skipped; those rows hold 0.
struct node_case {
  const char* name;
  double q, e, arg;
  node n1;
  double v1;  // true anomaly of the node of solution 1, deg
  node n2;
  double v2;
};

// Solution 1 is the node with true anomaly from 0 to 180 deg, solution 2 the opposite one: arg 30
// gives 180 - 30 = 150 and 330, arg 200 gives 360 - 200 = 160 and 340.
const node_case kCases[] = {
    {"elliptic, arg below 180", 0.6, 0.7, 30, node::found, 150, node::found, 330},
    {"arg 200: ascending node first", 0.9, 0.5, 200, node::found, 160, node::found, 340},
    {"circular: q' is the Earth's distance", 0.3, 0.0, 90, node::found, 90, node::found, 270},
    {"arg 180, moderate e: node at aphelion kept", 0.4, 0.5, 180, node::found, 0, node::found, 180},
    {"arg 0, near-parabolic: aphelion node skipped", 0.9, 0.99999995, 0, node::skipped, 0, node::found, 360},
    {"arg 180, near-parabolic: aphelion node skipped", 0.9, 0.99999995, 180, node::found, 0, node::skipped, 0},
    {"hyperbola, node 1 beyond the asymptote", 0.8, 1.5, 30, node::beyond_asymptote, 150, node::found, 330},
    {"hyperbola, node 2 beyond the asymptote", 0.8, 1.5, 330, node::found, 30, node::beyond_asymptote, 210},
};

void check_solution(const node_case& c, const earth_view& ev, node n, double v, const radiant_result& res,
                    const orbit_elements& eb_adj, double d, const radiant_result& res_before,
                    const orbit_elements& eb_before) {
  const orbit_elements eb{{c.q, c.e, c.arg, 45.0, 20.0}};
  for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(eb_adj[k], eb[k]) << "element " << k;

  if (n == node::skipped) {
    EXPECT_EQ(d, NO_SOLUTION);
    EXPECT_EQ(eb_adj[el::q], eb_before[el::q]);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(res[k], res_before[k]) << "res position " << k;
    return;
  }

  const double q_adj = (1 + c.e * std::cos(v * RAD)) * ev.r / (1 + c.e);
  EXPECT_DOUBLE_EQ(eb_adj[el::q], q_adj);
  EXPECT_EQ(res[radiant_field::jd], kJd);

  if (n == node::beyond_asymptote) {
    EXPECT_LT(eb_adj[el::q], 0);
    EXPECT_EQ(d, NO_SOLUTION);
    EXPECT_NEAR(res[radiant_field::ls], ev.lon_deg, 1e-9) << "heliocentric longitude, not yet turned into LS";
    for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(res[k], res_before[k]) << "res position " << k;
    return;
  }

  EXPECT_DOUBLE_EQ(d, std::abs(c.q - q_adj));
  expect_radiant_at_node(res, eb_adj, v, ev);
}

TEST(QMethod, NodesAndWrittenPositions) {
  const earth_view ev = view_at(kJd);
  for (const node_case& c : kCases) {
    SCOPED_TRACE(c.name);
    const orbit_elements eb{{c.q, c.e, c.arg, 45.0, 20.0}};
    const method_outputs before = prefilled();
    method_outputs out = before;
    qmeth(kJd, eb, out);
    check_solution(c, ev, c.n1, c.v1, out.res1, out.eb1, out.d1, before.res1, before.eb1);
    check_solution(c, ev, c.n2, c.v2, out.res2, out.eb2, out.d2, before.res2, before.eb2);
  }
}

}  // namespace
