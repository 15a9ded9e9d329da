// The coordinates of the sky maps (equatorial to ecliptic, Sun-centred longitude, the map
// projection, paths cut at the map's edge) and the axes of the charts, against values
// known exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/sky.hpp"
#include "report/svg.hpp"

namespace met::report {
namespace {

constexpr double EPS_DEG = 23.439291;
constexpr double TOL_DEG = 1e-9;

TEST(EclipticFromEquatorial, PointsKnownExactly) {
  struct row {
    const char* what;
    double ra, dec, lon, lat;
  };
  const std::vector<row> rows = {
      {"vernal equinox", 0, 0, 0, 0},
      {"autumnal equinox", 180, 0, 180, 0},
      {"summer solstice point", 90, EPS_DEG, 90, 0},
      {"winter solstice point", 270, -EPS_DEG, 270, 0},
      {"equator at RA 90 lies eps below the ecliptic", 90, 0, 90, -EPS_DEG},
      {"equator at RA 270 lies eps above the ecliptic", 270, 0, 270, EPS_DEG},
      {"north celestial pole", 0, 90, 90, 90 - EPS_DEG},
      {"south celestial pole", 123, -90, 270, -(90 - EPS_DEG)},
      {"north ecliptic pole (latitude only)", 270, 90 - EPS_DEG, -1, 90},
  };
  double worst = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const ecliptic_direction e = ecliptic_from_equatorial(r.ra, r.dec);
    EXPECT_NEAR(e.lat_deg, r.lat, TOL_DEG);
    worst = std::max(worst, std::abs(e.lat_deg - r.lat));
    if (r.lon >= 0) {
      EXPECT_NEAR(e.lon_deg, r.lon, TOL_DEG);
      worst = std::max(worst, std::abs(e.lon_deg - r.lon));
    }
    EXPECT_GE(e.lon_deg, 0.0);
    EXPECT_LT(e.lon_deg, 360.0);
  }
  RecordProperty("largest_error_deg", std::to_string(worst));
}

// The spherical-trigonometry form of the same transformation, written independently:
// sin(beta) = sin(dec) cos(eps) - cos(dec) sin(eps) sin(ra),
// tan(lambda) = (sin(ra) cos(eps) + tan(dec) sin(eps)) / cos(ra).
TEST(EclipticFromEquatorial, AgreesWithTheSphericalTriangleFormulaOverTheSky) {
  const double r = 3.141592653589793 / 180;
  const double eps = EPS_DEG * r;
  double worst = 0;
  for (double ra = 0; ra < 360; ra += 7.5) {
    for (double dec = -85; dec <= 85; dec += 5) {
      const double beta = std::asin(std::sin(dec * r) * std::cos(eps) - std::cos(dec * r) * std::sin(eps) * std::sin(ra * r)) / r;
      double lambda = std::atan2(std::sin(ra * r) * std::cos(eps) + std::tan(dec * r) * std::sin(eps), std::cos(ra * r)) / r;
      if (lambda < 0) lambda += 360;
      const ecliptic_direction e = ecliptic_from_equatorial(ra, dec);
      double dlon = std::abs(e.lon_deg - lambda);
      dlon = std::min(dlon, 360 - dlon);
      worst = std::max({worst, dlon, std::abs(e.lat_deg - beta)});
    }
  }
  EXPECT_LT(worst, 1e-9);
  RecordProperty("largest_error_deg", std::to_string(worst));
}

TEST(SunCentredLongitude, DifferenceBroughtIntoOneTurn) {
  struct row {
    double lon, sun, expected;
  };
  for (const row& r : std::vector<row>{{10, 350, 20},
                                       {350, 10, 340},
                                       {100, 100, 0},
                                       {0, 90, 270},     // radiant 90 deg behind the Sun: the apex
                                       {270, 90, 180},   // opposite the Sun: the antihelion
                                       {720.5, 0, 0.5},  // more than one turn away
                                       {-0.25, 0, 359.75}}) {
    SCOPED_TRACE(std::to_string(r.lon) + " - " + std::to_string(r.sun));
    const double v = sun_centred_longitude(r.lon, r.sun);
    EXPECT_NEAR(v, r.expected, 1e-12);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 360.0);
  }
  // A remainder just below zero must not come out as 360.
  EXPECT_LT(sun_centred_longitude(-1e-17, 0), 360.0);
}

TEST(NiceScale, StepsOfOneTwoOrFiveCoverTheInterval) {
  struct row {
    double lo, hi;
    int count;
    double a_lo, a_hi, step;
    int decimals;
  };
  for (const row& r : std::vector<row>{{-0.7, 2.3, 6, -1, 2.5, 0.5, 1},
                                       {0, 360, 6, 0, 400, 100, 0},
                                       {0, 1.474, 6, 0, 1.5, 0.5, 1},
                                       {-3.2, 3.2, 8, -4, 4, 1, 0},
                                       {0, 0.0031, 5, 0, 0.004, 0.001, 3},
                                       {0, 17, 5, 0, 20, 5, 0}}) {
    SCOPED_TRACE(std::to_string(r.lo) + ".." + std::to_string(r.hi));
    const axis_scale a = nice_scale(r.lo, r.hi, r.count);
    EXPECT_NEAR(a.lo, r.a_lo, 1e-12);
    EXPECT_NEAR(a.hi, r.a_hi, 1e-12);
    EXPECT_EQ(a.decimals, r.decimals);
    ASSERT_GE(a.ticks.size(), 2u);
    EXPECT_NEAR(a.ticks[1] - a.ticks[0], r.step, 1e-12);
    EXPECT_NEAR(a.ticks.front(), a.lo, 1e-12);
    EXPECT_NEAR(a.ticks.back(), a.hi, 1e-12);
  }
  // Degenerate and non-finite intervals still give a usable axis.
  for (const auto& [lo, hi] : std::vector<std::pair<double, double>>{{5, 5}, {0, 0}, {NAN, 1}, {2, -2}}) {
    const axis_scale a = nice_scale(lo, hi, 5);
    EXPECT_LT(a.lo, a.hi);
    EXPECT_GE(a.ticks.size(), 2u);
  }
}

TEST(Coord, OneDecimalWithoutNegativeZero) {
  EXPECT_EQ(coord(12.25), "12.2");  // the binary value of 12.25 is a tie: to even
  EXPECT_EQ(coord(-3), "-3.0");
  EXPECT_EQ(coord(-0.04), "0.0");
  EXPECT_EQ(coord(-0.0), "0.0");
}

}  // namespace
}  // namespace met::report
