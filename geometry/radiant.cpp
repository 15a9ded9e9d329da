// radiant (contract in geometry.hpp): the radiant of an orbit point.
//
// Notes:
// - The Earth is assumed to be at the orbit point; its position is not looked at. The
//   radiant is the direction of the Earth's velocity minus the meteoroid's velocity; the
//   Earth's gravity and rotation are ignored.
// - The direction of motion relative to the radius vector is the pair (S, C), the cosine and
//   sine of the angle psi from the one to the other, from the true anomaly alone:
//   S = -e sin v / D, C = (1 + e cos v) / D with D = sqrt(1 + e^2 + 2 e cos v). e = 1 and
//   v = 180 deg make D zero and every result NaN.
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
#include "common/orbit_geometry.hpp"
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

void radiant(const orbit_elements& orbit, double v_deg, double vxe, double vye, double vze, radiant_result& out) {
  const double q = orbit[el::q];
  const double e = orbit[el::e];
  const obliquity_terms obl = obliquity();

  // Orbit point: heliocentric distance and the direction of motion relative to the radius
  // vector, psi the angle from the one to the other: the S of the direction of motion is its
  // cosine, the C its sine.
  const double v = v_deg * RAD;
  const double cos_v = std::cos(v);
  const double sin_v = std::sin(v);
  const double r = (q * (1 + e)) / (1 + e * cos_v);
  const flight_direction dir = flight_direction_at(e, cos_v, sin_v);
  const double cos_psi = dir.s;
  const double sin_psi = dir.c;

  const double qkontr = cos_psi * cos_psi + sin_psi * sin_psi;
  if (std::abs(qkontr - 1) > CHECK_TOL) {
    textio::list_line line;
    line.text("QKONTR =").real(qkontr);
    throw consistency_stop({"", "  ERROR IN SUBROUTINE `RADIANT` (ABS(SIN**2(HFI) + COS**2(HFI)).GT.1)",
                            list_line_text(line)});
  }

  // psi as the quadrant angle of its sine over its cosine. The sine (C) is positive on every
  // real orbit point, so the near-zero case of the cosine needs no sign test and is taken
  // before the quadrant rule (whose own near-zero case is turned off).
  const double psi = std::abs(cos_psi) < CHECK_TOL ? HALF_PI : quadrant_angle(sin_psi, cos_psi, 0.0);

  // Heliocentric velocity of the meteoroid, ecliptic (au/day).
  const double vh = K_GAUSS * std::sqrt(2 / r - (1 - e) / q);
  const double w = (orbit[el::arg] + v_deg) * RAD - psi;
  const double node = orbit[el::node] * RAD;
  const double incl = orbit[el::incl] * RAD;
  const plane_orientation plane{std::cos(node), std::sin(node), std::cos(incl), std::sin(incl)};
  const vector3 vel = in_orbital_plane(-vh, std::cos(w), std::sin(w), plane);
  const double vx = vel.x, vy = vel.y, vz = vel.z;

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

  out[radiant_field::ra] = ra / RAD;
  out[radiant_field::dec] = dec / RAD;
  out[radiant_field::vg] = vg * AU_KM / DAY_S;
  out[radiant_field::vh] = vh * AU_KM / DAY_S;
}

}  // namespace met
