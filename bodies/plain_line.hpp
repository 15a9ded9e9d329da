#pragma once
// One line of a plain list of orbits: a name, then q e peri node incl.

#include <string_view>

#include "bodies/line_fields.hpp"

namespace met::bodies {

// Reads one line of a plain list.
//
// Given:    line  one line without its line end, neither blank nor a comment (the caller
//                 passes those over; a carriage return at its end is the caller's to
//                 remove)
// Returned: the body (format plain, designation the name as written, no name; file and
//           line left empty), or the fault of the line
//
// A line holds six fields separated by blanks or tabs: the name, in double quotes when it
// holds blanks ("C/1861 G1 (Thatcher)") or as one word without them (2003EH1), then q (au),
// e, argument of perihelion, node and inclination (deg, J2000.0 ecliptic and equinox). A
// '#' that begins a field after the name starts a comment to the end of the line.
//
// Notes: numbers are an optional sign, digits with an optional decimal point and an
// optional exponent (1.5e-3). A quote that is never closed, text directly after a closing
// quote, an empty name, a name with control characters or bytes that are not UTF-8, another
// number of fields than six, and a field that is not a number are faults. The elements are
// not judged here (see element_problems).
line_reading read_plain_line(std::string_view line);

}  // namespace met::bodies
