// P-method: an orbit that passes through the Earth is rebuilt unchanged from its closest
// approach; the speed given to the meteoroid in each regime; the skipped approaches and the
// positions they leave untouched; the two checks on the flight-path angle.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "common/run_stop.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "tests/method_test_support.hpp"

namespace {

using namespace met;
using namespace met::test_support;

constexpr double kJd = 2451545.0;  // J2000.0: the Earth lies exactly in the ecliptic (z = 0)
constexpr double kK = 0.01720209895;
constexpr double kKmsPerAuDay = 149597870.0 / 86400.0;

// A closest approach at kJd as approach() gives it: none beyond APPROACH_LIMIT_AU.
std::optional<approach_point> approach_at(double dist, double anomaly_deg) {
  if (dist > APPROACH_LIMIT_AU) return std::nullopt;
  return approach_point{kJd, dist, anomaly_deg};
}
const std::optional<approach_point> kNone = std::nullopt;

void pmeth(const std::optional<approach_point>& app1, const std::optional<approach_point>& app2,
           const orbit_elements& eb, method_outputs& out) {
  lay_over(met::pmeth({app1, app2}, eb), out);
}

double solar_longitude(const earth_view& ev) {
  double ls = ev.lon_deg - 180;
  if (ls < 0) ls += 360;
  return ls;
}

// An orbit whose ascending node lies exactly at the Earth's position at kJd, reached at true
// anomaly nu_deg: the closest approach is the Earth itself, and the method must rebuild
// this very orbit and its radiant.
struct through_earth_case {
  const char* name;
  int solution;  // which approach record carries it
  double nu_deg, e, incl;
  bool clamped;  // the new anomaly is exactly nu_deg: the radiant is that of the new orbit there, to the bit
};

const through_earth_case kThroughEarth[] = {
    {"leaving perihelion", 1, 60, 0.6, 40, false},
    {"approaching perihelion: new anomaly mirrored", 2, 300, 0.6, 40, false},
    // The flight-path angle is exactly 90 deg: the meteoroid is not taken as approaching the
    // Sun, so the anomaly stays 0 and does not become 360.
    {"at perihelion: new anomaly clamped to 0", 1, 0, 0.6, 40, true},
    {"at aphelion: new anomaly clamped to 180", 1, 180, 0.5, 40, true},
    {"hyperbola", 2, 330, 1.5, 40, false},
    {"parabola", 1, 90, 1.0, 40, false},
    {"retrograde", 1, 45, 0.8, 150, false},
    // The new plane's normal points exactly to the south ecliptic pole (cosine -1): the
    // inclination is 180 deg, not -0 deg, and the D-criterion near 0, not near 2.
    {"retrograde in the ecliptic", 1, 45, 0.8, 180, false},
    {"retrograde in the ecliptic, before perihelion", 2, 300, 0.6, 180, false},
    // The argument of latitude then comes from the Earth's height above the ecliptic.
    {"polar", 2, 250, 0.7, 90, false},
};

TEST(PMethod, OrbitThroughTheEarthIsRebuilt) {
  const earth_view ev = view_at(kJd);
  for (const through_earth_case& c : kThroughEarth) {
    SCOPED_TRACE(c.name);
    const double q = ev.r * (1 + c.e * std::cos(c.nu_deg * RAD)) / (1 + c.e);
    const orbit_elements eb{{q, c.e, std::fmod(360 - c.nu_deg, 360.0), ev.lon_deg, c.incl}};
    const std::optional<approach_point> app = approach_at(0.0, c.nu_deg);

    method_outputs out = prefilled();
    if (c.solution == 1) {
      pmeth(app, kNone, eb, out);
    } else {
      pmeth(kNone, app, eb, out);
    }
    const radiant_result& res = c.solution == 1 ? out.res1 : out.res2;
    const orbit_elements& eb_new = c.solution == 1 ? out.eb1 : out.eb2;
    const double d = c.solution == 1 ? out.d1 : out.d2;

    EXPECT_NEAR(eb_new[el::q], q, 1e-10);
    EXPECT_NEAR(eb_new[el::e], c.e, 1e-8);
    EXPECT_LT(separation_deg(eb_new[el::arg], eb[el::arg]), 1e-6);
    EXPECT_LT(separation_deg(eb_new[el::node], eb[el::node]), 1e-6);
    EXPECT_NEAR(eb_new[el::incl], c.incl, 1e-6);
    EXPECT_LT(d, 1e-6);
    EXPECT_EQ(d, dcrit(eb, eb_new));

    EXPECT_NEAR(res[radiant_field::ls], solar_longitude(ev), 1e-9);
    EXPECT_EQ(res[radiant_field::jd], kJd);
    radiant_result expected{};
    radiant(eb, c.nu_deg, ev.vx, ev.vy_eq, ev.vz_eq, expected);
    EXPECT_NEAR(res[radiant_field::ra], expected[radiant_field::ra], 1e-6);
    EXPECT_NEAR(res[radiant_field::dec], expected[radiant_field::dec], 1e-6);
    EXPECT_NEAR(res[radiant_field::vg], expected[radiant_field::vg], 1e-6);
    EXPECT_NEAR(res[radiant_field::vh], expected[radiant_field::vh], 1e-6);
    if (c.clamped) {
      radiant_result exact{};
      radiant(eb_new, c.nu_deg, ev.vx, ev.vy_eq, ev.vz_eq, exact);
      for (std::size_t k = radiant_field::ra; k <= radiant_field::vh; ++k) EXPECT_EQ(res[k], exact[k]) << "position " << k;
    }
  }
}

// The meteoroid gets the catalogue orbit's speed at the Earth's distance R, taken at
// perihelion when R < q and at aphelion when R lies beyond the aphelion of an ellipse; the
// new orbit passes through the Earth with that speed, which the radiant reports as Vh.
struct speed_case {
  const char* name;
  double q, e;
  double v2;  // expected square of the speed in units of k^2, as a function of R
};

TEST(PMethod, SpeedAtTheEarthsDistance) {
  const earth_view ev = view_at(kJd);
  const double r = ev.r;
  const speed_case cases[] = {
      {"Earth inside perihelion: perihelion speed", 1.2, 0.3, 1.3 / 1.2},
      {"Earth beyond aphelion: aphelion speed", 0.3, 0.5, 2 / 0.9 - 0.5 / 0.3},
      {"Earth between perihelion and aphelion", 0.5, 0.6, 2 / r - 0.4 / 0.5},
      {"hyperbola: no aphelion", 0.5, 1.2, 2 / r + 0.2 / 0.5},
  };
  for (const speed_case& c : cases) {
    SCOPED_TRACE(c.name);
    const orbit_elements eb{{c.q, c.e, 100.0, 50.0, 40.0}};
    method_outputs out = prefilled();
    pmeth(approach_at(0.05, 30.0), approach_at(0.05, 250.0), eb, out);
    const double vh = kK * std::sqrt(c.v2) * kKmsPerAuDay;
    EXPECT_NEAR(out.res1[radiant_field::vh], vh, 1e-9 * vh);
    EXPECT_NEAR(out.res2[radiant_field::vh], vh, 1e-9 * vh);
    if (c.e < 1 && c.q < r && r < c.q * (1 + c.e) / (1 - c.e)) {
      // Within the catalogue orbit's range of distances the size of the orbit is kept.
      EXPECT_NEAR((1 - out.eb1[el::e]) / out.eb1[el::q], (1 - c.e) / c.q, 1e-9);
    }
  }
}

struct skip_case {
  const char* name;
  double dist1, anomaly1, dist2, anomaly2;
  bool has1, has2;
};

const skip_case kSkips[] = {
    {"no approach within 100 au on either half", 1111.0, 30, 1111.0, 300, false, false},
    {"exactly 100 au accepted", 100.0, 30, 100.0, 300, true, true},
    {"just beyond 100 au", 100.000001, 30, 100.000001, 300, false, false},
    {"negative anomaly skips solution 1 only", 0.01, -0.5, 0.01, 300, false, true},
    {"anomaly beyond 360 skips solution 2 only", 0.01, 30, 0.01, 360.5, true, false},
    {"anomaly of exactly 360 accepted", 0.01, 30, 0.01, 360.0, true, true},
};

TEST(PMethod, SkippedApproachesLeaveRecordsUntouched) {
  const orbit_elements eb{{0.5, 0.6, 100.0, 50.0, 40.0}};
  for (const skip_case& c : kSkips) {
    SCOPED_TRACE(c.name);
    const method_outputs before = prefilled();
    method_outputs out = before;
    pmeth(approach_at(c.dist1, c.anomaly1), approach_at(c.dist2, c.anomaly2), eb, out);
    const struct {
      bool has;
      const radiant_result &res, &res_before;
      const orbit_elements &eb_new, &eb_before;
      double d;
    } sols[] = {{c.has1, out.res1, before.res1, out.eb1, before.eb1, out.d1},
                {c.has2, out.res2, before.res2, out.eb2, before.eb2, out.d2}};
    for (const auto& s : sols) {
      if (s.has) {
        EXPECT_LT(s.d, 99.999);
        EXPECT_EQ(s.res[radiant_field::jd], kJd);
        EXPECT_GT(s.eb_new[el::q], 0.0);
      } else {
        EXPECT_EQ(s.d, NO_SOLUTION);
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(s.res[k], s.res_before[k]) << "res position " << k;
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(s.eb_new[k], s.eb_before[k]) << "element " << k;
      }
    }
  }
}

// A closest point beyond the asymptotes of a hyperbola, and an eccentricity whose square
// overflows, end the run.
TEST(PMethod, FlightPathAngleChecksStopTheRun) {
  const struct {
    const char* name;
    double e, anomaly;
    const char* message;
  } cases[] = {
      {"beyond the asymptote", 1.5, 150.0, "  ERROR IN SUBROUTINE `PMETH` (ANGLE `HFI` > PI)."},
      {"no unit pair", 1e200, 30.0, "  ERROR IN SUBROUTINE `PMETH` ((SIN**2(HFI) + COS**2(VFI).NE.1)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const orbit_elements eb{{0.5, c.e, 100.0, 50.0, 40.0}};
    method_outputs out = prefilled();
    try {
      pmeth(approach_at(0.01, c.anomaly), approach_at(0.01, 300.0), eb, out);
      ADD_FAILURE() << "no consistency stop";
    } catch (const consistency_stop& stop) {
      EXPECT_EQ(stop.lines(), (std::vector<std::string>{"", c.message}));
    }
  }
}

}  // namespace
