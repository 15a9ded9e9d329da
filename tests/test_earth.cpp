// The Earth's state from the drifting ellipse: the exact values at J2000.0, the geometry half
// a year later and before the epoch, the bounds that any ellipse obeys, the reduction of the
// longitudes, and the velocity against the motion of the position.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/constants.hpp"
#include "common/earth.hpp"

namespace {

using met::earth_elements;
using met::earth_mean_elements;
using met::earth_state;
using met::earthrv;

constexpr double A = 1.00000101778;  // semi-major axis of the model, au

double norm(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

TEST(Earthrv, AtJ2000TheOrbitLiesInTheEcliptic) {
  const earth_state s = earthrv(0.0);
  const earth_mean_elements m = earth_elements(0.0);
  EXPECT_EQ(s.z, 0.0);
  EXPECT_EQ(s.vz, 0.0);
  EXPECT_EQ(m.a, A);
  // Eccentricity sqrt(H0^2 + K0^2) and longitude of perihelion, the angle of (K0, H0) in the
  // second quadrant, with H0 = 0.01628447663 and K0 = -0.0037408165: the literals were
  // computed to 25 digits in decimal arithmetic. Both agree to one unit in the last place.
  EXPECT_NEAR(m.e, 0.01670861715402230427500761, 3.5e-18);
  EXPECT_EQ(m.mean_longitude, 1.75347031435);
  EXPECT_NEAR(m.perihelion_longitude, 1.796595647348273535499540, 2.3e-16);
  EXPECT_EQ(m.node, met::HALF_PI);  // node undefined, harmless at i = 0
  EXPECT_EQ(m.incl, 0.0);
  // Early January: the Earth near perihelion, about 100 deg of heliocentric longitude.
  const double lon = std::atan2(s.y, s.x) / met::RAD;
  EXPECT_NEAR(lon, 100.4, 0.2);
  EXPECT_NEAR(norm(s.x, s.y, s.z), 0.9833, 1e-4);
}

TEST(Earthrv, HalfAYearLaterTheEarthIsOppositeAndOffThePlane) {
  const earth_state s0 = earthrv(0.0);
  const earth_state s1 = earthrv(182.625 / met::CENTURY);
  // Opposite within the eccentricity of the orbit (the Earth moves faster near perihelion).
  EXPECT_LT(norm(s1.x + s0.x, s1.y + s0.y, s1.z + s0.z), 0.05);
  EXPECT_NE(s1.z, 0.0);
  EXPECT_LT(std::abs(s1.z), 2e-6);  // i grows by about 2.3e-4 rad per century
  EXPECT_NEAR(norm(s1.x, s1.y, s1.z), 1.0167, 1e-4);  // early July: aphelion
}

TEST(Earthrv, BeforeJ2000TheNodeIsInTheFourthQuadrant) {
  const earth_mean_elements m = earth_elements(-0.1);
  EXPECT_GE(m.mean_longitude, 0.0);
  EXPECT_LT(m.mean_longitude, met::TWO_PI);
  EXPECT_GT(m.node, 1.5 * met::PI);
  EXPECT_LT(m.node, met::TWO_PI);
  EXPECT_GT(m.incl, 0.0);
}

// The true longitude is the direction of the position (to the tiny inclination), distance
// and speed stay within the perihelion and aphelion values, and the longitudes stay in
// [0, 2 pi), over ten centuries either side of J2000.0.
TEST(Earthrv, StateStaysOnTheInstantaneousEllipse) {
  const double k = met::K_GAUSS;
  for (int j = -1000; j <= 1000; ++j) {
    const double t = j * 0.0101;
    SCOPED_TRACE(testing::Message() << "T = " << t);
    const earth_state s = earthrv(t);
    const earth_mean_elements m = earth_elements(t);
    const double e = m.e;
    const double r = norm(s.x, s.y, s.z);
    const double v = norm(s.vx, s.vy, s.vz);
    const double slack = 1 + 1e-15;
    EXPECT_GE(r * slack, A * (1 - e));
    EXPECT_LE(r, A * (1 + e) * slack);
    EXPECT_GE(v * slack, k * std::sqrt((1 - e) / (A * (1 + e))));
    EXPECT_LE(v, k * std::sqrt((1 + e) / (A * (1 - e))) * slack);
    for (double angle : {m.mean_longitude, m.perihelion_longitude, m.node, m.true_anomaly}) {
      EXPECT_GE(angle, 0.0);
      EXPECT_LT(angle, met::TWO_PI);
    }
    const double true_lon =
        std::remainder(m.perihelion_longitude + m.true_anomaly - std::atan2(s.y, s.x), met::TWO_PI);
    EXPECT_LT(std::abs(true_lon), 1e-5);
    // Angular momentum along the pole of the inclined plane, in the direction of motion.
    EXPECT_GT(s.x * s.vy - s.y * s.vx, 0.0);
  }
}

// The velocity is that of the instantaneous ellipse; the secular drift of the elements
// adds only a few 1e-8 au/day to the true rate of change of the position.
TEST(Earthrv, VelocityMatchesTheMotionOfThePosition) {
  const double h = 0.01;  // days
  for (const double t : {-0.7, -0.1, 0.0, 0.0423, 0.3, 1.5}) {
    SCOPED_TRACE(testing::Message() << "T = " << t);
    const earth_state s = earthrv(t);
    const earth_state before = earthrv(t - h / met::CENTURY);
    const earth_state after = earthrv(t + h / met::CENTURY);
    EXPECT_NEAR((after.x - before.x) / (2 * h), s.vx, 1e-7);
    EXPECT_NEAR((after.y - before.y) / (2 * h), s.vy, 1e-7);
    EXPECT_NEAR((after.z - before.z) / (2 * h), s.vz, 1e-7);
  }
}

TEST(Earthrv, MeanLongitudeOfExactlyTwoPiIsStoredAsZero) {
  // Find the time at which the mean-longitude polynomial itself comes out as exactly 2 pi.
  const double L1 = 628.307584918, L2 = -9.9189e-8, L3 = 7.3e-13;
  auto poly = [&](double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    return met::L0 + L1 * t + L2 * t2 + L3 * t3;
  };
  double t = (met::TWO_PI - met::L0) / L1;
  int steps = 0;
  while (poly(t) != met::TWO_PI && steps < 100000) {
    t = std::nextafter(t, poly(t) < met::TWO_PI ? 1.0 : -1.0);
    ++steps;
  }
  ASSERT_EQ(poly(t), met::TWO_PI);
  EXPECT_EQ(earth_elements(t).mean_longitude, 0.0);
  EXPECT_GT(earth_elements(std::nextafter(t, -1.0)).mean_longitude, 6.28);
}

TEST(Earthrv, EveryTimeGivesAnAnswer) {
  // Far times end quickly, and a time that is not a number gives no number.
  const earth_mean_elements far = earth_elements(1e12);
  EXPECT_GE(far.mean_longitude, 0.0);
  EXPECT_LT(far.mean_longitude, met::TWO_PI);
  for (const double t : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_TRUE(std::isnan(earth_elements(t).mean_longitude));
    EXPECT_TRUE(std::isnan(earthrv(t).x));
  }
}

}  // namespace
