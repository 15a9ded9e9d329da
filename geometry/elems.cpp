#include "geometry/elems.hpp"

#include <cmath>
#include <limits>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/run_stop.hpp"

namespace met {

namespace {

constexpr double SMALL = 1e-12;           // zero test of 1/a, e and the cosines
constexpr double COS_LIMIT = 1.000001;    // a computed cosine beyond this is impossible
constexpr double COS_CLAMP = 0.999999999; // rounding beyond +-1 is pulled back to this

// Angle in [0, pi] from a computed cosine: one beyond the limit means an impossible state
// and throws with the given message line; one just beyond +-1 is rounding and is pulled
// back, not to 1 but to COS_CLAMP, so that its sine stays above zero.
double angle_from_computed_cosine(double& cosine, const char* message) {
  if (std::abs(cosine) > COS_LIMIT) throw consistency_stop({message});
  return angle_from_cosine(cosine, SMALL, COS_CLAMP);
}

}  // namespace

orbit_elements elems(double x, double y, double z, double vx, double vy, double vz) {
  const double mu = K_GAUSS * K_GAUSS;  // au^3/day^2

  const double r = std::sqrt((x * x + y * y) + z * z);
  const double speed = std::sqrt((vx * vx + vy * vy) + vz * vz);

  // sigma: minus the cosine of the angle between radius and velocity (> 0 while the body
  // approaches the Sun); s2: the squared sine of that angle.
  const double sigma = -(((x * vx + y * vy) + z * vz) / r) / speed;
  const double s2 = 1 - sigma * sigma;

  // Reciprocal semi-major axis by vis-viva.
  const double a1 = 2 / r - (speed * speed) / mu;

  double q;
  double e;
  if (std::abs(a1) > SMALL) {
    // Ellipse or hyperbola (a < 0, e > 1, q still positive).
    const double a = 1 / a1;
    e = std::sqrt(1 - (((2 - r / a) * r) * s2) / a);
    q = (1 - e) * a;
  } else {
    // Parabola: q = p/2 with p = r^2 v^2 sin^2 / mu = 2 r sin^2.
    q = r * s2;
    e = 1.0;
  }

  // True anomaly, on the outgoing half [0, pi] while receding from the Sun.
  double v = std::numeric_limits<double>::quiet_NaN();
  if (e >= SMALL) {
    double cos_v = (((q * (1 + e)) / r) - 1) / e;
    v = angle_from_computed_cosine(cos_v, " ERROR IN ELEMS; CF0");
    if (sigma > 0) v = TWO_PI - v;
  }

  // Angular momentum per unit mass.
  const double hx = y * vz - z * vy;
  const double hy = z * vx - x * vz;
  const double hz = x * vy - y * vx;

  double cos_i = hz / std::sqrt((hx * hx + hy * hy) + hz * hz);
  const double incl = angle_from_computed_cosine(cos_i, "  ERROR IN SUBROUTINE ELEMS (CALCULATION OF \"CI\")");
  const double sin_i = std::sqrt(1 - cos_i * cos_i);
  // A near-zero cosine is stored as 90 exactly rather than as (pi/2)/RAD.
  const double incl_deg = std::abs(cos_i) < SMALL ? 90.0 : incl / RAD;

  // Ascending node: the direction z-axis x h. An orbit in the ecliptic has none (w = 0).
  const double w = std::sqrt(hx * hx + hy * hy);
  const double cos_node = -(hy / w);
  const double sin_node = hx / w;
  const double node = quadrant_angle(sin_node, cos_node, SMALL);

  // Argument of perihelion = argument of latitude - true anomaly.
  double arg_deg;
  if (e < SMALL) {
    arg_deg = 0;
  } else {
    const double cos_u = (x * cos_node + y * sin_node) / r;
    const double sin_u =
        std::abs(cos_i) < SMALL ? z / r / sin_i : ((y * cos_node - x * sin_node) / r) / cos_i;
    const double u = quadrant_angle(sin_u, cos_u, SMALL);
    double arg = u - v;
    if (arg < 0) arg = arg + TWO_PI;
    arg_deg = arg / RAD;
  }

  orbit_elements orbit;
  orbit[el::q] = q;
  orbit[el::e] = e;
  orbit[el::arg] = arg_deg;
  orbit[el::node] = node / RAD;
  orbit[el::incl] = incl_deg;
  return orbit;
}

}  // namespace met
