#pragma once
// One line of the Minor Planet Center's one-line minor-planet elements (as NEA.txt and
// MPCORB.DAT).

#include <string_view>

#include "bodies/line_fields.hpp"

namespace met::bodies {

// Reads one line of the minor-planet format.
//
// Given:    line  one line without its line end (a carriage return at its end is the
//                 caller's to remove)
// Returned: the body (format minor_planet; file and line left empty), or the fault of the
//           line
//
// Columns (1-based, inclusive): 1-7 packed designation, 9-13 H and 15-19 G (not read),
// 21-25 packed epoch (TT), 27-35 mean anomaly, 38-46 argument of perihelion, 49-57 node,
// 60-68 inclination (deg, J2000.0 ecliptic and equinox), 71-79 e, 81-91 mean daily motion
// (deg/day, not read), 93-103 semi-major axis a (au), then the orbit's quality and
// history (not read) and 167-194 the readable designation and name.
//
// Notes:
// - q = a * (1 - e). The file gives both a and the mean daily motion n; measured on the
//   20,060 lines of NEA.txt (2019), a and the a of n = k a^-1.5 (k the Gaussian constant)
//   agree within the rounding of the two fields on every line (at most 0.75 of it), so
//   they are one orbit. a is read: it is the element itself, q follows from it without a
//   constant, and the seven decimals of a fix q to a few 1e-8 au. n is not read.
// - A line needs columns 1 to 103; the readable column may be missing.
// - The columns between the fields read (8, 26, 36-37, 47-48, 58-59, 69-70, 80 and 92, and
//   104 where the line goes on) must be blank, so that a field shifted by a column is a
//   fault rather than a number read from the wrong digits.
// - The readable column must begin with the designation unpacked from columns 1-7 (see
//   readable_name) and be printable UTF-8; when it is missing or blank the body has no
//   name.
// - The elements are not judged here (see element_problems).
line_reading read_minor_planet_line(std::string_view line);

}  // namespace met::bodies
