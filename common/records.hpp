#pragma once
// Fixed-size records exchanged between the routines of every program.
//
// The records are named types over fixed-size arrays so that a signature tells what goes
// in and out; positions are addressed with the index names below (0-based), e.g.
// eb[el::node] is the longitude of the ascending node.

#include <array>
#include <cstddef>
#include <cstdint>

namespace met {

// Orbit: q perihelion distance (au), e eccentricity, argument of perihelion, longitude of
// the ascending node and inclination (degrees); heliocentric, ecliptic and equinox J2000.0.
struct orbit_elements : std::array<double, 5> {};
namespace el {
inline constexpr std::size_t q = 0, e = 1, arg = 2, node = 3, incl = 4;
}

// Radiant of one solution: LS solar longitude (deg, [0,360)), RA and DEC (deg, equatorial
// J2000.0), Vg geocentric and Vh heliocentric speed (km/s), Julian date of the Earth position.
struct radiant_result : std::array<double, 6> {};
namespace radiant_field {
inline constexpr std::size_t ls = 0, ra = 1, dec = 2, vg = 3, vh = 4, jd = 5;
}

// State of the Earth from earthrv: heliocentric ecliptic J2000.0 position (au) and velocity
// (au/day).
struct earth_state {
  double x, y, z;
  double vx, vy, vz;
};

// One catalogue entry, in file order of its twelve fields. orbit holds fields 7 to 11
// (q, e, arg, node, i).
struct shower_record {
  std::int32_t iau = 0;
  std::int32_t adno = 0;
  double ls = 0.0;   // solar longitude of the observed radiant, deg
  double ra = 0.0;   // right ascension, deg
  double dec = 0.0;  // declination, deg
  double vg = 0.0;   // geocentric speed, km/s
  orbit_elements orbit{};
  std::int32_t trailing_int = 0;  // read, not used
};

}  // namespace met
