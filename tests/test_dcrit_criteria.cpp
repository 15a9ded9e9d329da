// Drummond's D' and Jopek's D_H: values of an independent computation from the papers'
// formulas (tests/reference_dcrit.py), exact symmetry and zero, the wrap of node and
// argument differences, opposite senses in one plane, the q terms taken relative to
// q1 + q2, and D_H against dcrit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/constants.hpp"
#include "geometry/dcrit_criteria.hpp"
#include "geometry/geometry.hpp"

namespace met {
namespace {

struct reference_row {
  const char* name;
  orbit_elements a, b;
  double d_drummond, d_jopek;
};

// Printed by /usr/bin/python3 tests/reference_dcrit.py: Drummond's angles by arccosines of
// the ecliptic longitude and latitude of perihelion, Jopek's from the Southworth-Hawkins
// formulas, with Python's math module. The C++ code computes them in another way (unit
// vectors and atan2; dcrit's terms). Largest difference seen: 1.3e-15 (D'), 5.6e-17 (D_H).
const reference_row reference_rows[] = {
    // clang-format off
      {"109P and the Perseids", {{0.964399, 0.963176, 153.2448, 139.8458, 112.9171}}, {{0.949, 0.96, 150.4, 139.7, 113.0}}, 0.017037078021256577, 0.04765776168650865},
      {"1P and the Orionids", {{0.57179, 0.967982, 112.3617, 59.4631, 162.1654}}, {{0.578, 0.968, 81.5, 28.7, 164.3}}, 0.051166654261453615, 0.15891936363346415},
      {"Phaethon and the Geminids", {{0.1402224, 0.8897185, 322.30651, 265.09557, 22.31264}}, {{0.141, 0.898, 324.2, 261.6, 23.5}}, 0.01329133282793103, 0.03869610340954143},
      {"2P and the Southern Taurids", {{0.338794, 0.847251, 187.2807, 334.0181, 11.3473}}, {{0.34, 0.82, 117.9, 27.6, 6.0}}, 0.09477247748100254, 0.2861375166749003},
      {"nodes 340 deg apart", {{0.98, 0.6, 10.0, 350.0, 10.0}}, {{0.9, 0.65, 355.0, 10.0, 12.0}}, 0.06634113368870675, 0.11156675246817166},
      {"prograde and retrograde", {{0.5, 0.8, 90.0, 100.0, 5.0}}, {{0.52, 0.85, 95.0, 290.0, 175.0}}, 0.9960781093088243, 2.00195744968932},
      {"a hyperbola", {{0.1, 0.99, 200.0, 45.0, 90.0}}, {{0.12, 1.2, 210.0, 47.0, 88.0}}, 0.1472864802968123, 0.30246713234975225},
      {"unrelated", {{0.3, 0.9, 30.0, 80.0, 20.0}}, {{0.6, 0.5, 300.0, 250.0, 70.0}}, 0.7902072812130819, 1.7390485319859383},
    // clang-format on
};

TEST(DcritCriteria, AgreeWithTheIndependentComputation) {
  double worst_drummond = 0, worst_jopek = 0;
  for (const reference_row& r : reference_rows) {
    SCOPED_TRACE(r.name);
    const double d = dcrit_drummond(r.a, r.b), h = dcrit_jopek(r.a, r.b);
    EXPECT_NEAR(r.d_drummond, d, 1e-14);
    EXPECT_NEAR(r.d_jopek, h, 1e-14);
    worst_drummond = std::max(worst_drummond, std::abs(d - r.d_drummond));
    worst_jopek = std::max(worst_jopek, std::abs(h - r.d_jopek));
  }
  RecordProperty("largest_error_d_drummond", ::testing::PrintToString(worst_drummond));
  RecordProperty("largest_error_d_jopek", ::testing::PrintToString(worst_jopek));
}

TEST(DcritCriteria, SymmetricAndZeroExactly) {
  for (const reference_row& r : reference_rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(dcrit_drummond(r.a, r.b), dcrit_drummond(r.b, r.a));
    EXPECT_EQ(dcrit_jopek(r.a, r.b), dcrit_jopek(r.b, r.a));
    EXPECT_EQ(0.0, dcrit_drummond(r.a, r.a));
    EXPECT_EQ(0.0, dcrit_jopek(r.b, r.b));
  }
}

TEST(DcritCriteria, AngleDifferencesWrap) {
  // A node or an argument written a full turn away is the same orbit: nodes 350 and 10 deg
  // are 20 deg apart across 0, as -10 and 10 are.
  const orbit_elements a{{0.98, 0.6, 10.0, 350.0, 10.0}}, b{{0.9, 0.65, 355.0, 10.0, 12.0}};
  const orbit_elements variants[] = {
      {{0.98, 0.6, 10.0, -10.0, 10.0}},
      {{0.98, 0.6, 370.0, 350.0, 10.0}},
      {{0.98, 0.6, -350.0, -10.0, 10.0}},
  };
  for (const orbit_elements& v : variants) {
    SCOPED_TRACE(::testing::Message() << "arg " << v[el::arg] << " node " << v[el::node]);
    EXPECT_NEAR(dcrit_drummond(a, b), dcrit_drummond(v, b), 1e-15);
    EXPECT_NEAR(dcrit_jopek(a, b), dcrit_jopek(v, b), 1e-15);
  }
  // D' takes any angles; D_H, with dcrit's terms, nodes that differ by less than 360 deg
  // (the readers keep nodes within 0..360).
  const orbit_elements far{{0.98, 0.6, 10.0, 710.0, 10.0}};
  EXPECT_NEAR(dcrit_drummond(a, b), dcrit_drummond(far, b), 1e-15);
}

TEST(DcritCriteria, OppositeSensesInOnePlane) {
  // i = 0 and i = 180 deg with the perihelia in one direction (longitude node + arg for the
  // direct orbit, node - arg for the retrograde one): the planes are half a turn apart and
  // nothing else differs, so D' = 1. D_H, with equal q, is D_SH itself, through dcrit's
  // clamp of (2 sin(I/2))^2 = 4 to 3.9999999 (its perihelion term counts the arguments
  // from the common node, 20 deg apart here).
  const orbit_elements direct{{0.7, 0.5, 40.0, 100.0, 0.0}}, retrograde{{0.7, 0.5, 60.0, 200.0, 180.0}};
  EXPECT_NEAR(1.0, dcrit_drummond(direct, retrograde), 1e-15);
  EXPECT_EQ(dcrit(direct, retrograde), dcrit_jopek(direct, retrograde));
  EXPECT_NEAR(std::sqrt(3.9999999 + std::pow(std::sin(10.0 * RAD), 2)), dcrit_jopek(direct, retrograde), 1e-12);
}

TEST(DcritCriteria, QTermsAreRelative) {
  // Scaling both perihelion distances changes neither D' nor D_H; it changes D_SH.
  const orbit_elements a{{0.1, 0.9, 320.0, 265.0, 22.0}}, b{{0.14, 0.88, 325.0, 262.0, 23.0}};
  orbit_elements a10 = a, b10 = b;
  a10[el::q] *= 10;
  b10[el::q] *= 10;
  EXPECT_NEAR(dcrit_drummond(a, b), dcrit_drummond(a10, b10), 1e-15);
  EXPECT_NEAR(dcrit_jopek(a, b), dcrit_jopek(a10, b10), 1e-15);
  EXPECT_GT(dcrit(a10, b10), dcrit(a, b) + 0.1);

  // D_H is D_SH with (q1 - q2)^2 replaced by ((q1 - q2)/(q1 + q2))^2.
  for (const reference_row& r : reference_rows) {
    SCOPED_TRACE(r.name);
    const double dq = r.a[el::q] - r.b[el::q], rel = dq / (r.a[el::q] + r.b[el::q]);
    const double sh = dcrit(r.a, r.b);
    EXPECT_NEAR(std::sqrt(sh * sh - dq * dq + rel * rel), dcrit_jopek(r.a, r.b), 1e-14);
  }
}

TEST(DcritCriteria, CircularOrbitsAndNaN) {
  // Two circular orbits: Drummond's e term would be 0/0; it is left out.
  const orbit_elements c1{{1.0, 0.0, 0.0, 10.0, 5.0}}, c2{{1.0, 0.0, 0.0, 10.0, 7.0}};
  EXPECT_NEAR(2.0 / 180.0, dcrit_drummond(c1, c2), 1e-15);
  orbit_elements nan_e = c1;
  nan_e[el::e] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(dcrit_drummond(nan_e, c2)));
}

}  // namespace
}  // namespace met
