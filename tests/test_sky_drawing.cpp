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

TEST(SkyFrame, ProjectsCentreCornersAndNamedDirections) {
  // 880 pixels for 360 deg: 22/9 pixel per degree on both axes.
  const sky_frame f{52, 30, 880, 270};
  EXPECT_DOUBLE_EQ(f.height(), 440);
  struct row {
    const char* what;
    double lon, lat, x, y;
  };
  for (const row& r : std::vector<row>{
           {"apex at the centre", 270, 0, 492, 250},
           {"helion a quarter turn left of the centre", 0, 0, 272, 250},
           {"antihelion a quarter turn right", 180, 0, 712, 250},
           {"half a turn from the centre on the right edge", 90, 0, 932, 250},
           {"north pole of the map on the top edge", 270, 90, 492, 30},
           {"south pole on the bottom edge", 270, -90, 492, 470},
           {"30 deg east and 45 deg north", 300, 45, 492 - 30 * 22.0 / 9, 250 - 45 * 22.0 / 9},
       }) {
    SCOPED_TRACE(r.what);
    const pixel p = f.project_absolute({r.lon, r.lat});
    EXPECT_NEAR(p.x, r.x, 1e-9);
    EXPECT_NEAR(p.y, r.y, 1e-9);
  }
  // The left edge is relative longitude +180, reachable only through project().
  EXPECT_DOUBLE_EQ(f.project(180, 90).x, 52);
  EXPECT_DOUBLE_EQ(f.project(-180, -90).x, 932);
}

TEST(RelativeLongitude, HalfATurnGoesToTheRightEdge) {
  EXPECT_DOUBLE_EQ(relative_longitude(90, 270), -180);
  EXPECT_DOUBLE_EQ(relative_longitude(0, 180), -180);
  EXPECT_DOUBLE_EQ(relative_longitude(359, 180), 179);
  EXPECT_DOUBLE_EQ(relative_longitude(181, 180), 1);
  EXPECT_DOUBLE_EQ(relative_longitude(270, 270), 0);
}

TEST(MapPath, JoinsTheShortWayAndCutsAtTheEdge) {
  // Within the map: one segment.
  auto p = map_path({260, -5}, {280, 5}, 270);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_DOUBLE_EQ(p[0][0].lon_deg, -10);
  EXPECT_DOUBLE_EQ(p[0][1].lon_deg, 10);

  // Across the right edge (relative -180): two segments meeting the edges at the same latitude.
  p = map_path({95, 10}, {85, 20}, 270);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0][0].lon_deg, -175);
  EXPECT_DOUBLE_EQ(p[0][1].lon_deg, -180);
  EXPECT_DOUBLE_EQ(p[0][1].lat_deg, 15);
  EXPECT_DOUBLE_EQ(p[1][0].lon_deg, 180);
  EXPECT_DOUBLE_EQ(p[1][0].lat_deg, 15);
  EXPECT_DOUBLE_EQ(p[1][1].lon_deg, 175);
  EXPECT_DOUBLE_EQ(p[1][1].lat_deg, 20);

  // Across the left edge the other way round.
  p = map_path({355, 0}, {5, 0}, 180);  // RA 355 to 5 on a map centred on 180
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0][1].lon_deg, 180);
  EXPECT_DOUBLE_EQ(p[1][0].lon_deg, -180);
  EXPECT_DOUBLE_EQ(p[1][1].lon_deg, -175);

  // Across 0/360 in the middle of the map: one segment the short way (20 deg, not 340).
  p = map_path({350, 0}, {10, 0}, 0);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_DOUBLE_EQ(p[0][0].lon_deg, -10);
  EXPECT_DOUBLE_EQ(p[0][1].lon_deg, 10);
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

TEST(FixedScale, TicksEveryStepFromTheLowEnd) {
  const axis_scale a = fixed_scale(0, 360, 60);
  EXPECT_EQ(a.ticks, (std::vector<double>{0, 60, 120, 180, 240, 300, 360}));
  EXPECT_EQ(a.decimals, 0);
  EXPECT_EQ(fixed_scale(0, 1, 0.25).decimals, 2);
}

TEST(Coord, OneDecimalWithoutNegativeZero) {
  EXPECT_EQ(coord(12.25), "12.2");  // the binary value of 12.25 is a tie: to even
  EXPECT_EQ(coord(-3), "-3.0");
  EXPECT_EQ(coord(-0.04), "0.0");
  EXPECT_EQ(coord(-0.0), "0.0");
}

}  // namespace
}  // namespace met::report
