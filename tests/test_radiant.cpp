// Radiant of an orbit point: compared with an independent two-body velocity (perifocal
// frame rotated by the three orbit angles), the exact special values at the poles, on the
// equator and at RA 90/270 deg, and the four consistency stops.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/constants.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"

namespace met {
namespace {

struct vec3 {
  double x, y, z;
};

// Heliocentric velocity of the orbit point (au/day), equatorial J2000.0, from the perifocal
// velocity sqrt(mu/p) * (-sin v, e + cos v) and the rotations by arg, i, node and the obliquity.
vec3 meteoroid_velocity_eq(const orbit_elements& eb, double v_deg) {
  const double mu = K_GAUSS * K_GAUSS;
  const double p = eb[0] * (1 + eb[1]);
  const double f = std::sqrt(mu / p);
  const double pv = -f * std::sin(v_deg * RAD), qv = f * (eb[1] + std::cos(v_deg * RAD));
  const double cw = std::cos(eb[2] * RAD), sw = std::sin(eb[2] * RAD);
  const double cn = std::cos(eb[3] * RAD), sn = std::sin(eb[3] * RAD);
  const double ci = std::cos(eb[4] * RAD), si = std::sin(eb[4] * RAD);
  const double x = (cn * cw - sn * sw * ci) * pv + (-cn * sw - sn * cw * ci) * qv;
  const double y = (sn * cw + cn * sw * ci) * pv + (-sn * sw + cn * cw * ci) * qv;
  const double z = (sw * si) * pv + (cw * si) * qv;
  const double eps = OBLIQUITY_DEG * RAD;
  return {x, y * std::cos(eps) - z * std::sin(eps), y * std::sin(eps) + z * std::cos(eps)};
}

constexpr radiant_result PREFILL{{-11.0, -22.0, -33.0, -44.0, -55.0, -66.0}};

radiant_result run(const orbit_elements& eb, double v_deg, vec3 earth) {
  radiant_result res = PREFILL;
  radiant(eb, v_deg, earth.x, earth.y, earth.z, res);
  return res;
}

TEST(Radiant, AgreesWithTwoBodyVelocity) {
  const vec3 earth{-0.0165, 0.0043, 0.0019};  // a typical equatorial Earth velocity, au/day
  const vec3 still{0, 0, 0};
  struct row {
    orbit_elements eb;
    double v;
    vec3 earth;
  };
  const row rows[] = {
      {{{0.98, 0.0, 10.0, 20.0, 30.0}}, 0.0, earth},       // circle: motion purely transverse
      {{{0.98, 0.0, 10.0, 20.0, 30.0}}, 250.0, still},
      {{{0.5, 0.6, 150.0, 300.0, 5.0}}, 40.0, earth},
      {{{0.5, 0.6, 150.0, 300.0, 5.0}}, 320.0, still},     // before perihelion: S > 0
      {{{0.9, 0.97, 280.0, 45.0, 170.0}}, 170.0, earth},   // retrograde, near aphelion side
      {{{0.3, 1.0, 60.0, 110.0, 72.0}}, 100.0, earth},     // parabola
      {{{0.7, 2.5, 30.0, 200.0, 120.0}}, -60.0, earth},    // hyperbola
      // Beyond the asymptotes (1 + e cos v < 0, so C < 0) the formulas still give the
      // two-body velocity of the conic's other branch, on both sides of the apse line.
      {{{0.7, 2.5, 30.0, 200.0, 120.0}}, 160.0, earth},
      {{{0.7, 2.5, 30.0, 200.0, 120.0}}, 200.0, earth},
      {{{1.0, 0.2, 0.0, 0.0, 0.0}}, 90.0, still},          // in the ecliptic
      {{{0.2, 0.95, 359.0, 359.5, 89.0}}, 181.0, earth},   // near-polar plane
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "q=" << r.eb[0] << " e=" << r.eb[1] << " v=" << r.v);
    const radiant_result res = run(r.eb, r.v, r.earth);
    const vec3 m = meteoroid_velocity_eq(r.eb, r.v);
    const double gx = r.earth.x - m.x, gy = r.earth.y - m.y, gz = r.earth.z - m.z;
    const double vg = std::sqrt(gx * gx + gy * gy + gz * gz);
    const double vh = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    double ra = std::atan2(gy, gx) / RAD;
    if (ra < 0) ra += 360;
    EXPECT_NEAR(ra, res[1], 1e-8);
    EXPECT_NEAR(std::asin(gz / vg) / RAD, res[2], 1e-8);
    EXPECT_NEAR(vg * AU_KM / DAY_S, res[3], 1e-9);
    EXPECT_NEAR(vh * AU_KM / DAY_S, res[4], 1e-9);
    EXPECT_EQ(PREFILL[0], res[0]);  // LS and JD belong to the caller
    EXPECT_EQ(PREFILL[5], res[5]);
    if (r.earth.x == 0 && r.earth.y == 0 && r.earth.z == 0) {
      EXPECT_NEAR(res[4], res[3], 1e-12 * res[4]);
    }
  }
}

// A circular orbit point moving along -x at exactly k au/day: the Earth's velocity then
// places the geocentric vector G = VE - (-k, 0, 0) where the special cases need it.
TEST(Radiant, SpecialDirectionsGiveExactValues) {
  const orbit_elements eb{{1.0, 0.0, 90.0, 0.0, 0.0}};
  const double k = K_GAUSS;
  struct row {
    const char* what;
    vec3 earth;
    double ra, dec;
    bool ra_exact, dec_exact;
  };
  const row rows[] = {
      {"north pole", {-k, 0, 0.03}, 0.0, 90.0, true, false},
      {"south pole", {-k, 0, -0.03}, 0.0, -90.0, true, false},
      {"GZ below 1e-9 au/day", {0, 0, 5e-10}, 0.0, 0.0, false, true},
      {"GZ above 1e-9 au/day", {0, 0, 2e-9}, 0.0, 2e-9 / k / RAD, false, false},
      {"CA below 1e-9, SA > 0", {-k + 1e-12, 0.03, 0}, HALF_PI / RAD, 0.0, true, false},
      {"CA below 1e-9, SA < 0", {-k + 1e-12, -0.03, 0}, THREE_HALF_PI / RAD, 0.0, true, false},
      {"CA above 1e-9", {-k + 1e-9, 0.03, 0}, 90.0 - 1e-9 / 0.03 / RAD, 0.0, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const radiant_result res = run(eb, 0.0, r.earth);
    if (r.ra_exact) {
      EXPECT_EQ(r.ra, res[1]);
    } else {
      EXPECT_NEAR(r.ra, res[1], 1e-10);
    }
    if (r.dec_exact) {
      EXPECT_EQ(r.dec, res[2]);
    } else {
      EXPECT_NEAR(r.dec, res[2], 1e-10);
    }
  }
  // The ones that must not be exact are not.
  EXPECT_NE(0.0, run(eb, 0.0, {0, 0, 2e-9})[2]);
  EXPECT_NE(90.0, run(eb, 0.0, {-k + 1e-9, 0.03, 0})[1]);
}

// Below 1e-9 the sine-part S of the direction of motion counts as zero: a nearly circular
// orbit moves exactly transversely, as the circle does (the true tilt would be e rad).
TEST(Radiant, NearlyCircularMotionIsTransverse) {
  const radiant_result circle = run({{0.98, 0.0, 10.0, 20.0, 30.0}}, 90.0, {0, 0, 0});
  const radiant_result nearly = run({{0.98, 9e-10, 10.0, 20.0, 30.0}}, 90.0, {0, 0, 0});
  EXPECT_NEAR(circle[1], nearly[1], 1e-12);
  EXPECT_NEAR(circle[2], nearly[2], 1e-12);
}

// with_value: the stop adds a line with the value of S^2 + C^2, list-directed (only the HFI
// stop does).
void expect_stop(const orbit_elements& eb, double v, vec3 earth, const std::string& message, bool with_value) {
  radiant_result res = PREFILL;
  try {
    radiant(eb, v, earth.x, earth.y, earth.z, res);
    ADD_FAILURE() << "no stop, expected " << message;
  } catch (const consistency_stop& stop) {
    ASSERT_EQ(stop.lines().size(), with_value ? 3u : 2u);
    EXPECT_EQ("", stop.lines()[0]);
    EXPECT_EQ(message, stop.lines()[1]);
    if (with_value) {
      const std::string& line = stop.lines()[2];
      EXPECT_EQ(" QKONTR =", line.substr(0, 9));
      EXPECT_EQ(35u, line.size());
      EXPECT_GT(std::abs(std::strtod(line.c_str() + 9, nullptr) - 1), 1e-9);
    }
  }
}

TEST(Radiant, ConsistencyStops) {
  // e = 1 close to 180 deg: 1 + cos v is a small difference and (S, C) loses its unit length.
  expect_stop({{0.5, 1.0, 10.0, 20.0, 30.0}}, 179.99, {0, 0, 0},
              "  ERROR IN SUBROUTINE `RADIANT` (ABS(SIN**2(HFI) + COS**2(HFI)).GT.1)", true);
  // Perihelia of 1e-21 au give speeds of 1e8 au/day, where the rounding of the rotated
  // components exceeds 1e-9 au/day: first in the ecliptic velocity, or only after the
  // rotation to the equator.
  expect_stop({{8.4703294725430034e-22, 0.85437108260337979, 42.269141172426487, 321.08874361649146,
                25.428881376681616}},
              19.833537061419491, {0, 0, 0}, "  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).", false);
  expect_stop({{1.3552527156068805e-20, 0.25171347471708322, 58.048079967748293, 282.53386848134522,
                25.898166447395067}},
              202.40461319891298, {0, 0, 0}, "  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VH).", false);
  // A radiant 3e-5 rad from the pole: 1 - GZ^2/VG^2 keeps too few digits for a unit (SA, CA).
  expect_stop({{1.0, 0.0, 90.0, 0.0, 0.0}}, 0.0, {-K_GAUSS + 1e-6, 0, 0.03},
              "  ERROR IN SUBROUTINE `RADIANT` (SIN**2(A) + COS**2(A).GT.1).", false);
}

// e = 1 at 180 deg puts the point at infinity: every check compares a NaN, none fires, and
// the radiant carries the NaN.
TEST(Radiant, NotANumberPassesTheChecks) {
  radiant_result res = PREFILL;
  ASSERT_NO_THROW(radiant({{0.5, 1.0, 10.0, 20.0, 30.0}}, 180.0, -0.0165, 0.0043, 0.0019, res));
  EXPECT_TRUE(std::isnan(res[1]));
  EXPECT_TRUE(std::isnan(res[2]));
  EXPECT_TRUE(std::isnan(res[3]));
  EXPECT_EQ(PREFILL[0], res[0]);
  EXPECT_EQ(PREFILL[5], res[5]);
  ASSERT_NO_THROW(radiant({{std::nan(""), 0.5, 10.0, 20.0, 30.0}}, 30.0, 0, 0, 0, res));
  EXPECT_TRUE(std::isnan(res[4]));
}

}  // namespace
}  // namespace met
