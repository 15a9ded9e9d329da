// The angle idioms shared by both programs: the quadrant angle and its near-zero cases, the
// half-turn angle of a direction (a cosine of exactly -1 gives a half turn, not -0), the
// angle from a cosine with its clamp, the rotation between the ecliptic and the equator,
// and the conversions between solar and heliocentric longitudes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/angles.hpp"
#include "common/constants.hpp"

namespace met {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct angle_case {
  const char* name;
  double a, b, threshold;
  double expected;  // exact
};

TEST(QuadrantAngle, NearZeroCasesAndSigns) {
  const angle_case cases[] = {
      {"negative zero counts as positive", -0.0, 1, 1e-12, 0.0},
      {"denominator zero", 1, 0, 1e-12, HALF_PI},
      {"near zero, negative numerator", -1, 1e-13, 1e-12, 3 * PI / 2},
      {"near zero at the wider threshold", -1, 5e-10, 1e-9, 3 * PI / 2},
      {"threshold 0: no near-zero case", -1, 1e-13, 0.0, TWO_PI - std::abs(std::atan(-1 / 1e-13))},
      {"second quadrant", 1, -1, 1e-12, PI - std::atan(1.0)},
      {"third quadrant", -1, -1, 1e-12, PI + std::atan(1.0)},
  };
  for (const angle_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quadrant_angle(c.a, c.b, c.threshold), c.expected);
  }
}

// A direction with a sine that is not negative. The half turn is added on the sign of the
// cosine: at a cosine of exactly -1 the arctangent is -0, and a test of the angle would keep
// that -0 (an orbit retrograde in the ecliptic would get the inclination -0 instead of 180).
TEST(HalfTurnAngle, HalfTurnOnTheSignOfTheCosine) {
  const angle_case cases[] = {
      {"opposite direction", 0.0, -1, 1e-12, PI},
      {"same direction", 0.0, 1, 1e-12, 0.0},
      {"near-zero cosine", 1, -1e-13, 1e-12, HALF_PI},
      {"near zero at the wider threshold", 1, -5e-10, 1e-9, HALF_PI},
      {"obtuse", 1, -1, 1e-12, std::atan(-1.0) + PI},
      {"acute", 1, 1, 1e-12, std::atan(1.0)},
  };
  for (const angle_case& c : cases) {
    SCOPED_TRACE(c.name);
    const double a = half_turn_angle(c.a, c.b, c.threshold);
    EXPECT_EQ(a, c.expected);
    EXPECT_FALSE(std::signbit(a));
  }
  EXPECT_TRUE(std::isnan(half_turn_angle(kNaN, -1)));
}

TEST(AngleFromCosine, ClampsRoundingBeyondOneInPlace) {
  double c = -1.0000001;
  EXPECT_EQ(angle_from_cosine(c), PI);
  EXPECT_EQ(c, -1.0);
  c = 1.0000001;
  EXPECT_EQ(angle_from_cosine(c), 0.0);
  EXPECT_EQ(c, 1.0);
  c = 5e-10;  // within the wider near-zero threshold: a right angle, the cosine kept
  EXPECT_EQ(angle_from_cosine(c, 1e-9), HALF_PI);
  EXPECT_EQ(c, 5e-10);
  c = 0.5;
  EXPECT_NEAR(angle_from_cosine(c), PI / 3, 1e-15);
}

// The north ecliptic pole lies at RA 270 deg and DEC 90 deg - obliquity.
TEST(EclipticEquator, PoleAndRoundTrip) {
  const obliquity_terms ob = obliquity();
  const vector3 pole = equatorial_from_ecliptic(0, 0, 1, ob);
  EXPECT_EQ(pole.x, 0.0);
  EXPECT_NEAR(pole.y, -std::sin(23.439291 * PI / 180), 1e-16);
  EXPECT_NEAR(pole.z, std::cos(23.439291 * PI / 180), 1e-16);

  const vector3 v{0.3, -0.7, 0.2};
  const vector3 eq = equatorial_from_ecliptic(v.x, v.y, v.z, ob);
  const vector3 back = ecliptic_from_equatorial(eq.x, eq.y, eq.z, ob);
  EXPECT_EQ(back.x, v.x);
  EXPECT_NEAR(back.y, v.y, 1e-16);
  EXPECT_NEAR(back.z, v.z, 1e-16);
}

// One correction at most, no loop: 359 + 180 becomes 179, and 540 stays above 360.
TEST(Longitudes, SolarAndHeliocentricOneCorrectionOnly) {
  const struct {
    double in, earth_from_ls, ls_from_earth;
  } cases[] = {
      {180, 0, 0}, {0, 180, 180}, {270, 90, 90}, {359, 179, 179}, {540, 360, 360}, {-1, 179, 179},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(earth_longitude_deg(c.in), c.earth_from_ls);
    if (c.in >= 0 && c.in < 360) {
      EXPECT_EQ(solar_longitude_deg(c.in), c.ls_from_earth);
    }
  }
  EXPECT_EQ(solar_longitude_deg(-181), -1.0);  // a difference more than one turn out stays out
}

}  // namespace
}  // namespace met
