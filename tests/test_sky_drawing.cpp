// The coordinates the sky maps are drawn from (equatorial to ecliptic, Sun-centred
// longitude, the ecliptic), the angle between two radiants and angle differences the short
// way round, and the axes of the histograms, against values known exactly.

#include <gtest/gtest.h>

#include <algorithm>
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

// The great-circle angle against cases known exactly and, from a micro-degree to 10 deg,
// against the haversine formula, which keeps its precision for radiants close together.
TEST(AngularSeparation, KnownAnglesAndCloseRadiants) {
  struct row {
    const char* what;
    double lon1, lat1, lon2, lat2, expected, tolerance;
  };
  for (const row& r : std::vector<row>{
           {"same point", 120, 30, 120, 30, 0, 1e-12},
           {"along the equator across 0/360", 359, 0, 1, 0, 2, 1e-12},
           {"along a meridian", 45, -10, 45, 25, 35, 1e-12},
           {"pole to equator", 10, 90, 200, 0, 90, 1e-12},
           {"antipodes", 30, 20, 210, -20, 180, 1e-12},
           {"near the pole RA differs by 180, the points by 2 deg", 0, 89, 180, 89, 2, 1e-12},
           {"at DEC 80 an RA difference of 55 deg is 9.2 deg on the sky", 0, 80, 55, 80, 9.19803, 1e-5},
       }) {
    SCOPED_TRACE(r.what);
    EXPECT_NEAR(angular_separation_deg(r.lon1, r.lat1, r.lon2, r.lat2), r.expected, r.tolerance);
  }
  const double rad = 3.141592653589793 / 180;
  double worst = 0;
  for (double d = 1e-6; d < 10; d *= 3.7) {
    const double lat1 = 41.5, lon1 = 112.9, lat2 = lat1 + d * 0.6, lon2 = lon1 + d;
    const double h = 2 * std::asin(std::sqrt(std::pow(std::sin((lat2 - lat1) * rad / 2), 2) +
                                             std::cos(lat1 * rad) * std::cos(lat2 * rad) *
                                                 std::pow(std::sin((lon2 - lon1) * rad / 2), 2))) / rad;
    worst = std::max(worst, std::abs(angular_separation_deg(lon1, lat1, lon2, lat2) - h));
  }
  EXPECT_LT(worst, 1e-12);
  RecordProperty("largest_error_deg", std::to_string(worst));
  EXPECT_TRUE(std::isnan(angular_separation_deg(NAN, 0, 0, 0)));
}

TEST(ReducedDifference, TheShortWayRoundIntoMinus180To180) {
  struct row {
    double diff, expected;
  };
  for (const row& r : std::vector<row>{{-358.128, 1.872},
                                       {358.5, -1.5},
                                       {10, 10},
                                       {-10, -10},
                                       {180, -180},
                                       {-180, -180},
                                       {179.5, 179.5},
                                       {540, -180},
                                       {-719, 1},
                                       {0, 0}}) {
    SCOPED_TRACE(r.diff);
    EXPECT_NEAR(reduced_difference_deg(r.diff), r.expected, 1e-9);
  }
  EXPECT_TRUE(std::isnan(reduced_difference_deg(NAN)));
}

TEST(EclipticInEquatorial, EquinoxesSolsticesAndRange) {
  const std::vector<sky_curve_point> e = ecliptic_in_equatorial(2.0);
  ASSERT_EQ(e.size(), 181u);
  EXPECT_NEAR(e[0].lon_deg, 0, 1e-12);
  EXPECT_NEAR(e[0].lat_deg, 0, 1e-12);
  EXPECT_NEAR(e[45].lon_deg, 90, 1e-9);  // summer solstice point
  EXPECT_NEAR(e[45].lat_deg, EPS_DEG, 1e-9);
  EXPECT_NEAR(e[90].lon_deg, 180, 1e-9);
  EXPECT_NEAR(e[135].lat_deg, -EPS_DEG, 1e-9);
  for (const sky_curve_point& p : e) {
    EXPECT_GE(p.lon_deg, 0.0);
    EXPECT_LT(p.lon_deg, 360.0);
    // Each point lies on the ecliptic: ecliptic latitude zero.
    EXPECT_NEAR(ecliptic_from_equatorial(p.lon_deg, p.lat_deg).lat_deg, 0, 1e-9);
  }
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
