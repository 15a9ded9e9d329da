#pragma once
// Fixed-size records exchanged between the routines of both programs.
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
namespace rr {
inline constexpr std::size_t ls = 0, ra = 1, dec = 2, vg = 3, vh = 4, jd = 5;
}

// Closest approach of one half of a shower orbit to the Earth's orbit: Julian date of the
// Earth position, smallest distance (au; NO_APPROACH_AU when none within APPROACH_LIMIT_AU),
// two unused positions, true anomaly of the shower-orbit point (deg).
struct approach_result : std::array<double, 5> {};
namespace ap {
inline constexpr std::size_t jd = 0, dist = 1, anomaly = 4;
}

// State of the Earth from earthrv: heliocentric ecliptic J2000.0 position (au) and velocity
// (au/day), and the seven mean elements a, e, L, varpi, Omega, i, nu (au, -, rad).
struct earth_state {
  double x, y, z;
  double vx, vy, vz;
  std::array<double, 7> elem;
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

// The six outputs that every prediction method ends its argument list with: for solution 1
// (node after perihelion) and solution 2 (before perihelion) a radiant, an adjusted orbit
// and a change measure (NO_SOLUTION when the solution is missing).
//
// The same record is handed to every method in turn and is not cleared between methods or
// showers: a method that finds no solution leaves in it what it or an earlier call put there.
// A method that reads a position before it has written it in the same call (only possible
// when a search accepts no point at all) sets read_prior_contents, so that a caller that
// computes showers out of order knows the result depends on the earlier contents.
struct method_outputs {
  radiant_result res1{};
  orbit_elements eb1{};
  double d1 = 0.0;
  radiant_result res2{};
  orbit_elements eb2{};
  double d2 = 0.0;
  bool read_prior_contents = false;
};

}  // namespace met
