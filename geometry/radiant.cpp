// radiant (contract in geometry.hpp): the radiant of an orbit point.
//
// Notes:
// - The Earth is assumed to be at the orbit point; its position is not looked at. The
//   radiant is the direction of the Earth's velocity minus the meteoroid's velocity; the
//   Earth's gravity and rotation are ignored.
// - The direction of motion relative to the radius vector is the pair (S, C), the sine and
//   cosine of the angle psi between them, from the true anomaly alone: S = -e sin v / D,
//   C = (1 + e cos v) / D with D = sqrt(1 + e^2 + 2 e cos v). e = 1 and v = 180 deg make D
//   zero and every result NaN.
// - The heliocentric speed uses vis-viva with 1/a written as (1 - e)/q, which stays valid
//   for parabolic and hyperbolic orbits.
// - The checks compare lengths that must agree by construction: they catch arithmetic
//   faults, not bad orbits.
// - The declination is the arcsine of GZ/VG written with the arctangent; within about
//   1e-3 rad of a celestial pole the difference 1 - GZ^2/VG^2 loses digits and check A
//   usually fails. A radiant within 1e-9 rad of a pole gets RA = 0, one with |GZ| < 1e-9
//   au/day DEC = 0, and one with |cos RA| < 1e-9 RA = 90 or 270 deg.

#include <cmath>
#include <string>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "geometry/geometry.hpp"

namespace met {

namespace {

constexpr double CHECK_TOL = 1e-9;

[[noreturn]] void stop_with(const char* message) { throw consistency_stop({"", message}); }

// A list-directed line as the terminal shows it, without its line feed.
std::string list_line_text(textio::list_line& line) {
  std::string s = line.str();
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace

void radiant(const orbit_elements& eb, double v_deg, double vxe, double vye, double vze, radiant_result& res) {
  const double q = eb[el::q];
  const double e = eb[el::e];
  const obliquity_terms obl = obliquity();

  // Orbit point: heliocentric distance and the direction of motion relative to the radius
  // vector, as the pair (S, C) = (sine, cosine) of the flight-path complement.
  const double v = v_deg * RAD;
  const double cos_v = std::cos(v);
  const double sin_v = std::sin(v);
  const double r = (q * (1 + e)) / (1 + e * cos_v);
  const double d = std::sqrt((1 + e * e) + (2 * e) * cos_v);
  const double s_dir = (-e * sin_v) / d;
  const double c_dir = (1 + e * cos_v) / d;

  const double qkontr = s_dir * s_dir + c_dir * c_dir;
  if (std::abs(qkontr - 1) > CHECK_TOL) {
    textio::list_line line;
    line.text("QKONTR =").real(qkontr);
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `RADIANT` (ABS(SIN**2(HFI) + COS**2(HFI)).GT.1)",
                            list_line_text(line)});
  }

  // psi: angle from the radius vector to the velocity, the quadrant angle of C over S. C is
  // positive on every real orbit point, so the near-zero case of S needs no sign test and is
  // taken before the quadrant rule (whose own near-zero case is turned off).
  const double psi = std::abs(s_dir) < CHECK_TOL ? HALF_PI : quadrant_angle(c_dir, s_dir, 0.0);

  // Heliocentric velocity of the meteoroid, ecliptic (au/day).
  const double vh = K_GAUSS * std::sqrt(2 / r - (1 - e) / q);
  const double w = (eb[el::arg] + v_deg) * RAD - psi;
  const double node = eb[el::node] * RAD;
  const double incl = eb[el::incl] * RAD;
  const double cw = std::cos(w), sw = std::sin(w);
  const double cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(incl), si = std::sin(incl);
  const double vx = -vh * (cw * cn - sw * ci * sn);
  const double vy = -vh * (cw * sn + sw * ci * cn);
  const double vz = -vh * sw * si;

  const double av = std::sqrt((vx * vx + vy * vy) + vz * vz);
  if (std::abs(vh - av) > CHECK_TOL) stop_with("  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).");

  // Equatorial velocity of the meteoroid.
  const vector3 vq = equatorial_from_ecliptic(vx, vy, vz, obl);
  const double avq = std::sqrt((vq.x * vq.x + vq.y * vq.y) + vq.z * vq.z);
  if (std::abs(vh - avq) > CHECK_TOL) stop_with("  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VH).");

  // Geocentric velocity reversed: from the Earth towards the radiant.
  const double gx = vxe - vq.x;
  const double gy = vye - vq.y;
  const double gz = vze - vq.z;
  const double vg = std::sqrt((gx * gx + gy * gy) + gz * gz);

  double dec = 0;
  if (!(std::abs(gz) < CHECK_TOL)) {
    dec = std::atan((gz / std::sqrt(1 - (gz * gz) / (vg * vg))) / vg);
  }

  double ra;
  if (std::abs(dec - HALF_PI) < CHECK_TOL || std::abs(dec + HALF_PI) < CHECK_TOL) {
    ra = 0;
  } else {
    const double cos_dec = std::cos(dec);
    const double sa = gy / vg / cos_dec;
    const double ca = gx / vg / cos_dec;
    if (std::abs(sa * sa + ca * ca - 1) > CHECK_TOL) {
      stop_with("  ERROR IN SUBROUTINE `RADIANT` (SIN**2(A) + COS**2(A).GT.1).");
    }
    ra = quadrant_angle(sa, ca, CHECK_TOL);
  }

  res[radiant_field::ra] = ra / RAD;
  res[radiant_field::dec] = dec / RAD;
  res[radiant_field::vg] = vg * AU_KM / DAY_S;
  res[radiant_field::vh] = vh * AU_KM / DAY_S;
}

}  // namespace met
