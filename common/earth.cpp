#include "common/earth.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "common/angles.hpp"

namespace met {

namespace {

// Reduces a longitude in radians into [0, 2*pi) by adding or subtracting full turns one at
// a time. A non-finite value cannot be reduced and becomes NaN; a value beyond a million
// turns is first brought near the range with fmod, so that the loops always end (ordinary
// times never reach either case, so their bits are those of the plain loops).
double reduce_turns(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::abs(x) > 1e6 * TWO_PI) x = std::fmod(x, TWO_PI);
  while (x < 0) x = x + TWO_PI;
  while (x >= TWO_PI) x = x - TWO_PI;
  return x;
}

}  // namespace

// The series. The Earth's mean orbit is a Keplerian ellipse whose elements drift secularly.
// They are given in the non-singular set that stays defined for a circular orbit in the
// reference plane: the semi-major axis a (au, constant), the mean longitude
// L = L0 + L1 T + L2 T^2 + L3 T^3 (rad), the eccentricity vector k = e cos(varpi) and
// h = e sin(varpi) (K and H below) and the node vector q = sin(i/2) cos(node) and
// p = sin(i/2) sin(node) (Q and P below), each a cubic in T, Julian centuries from J2000.0,
// referred to the ecliptic and equinox of J2000.0. The node vector has no constant term:
// the reference plane is the Earth's orbital plane at J2000.0. L1 is the sidereal mean
// motion, 628.307584918 rad per Julian century (the N_E of constants.hpp per millennium).
// At T = 0 the coefficients give e = 0.0167086, varpi = 102.94 deg and L = 100.466 deg.
// Source: the mean elements of the Earth-Moon barycentre referred to the fixed ecliptic and
// equinox of J2000.0 in J. L. Simon, P. Bretagnon, J. Chapront, M. Chapront-Touze, G. Francou
// and J. Laskar (1994), "Numerical expressions for precession formulae and mean elements for
// the Moon and the planets", Astronomy and Astrophysics 282, 663-683, with their time
// argument in Julian centuries. The position is thus the barycentre's on its mean orbit,
// without periodic terms; the Earth's centre lies up to about 4,700 km (3e-5 au) from it.
// Every printed result depends on the coefficients to their last digit.
earth_mean_elements earth_elements(double t) {
  constexpr double a = 1.00000101778;
  constexpr double L1 = 628.307584918, L2 = -9.9189e-8, L3 = 7.3e-13;  // with L0 of constants.hpp
  constexpr double K0 = -0.0037408165, K1 = -8.2266699e-5, K2 = 2.748939e-7, K3 = 1.04217e-9;
  constexpr double H0 = 0.01628447663, H1 = -6.2030259e-5, H2 = -3.353888e-7, H3 = 7.1185e-10;
  constexpr double Q1 = -0.000113469002, Q2 = 1.237314e-7, Q3 = 1.2705e-9;
  constexpr double P1 = 1.0180391e-5, P2 = 4.701998e-7, P3 = -5.3829e-10;

  const double t2 = t * t;
  const double t3 = t2 * t;

  earth_mean_elements m{};
  m.a = a;

  // Mean longitude.
  const double L = reduce_turns(L0 + L1 * t + L2 * t2 + L3 * t3);
  m.mean_longitude = L;

  // Eccentricity vector (e cos varpi, e sin varpi) and longitude of perihelion.
  const double K = K0 + K1 * t + K2 * t2 + K3 * t3;
  const double H = H0 + H1 * t + H2 * t2 + H3 * t3;
  const double e = std::sqrt(H * H + K * K);
  m.e = e;
  const double varpi = quadrant_angle(H, K);
  m.perihelion_longitude = varpi;

  // Node vector (sin(i/2) cos Omega, sin(i/2) sin Omega); no constant term, so i = 0 at T = 0.
  const double QN = Q1 * t + Q2 * t2 + Q3 * t3;
  const double PN = P1 * t + P2 * t2 + P3 * t3;
  const double node = quadrant_angle(PN, QN);
  m.node = node;
  const double sh = std::sqrt(PN * PN + QN * QN);
  const double ch = 1 - sh * sh;
  const double incl = std::abs(ch) < 1e-12 ? PI : 2 * std::atan(sh / std::sqrt(ch));
  m.incl = incl;

  // True anomaly by the equation of the centre, three terms added one after the other.
  const double M = L - varpi;
  const double e2 = e * e;
  const double e3 = e2 * e;
  double nu = M + ((2 - e2 / 4) * e) * std::sin(M);
  nu = nu + ((5 * e2) / 4) * std::sin(2 * M);
  nu = nu + ((13 * e3) / 12) * std::sin(3 * M);
  m.true_anomaly = reduce_turns(nu);
  return m;
}

// The state from the mean elements: the position from the argument of latitude on the
// ellipse, the velocity from vis-viva and the angle between the direction of motion and the
// radius.
earth_state earthrv(double t) {
  const earth_mean_elements m = earth_elements(t);
  const double a = m.a;
  const double e = m.e;
  const double varpi = m.perihelion_longitude;
  const double node = m.node;
  const double incl = m.incl;
  const double nu = m.true_anomaly;
  const double e2 = e * e;

  earth_state s{};
  const double cos_nu = std::cos(nu);
  const double sin_nu = std::sin(nu);
  const double r = (a * (1 - e2)) / (1 + e * cos_nu);

  const double cO = std::cos(node), sO = std::sin(node);
  const double ci = std::cos(incl), si = std::sin(incl);

  // Position from the argument of latitude.
  const double u = (varpi + nu) - node;
  const double cu = std::cos(u), su = std::sin(u);
  s.x = r * (cu * cO - su * ci * sO);
  s.y = r * (cu * sO + su * ci * cO);
  s.z = r * su * si;

  // Speed by vis-viva and the direction of motion within the orbital plane: psi is the angle
  // between the direction of motion and the radius, taken without a near-zero case (a zero
  // sine-part gives atan(+-inf) = pi/2 by itself).
  const double v = K_GAUSS * std::sqrt(2 / r - 1 / a);
  const double D = std::sqrt(1 + e2 + 2 * e * cos_nu);
  const double S = -e * sin_nu / D;
  const double C = (1 + e * cos_nu) / D;
  const double theta = std::abs(std::atan(C / S));
  double psi;
  if (S >= 0) {
    psi = C >= 0 ? theta : TWO_PI - theta;
  } else {
    psi = C >= 0 ? PI - theta : PI + theta;
  }
  const double w = (nu + (varpi - node)) - psi;
  const double cw = std::cos(w), sw = std::sin(w);
  s.vx = -v * (cw * cO - sw * ci * sO);
  s.vy = -v * (cw * sO + sw * ci * cO);
  s.vz = -v * sw * si;
  return s;
}

}  // namespace met
