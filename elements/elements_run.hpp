#pragma once
// The elements program: every shower's orbit rebuilt from its observed radiant and set
// beside the catalogue orbit.

#include <string>

#include "common/records.hpp"

namespace met {

// Heliocentric orbit of a shower's meteoroids rebuilt from its observed radiant.
//
// Given:    shower  catalogue entry; its LS (deg) sets the moment, its RA, DEC (deg,
//                   equatorial J2000.0) and Vg (km/s) the geocentric velocity
// Returned: q (au), e, argument of perihelion, node and inclination (deg), ecliptic J2000.0
//
// Notes: the moment is the one at which the Earth's mean longitude (periodic terms ignored)
// equals LS + 180 deg, near J2000.0. The meteoroid is placed at the Earth's position and
// moves away from its radiant, so its heliocentric velocity is the Earth's velocity minus
// the vector of length Vg towards the radiant; Vg is taken as it stands, with no correction
// for the Earth's attraction. Throws consistency_stop when the state is impossible (elems).
orbit_elements orbit_from_radiant(const shower_record& shower);

// One run of the elements program in the working directory.
//
// Given:    parameter_file  the parameter file (inparams.ele in the program): the catalogue,
//                           the table and deviation file names and the five tolerances
//                           q (au), e, arg, node, i (deg)
// Returned: nothing; writes the table and the deviation list and, at the end of a complete
//           run, the closing line on standard output
//
// Notes: all input is read before any output file is opened, so an input fault (a
// file_fault) leaves the output files as they were. A consistency_stop from the element
// computation leaves both files closed with the lines of the showers already done.
void run_elements(const std::string& parameter_file = "inparams.ele");

}  // namespace met
