#pragma once
// One line of the Minor Planet Center's one-line comet elements (as CometEls.txt).

#include <string_view>

#include "bodies/line_fields.hpp"

namespace met::bodies {

// Reads one line of the comet format.
//
// Given:    line  one line without its line end (a carriage return at its end is the
//                 caller's to remove)
// Returned: the body (format comet; file and line left empty), or the fault of the line
//
// Columns (1-based, inclusive): 1-4 periodic number, 5 orbit type, 6-12 packed provisional
// designation (or a fragment's letters in 11-12), 15-18 / 20-21 / 23-29 year, month and day
// with its fraction of perihelion (TT), 31-39 q (au), 42-49 e, 52-59 argument of
// perihelion, 62-69 node, 72-79 inclination (deg, J2000.0 ecliptic and equinox), 82-89
// epoch of osculation YYYYMMDD (may be blank), 92-95 H and 97-100 G (not read), 103-158
// designation and name, then the reference (not read).
//
// Notes:
// - A line needs columns 1 to 79; the epoch and the name may be missing. Numbers may have
//   fewer decimals than usual (18D-A writes "1.59270"), padded with blanks on either side.
// - The columns between the fields read (13-14, 19, 22, 30, 40-41, 50-51, 60-61, 70-71 and
//   80-81 where the line goes on) must be blank, so that a field shifted by a column is a
//   fault rather than a number read from the wrong digits.
// - The perihelion time is the Julian date of the year, month (1-12) and day (1 to below
//   32) on the calendar of julian(); the epoch likewise at 0h, a date that exists.
// - The readable column must begin with the designation unpacked from columns 1-12 (see
//   readable_name); it must be printable UTF-8. When the line ends before column 103 or the
//   column is blank, the body has no name.
// - The elements are not judged here (see element_problems).
line_reading read_comet_line(std::string_view line);

}  // namespace met::bodies
