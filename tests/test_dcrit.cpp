// D-criterion: the plane term against the angle between the orbit normals, the identities
// (zero, q alone, symmetry, nodes across 0/360), the clamped opposite planes and the stops.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/constants.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"

namespace met {
namespace {

// D from its definition: the plane term is |n1 - n2|^2 = (2 sin(I/2))^2 with n the unit
// normals of the orbital planes; the perihelion term uses the arcsine, with the sense of the
// node difference turned when the nodes are more than 180 deg apart.
double d_from_normals(const orbit_elements& a, const orbit_elements& b) {
  auto normal = [](const orbit_elements& o, double out[3]) {
    const double i = o[4] * RAD, n = o[3] * RAD;
    out[0] = std::sin(i) * std::sin(n);
    out[1] = -std::sin(i) * std::cos(n);
    out[2] = std::cos(i);
  };
  double na[3], nb[3];
  normal(a, na);
  normal(b, nb);
  const double plane = (na[0] - nb[0]) * (na[0] - nb[0]) + (na[1] - nb[1]) * (na[1] - nb[1]) +
                       (na[2] - nb[2]) * (na[2] - nb[2]);
  const double d_node = (a[3] - b[3]) * RAD;
  const double cos_half_i = std::sqrt(1 - plane / 4);
  double arg = std::cos((a[4] + b[4]) / 2 * RAD) * std::sin(d_node / 2) / cos_half_i;
  arg = std::fmax(-1.0, std::fmin(1.0, arg));
  const double sense = std::abs(d_node) > PI ? -1.0 : 1.0;
  const double pi_diff = (a[2] - b[2]) * RAD + sense * 2 * std::asin(arg);
  const double ee = (a[1] + b[1]) * std::sin(pi_diff / 2);
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + plane + ee * ee);
}

TEST(Dcrit, AgreesWithDefinitionAndIsSymmetric) {
  struct row {
    orbit_elements a, b;
  };
  const row rows[] = {
      {{{0.95, 0.70, 170.0, 140.0, 160.0}}, {{0.93, 0.72, 172.5, 139.0, 161.2}}},  // one shower
      {{{0.30, 0.90, 30.0, 80.0, 20.0}}, {{0.60, 0.50, 300.0, 250.0, 70.0}}},      // unrelated
      {{{0.98, 0.60, 0.0, 350.0, 10.0}}, {{0.98, 0.60, 0.0, 10.0, 10.0}}},         // nodes 340 apart
      {{{0.98, 0.60, 355.0, 10.0, 10.0}}, {{0.90, 0.65, 5.0, 350.0, 12.0}}},       // nodes -340 apart
      {{{0.50, 0.80, 90.0, 100.0, 5.0}}, {{0.52, 0.85, 95.0, 290.0, 175.0}}},      // near-opposite planes
      {{{0.10, 0.99, 200.0, 45.0, 90.0}}, {{0.12, 1.20, 210.0, 47.0, 88.0}}},      // hyperbola
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "nodes " << r.a[3] << " " << r.b[3]);
    const double d = dcrit(r.a, r.b);
    EXPECT_NEAR(d_from_normals(r.a, r.b), d, 1e-12);
    EXPECT_EQ(d, dcrit(r.b, r.a));
  }
}

TEST(Dcrit, Identities) {
  const orbit_elements base{{0.95, 0.7, 170.0, 140.0, 160.0}};
  EXPECT_EQ(0.0, dcrit(base, base));

  orbit_elements nearer = base;
  nearer[0] = 0.85;
  EXPECT_NEAR(0.1, dcrit(base, nearer), 1e-15);

  // Nodes 350 and 10 deg are 20 deg apart across 0: the same D as nodes -10 and 10.
  orbit_elements n350{{0.9, 0.6, 40.0, 350.0, 30.0}}, n10 = n350, n_minus10 = n350;
  n10[3] = 10.0;
  n_minus10[3] = -10.0;
  n10[2] = 55.0;
  EXPECT_NEAR(dcrit(n_minus10, n10), dcrit(n350, n10), 1e-15);
  EXPECT_NEAR(dcrit(n10, n_minus10), dcrit(n10, n350), 1e-15);
}

TEST(Dcrit, PlanesAtTheLimits) {
  // Coplanar, opposite senses: DAI = 4 is pulled back to 3.9999999 and the run goes on.
  const orbit_elements pro{{0.9, 0.5, 100.0, 200.0, 0.0}};
  orbit_elements retro = pro;
  retro[4] = 180.0;
  EXPECT_DOUBLE_EQ(std::sqrt(3.9999999), dcrit(pro, retro));

  // Nodes 180 deg apart at i = 23 deg: ARGS comes out one rounding above 1, and the
  // perihelion term is taken as exactly half a turn instead of an arcsine of it.
  const orbit_elements a{{0.9, 0.5, 100.0, 0.0, 23.0}};
  orbit_elements b = a;
  b[3] = 180.0;
  const double s = std::sin(23.0 * RAD);
  EXPECT_NEAR(std::sqrt(4 * s * s + 1.0), dcrit(a, b), 1e-12);
}

void expect_stop(const orbit_elements& a, const orbit_elements& b, const std::string& message,
                 const std::string* value_line) {
  try {
    dcrit(a, b);
    ADD_FAILURE() << "no stop, expected " << message;
  } catch (const consistency_stop& stop) {
    ASSERT_EQ(value_line ? 3u : 2u, stop.lines().size());
    EXPECT_EQ("", stop.lines()[0]);
    EXPECT_EQ(message, stop.lines()[1]);
    if (value_line) {
      EXPECT_EQ(*value_line, stop.lines()[2]);
    }
  }
}

TEST(Dcrit, Stops) {
  const orbit_elements ok{{0.9, 0.5, 100.0, 20.0, 30.0}};
  orbit_elements nan_incl = ok;
  nan_incl[4] = std::numeric_limits<double>::quiet_NaN();
  // The value of DAI follows list-directed: a NaN right-justified in 25 columns.
  const std::string nan_line = " " + std::string(22, ' ') + "NaN";
  expect_stop(nan_incl, ok, "  ERROR IN SUBROUTINE `DCRIT` (QUANTITY DAI.GE.4).", &nan_line);

  // Inclinations whose sum overflows: DAI stays finite, the cosine of the mean
  // inclination and so ARGS become NaN.
  orbit_elements huge = ok;
  huge[4] = 1e308;
  expect_stop(huge, huge, "  ERROR IN SUBROUTINE `DCRIT` (ABS(ARGS).GT.1).", nullptr);
}

}  // namespace
}  // namespace met
