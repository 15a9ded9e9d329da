#pragma once
// A comet or asteroid as an orbit file gives it: who it is, where it was read, and its orbit.

#include <cstddef>
#include <optional>
#include <string>

#include "common/records.hpp"

namespace met::bodies {

// The three layouts of an orbit file.
//   comet         the Minor Planet Center's one-line comet elements (as CometEls.txt)
//   minor_planet  its one-line minor-planet elements (as NEA.txt and MPCORB.DAT)
//   plain         one body per line: a name, then q e peri node incl
enum class orbit_format { comet, minor_planet, plain };

// One body.
//
// designation  as a person reads it, unpacked from the file's packed form: "1P", "73P-BT",
//              "C/1995 O1", "P/2004 V5-A", "C/1997 BA6", "1I", "(3200)", "(196256)",
//              "2019 AB1"; in a plain list the name as written there
// name         what the file's readable column adds to the designation: "Halley" (of
//              "1P/Halley"), "Hale-Bopp" (of "C/1995 O1 (Hale-Bopp)"), "Phaethon" (of
//              "(3200) Phaethon"), and for a numbered minor planet without a name its
//              provisional designation, "2003 EH1" (of "(196256) 2003 EH1"); empty when the
//              file gives nothing more, and always in a plain list
// file, line   the file it was read from (as named to the reader) and its line, from 1
// orbit        q (au), e, argument of perihelion, longitude of the ascending node,
//              inclination (deg); heliocentric, ecliptic and equinox J2000.0. For a minor
//              planet q = a(1 - e) from the file's semi-major axis a.
// perihelion_jd     time of perihelion passage, Julian date (TT); comets
// epoch_jd          epoch of osculation, Julian date (TT, 0h); both MPC formats, where given
// mean_anomaly_deg  mean anomaly at the epoch (deg); minor planets
// semi_major_axis_au  a as the file gives it (au); minor planets
struct body_record {
  orbit_format format = orbit_format::plain;
  std::string designation;
  std::string name;
  std::string file;
  std::size_t line = 0;
  orbit_elements orbit{};
  std::optional<double> perihelion_jd;
  std::optional<double> epoch_jd;
  std::optional<double> mean_anomaly_deg;
  std::optional<double> semi_major_axis_au;
};

}  // namespace met::bodies
