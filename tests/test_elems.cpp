// Orbital elements from a heliocentric state: round trips of states built from known orbits
// of every kind, the exact special cases (circular, parabolic, a latus-rectum point, orbits in
// the ecliptic), degenerate states that give NaN quietly, and the two consistency stops.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/constants.hpp"
#include "common/run_stop.hpp"
#include "geometry/elems.hpp"

namespace {

using met::elems;
using met::orbit_elements;
namespace el = met::el;

constexpr double K = met::K_GAUSS;

struct state {
  double x, y, z, vx, vy, vz;
};

orbit_elements elems_of(const state& s) { return elems(s.x, s.y, s.z, s.vx, s.vy, s.vz); }

// Heliocentric state of a body on a conic (q au, e, arg, node, incl and true anomaly v in
// degrees), from the perifocal frame rotated into the ecliptic.
state state_of(double q, double e, double arg, double node, double incl, double v) {
  const double mu = K * K;
  const double w = arg * met::RAD, o = node * met::RAD, i = incl * met::RAD, nu = v * met::RAD;
  const double p = q * (1 + e);
  const double r = p / (1 + e * std::cos(nu));
  const double px = std::cos(o) * std::cos(w) - std::sin(o) * std::sin(w) * std::cos(i);
  const double py = std::sin(o) * std::cos(w) + std::cos(o) * std::sin(w) * std::cos(i);
  const double pz = std::sin(w) * std::sin(i);
  const double qx = -std::cos(o) * std::sin(w) - std::sin(o) * std::cos(w) * std::cos(i);
  const double qy = -std::sin(o) * std::sin(w) + std::cos(o) * std::cos(w) * std::cos(i);
  const double qz = std::cos(w) * std::sin(i);
  const double a = r * std::cos(nu), b = r * std::sin(nu);
  const double s = std::sqrt(mu / p);
  const double c = -s * std::sin(nu), d = s * (e + std::cos(nu));
  return {a * px + b * qx, a * py + b * qy, a * pz + b * qz, c * px + d * qx, c * py + d * qy, c * pz + d * qz};
}

struct round_trip_case {
  const char* kind;
  double q, e, arg, node, incl, v;
  double angle_tol;  // degrees
};

TEST(Elems, StatesOfKnownOrbitsGiveTheirElementsBack) {
  const round_trip_case cases[] = {
      {"ellipse at an end of the latus rectum, outgoing", 0.5, 0.5, 60, 40, 10, 90, 1e-11},
      {"retrograde ellipse, incoming", 0.9, 0.7, 250, 300, 150, 300, 1e-11},
      {"hyperbola (1/a < 0, q > 0)", 0.3, 1.2, 30, 200, 80, 20, 1e-11},
      {"near-parabolic retrograde ellipse past aphelion", 0.8, 0.95, 170, 10, 170, 200, 1e-11},
      // Node and argument of latitude at right angles, where their cosines are near zero.
      {"ellipse with node and latitude at right angles", 0.6, 0.3, 280, 90, 60, 170, 1e-11},
      // A degree before perihelion the anomaly from its cosine (through 1 - cos^2) keeps
      // fewer digits.
      {"ellipse near perihelion, incoming", 1.0, 0.2, 359, 359, 45, 359, 1e-10},
  };
  for (const round_trip_case& c : cases) {
    SCOPED_TRACE(c.kind);
    const orbit_elements eb = elems_of(state_of(c.q, c.e, c.arg, c.node, c.incl, c.v));
    EXPECT_NEAR(eb[el::q], c.q, 1e-13);
    EXPECT_NEAR(eb[el::e], c.e, 1e-13);
    EXPECT_NEAR(eb[el::arg], c.arg, c.angle_tol);
    EXPECT_NEAR(eb[el::node], c.node, c.angle_tol);
    EXPECT_NEAR(eb[el::incl], c.incl, c.angle_tol);
  }
}

// At perihelion and aphelion the computed cosine of the true anomaly can fall just beyond
// +-1; it is pulled back to +-0.999999999, not to +-1, which moves the anomaly 4.47e-5 rad
// off 0 or 180 deg. Both states lie on the x axis at their node, so arg = 360 - v.
TEST(Elems, CosineJustBeyondOneIsClampedInside) {
  const double defect = std::atan(std::sqrt(1 - 0.999999999 * 0.999999999) / 0.999999999) / met::RAD;
  struct clamp_case {
    const char* kind;
    double r, speed, arg;
  };
  const clamp_case cases[] = {
      {"perihelion", 0.5, 0.025, 360 - defect},
      {"aphelion", 1.1, 0.01, 180 + defect},
  };
  for (const clamp_case& c : cases) {
    SCOPED_TRACE(c.kind);
    const orbit_elements eb = elems_of({c.r, 0, 0, 0, c.speed * std::cos(0.3), c.speed * std::sin(0.3)});
    EXPECT_NEAR(eb[el::arg], c.arg, 1e-9);
    EXPECT_NEAR(eb[el::node], 0, 1e-12);
  }
}

struct exact_case {
  const char* kind;
  state s;
  orbit_elements expected;  // NaN: expected NaN; ANY: not checked
};

constexpr double ANY = HUGE_VAL;

TEST(Elems, SpecialOrbitsTakeTheirFixedValues) {
  const double nan = std::nan("");
  const double c30 = std::cos(30 * met::RAD), s30 = std::sin(30 * met::RAD);
  const exact_case cases[] = {
      // e = 0 exactly: no perihelion, so arg = 0; cos i = 1 exactly; an orbit in the
      // ecliptic has no node.
      {"circular in the ecliptic", {1, 0, 0, 0, K, 0}, {1, 0, 0, nan, 0}},
      // cos i = -1 exactly gives 180, not the -0 of atan(-0).
      {"retrograde circular in the ecliptic", {1, 0, 0, 0, -K, 0}, {1, 0, 0, nan, 180}},
      {"tilted circular", {1, 0, 0, 0, K * c30, K * s30}, {1, 0, 0, 0, 29.999999999999996}},
      // Parabolic speed at 1 au, 45 deg from the radius: 1/a is zero to rounding, so e = 1
      // exactly and q = r sin^2 = 1/2; the body is at an end of the latus rectum (cos v = 0),
      // at v = 270 deg while approaching the Sun and 90 deg while receding; the node lies here.
      {"parabola at the latus rectum, approaching", {1, 0, 0, -K, K * c30, K * s30},
       {0.49999999999999989, 1, 90, 0, 29.999999999999996}},
      {"parabola at the latus rectum, receding", {1, 0, 0, K, K * c30, K * s30},
       {0.49999999999999989, 1, 270, 0, 29.999999999999996}},
      // Degenerate states pass both checks and give NaN where the elements are undefined: an
      // eccentric orbit in the ecliptic loses its perihelion with its node.
      {"radial motion, no angular momentum", {1, 0, 0, 0.01, 0, 0}, {0, 1, nan, nan, nan}},
      {"body at the Sun", {0, 0, 0, 0.01, 0.02, 0}, {nan, nan, nan, nan, nan}},
      {"elliptic orbit in the ecliptic", {1, 0, 0, 0.001, 0.9 * K, 0}, {ANY, ANY, nan, nan, 0}},
  };
  for (const exact_case& c : cases) {
    SCOPED_TRACE(c.kind);
    orbit_elements eb{};
    ASSERT_NO_THROW(eb = elems_of(c.s));
    for (std::size_t n = 0; n < 5; ++n) {
      SCOPED_TRACE(testing::Message() << "element " << n);
      if (c.expected[n] == ANY) continue;
      if (std::isnan(c.expected[n])) {
        EXPECT_TRUE(std::isnan(eb[n])) << eb[n];
      } else {
        EXPECT_EQ(eb[n], c.expected[n]);
      }
    }
  }
}

TEST(Elems, ImpossibleStatesStopWithTheirMessage) {
  struct stop_case {
    const char* kind;
    state s;
    std::string line;
  };
  // Near-parabolic at perihelion with 1/a just above the parabola threshold: a is 3e11 au, so
  // q = (1 - e) a carries the rounding of e magnified a hundred billion times and the cosine
  // of the true anomaly comes out well beyond 1.
  const double r = 0.1;
  const double speed = std::sqrt(K * K * (2 / r - 3e-12));
  // A state so small that the squared angular momentum underflows to zero while its
  // z component does not: the cosine of the inclination becomes infinite.
  const stop_case cases[] = {
      {"true anomaly", {r, 0, 0, 0, speed, 0}, " ERROR IN ELEMS; CF0"},
      {"inclination", {1e-81, 0, 0, 0, 1.5e-81, 0}, "  ERROR IN SUBROUTINE ELEMS (CALCULATION OF \"CI\")"},
  };
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.kind);
    try {
      elems_of(c.s);
      ADD_FAILURE() << "no stop";
    } catch (const met::consistency_stop& stop) {
      EXPECT_EQ(stop.lines(), std::vector<std::string>{c.line});
    }
  }
}

}  // namespace
