#pragma once
// Designations of comets and minor planets: the Minor Planet Center's packed forms unpacked
// into the forms a person reads, the name a readable column adds, and the whole name as the
// MPC writes it.

#include <optional>
#include <string>
#include <string_view>

#include "bodies/body_record.hpp"
#include "common/calendar.hpp"

namespace met::bodies {

// The designation of a minor planet from its packed form (columns 1-7 of the minor-planet
// format; blanks after it are allowed).
//
// Given:    packed  "03200", "J6256", "~0000", "K03E01H", "K19A00A", "PLS2040", ...
// Returned: "(3200)", "(196256)", "(620000)", "2003 EH1", "2019 AA", "2040 P-L", ...; nothing
//           when the text is none of the packed forms
//
// Notes: a number below 100,000 is five digits; up to 619,999 a letter stands for the
// ten-thousands (A = 10 ... Z = 35, a = 36 ... z = 61) before four digits; from 620,000 on
// '~' is followed by four base-62 digits (0-9, A-Z, a-z) counted from 620,000. A
// provisional designation is the century (I = 18, J = 19, K = 20; A to L are taken), two
// digits of the year, the half-month letter (A to Y without I), the cycle count as two
// characters (a letter for the tens from 10 on, as above, then a digit; 00 writes no
// number) and the second letter (A to Z without I). The survey designations PLS, T1S, T2S
// and T3S followed by four digits are "NNNN P-L", "NNNN T-1", ... Number 0 is no number.
std::optional<std::string> unpack_minor_planet(std::string_view packed);

// The designation of a comet from columns 1-12 of the comet format.
//
// Given:    columns  1-4 the periodic number (blank when none), 5 the orbit type (P, C, D,
//                    X, I or A), 6-12 the packed provisional designation, or for a numbered
//                    comet blank with a fragment's letters in 11-12
// Returned: "1P", "73P-BT", "1I", "C/1995 O1", "P/2004 V5-A", "C/1997 BA6", "A/2018 W3";
//           nothing when the columns are none of these forms
//
// Notes: the packed provisional designation is the century, year and half-month as for a
// minor planet, the cycle count as two characters (at least 1), then '0', or a lower-case
// fragment letter ("P/2004 V5-A"), or an upper-case second letter for a comet first
// designated as a minor planet ("C/1997 BA6", cycle count 0 allowed). A numbered comet
// takes its number and type; a packed provisional designation beside the number is checked
// and only its fragment letter kept.
std::optional<std::string> unpack_comet(std::string_view columns);

// The epoch of a minor-planet line from its packed form (columns 21-25).
//
// Given:    packed  century letter (I, J, K; A to L taken), two digits of the year, month
//                   (1-9, A-C) and day (1-9, A-V for 10-31): "K1972" is 2019 July 2
// Returned: the date at 0h (day 2.0); nothing when the text is not of this form or the day
//           does not exist in the month
std::optional<calendar_date> unpack_epoch(std::string_view packed);

// The name that a readable column adds to a designation.
//
// Given:    format       the file's format (comet or minor_planet)
//           designation  the unpacked designation
//           readable     the readable column without its padding: "1P/Halley",
//                        "C/1995 O1 (Hale-Bopp)", "(3200) Phaethon", "2019 AB1"
// Returned: the name ("Halley", "Hale-Bopp", "Phaethon"; empty when the column holds the
//           designation alone); nothing when the column does not begin with the designation
//           followed by the end, a blank, or for a comet a slash
//
// Notes: a comet's name follows a slash ("1P/Halley", "3D-A/Biela") or stands in
// parentheses after a blank ("C/1995 O1 (Hale-Bopp)"); whatever else follows the
// designation is taken as the name without its padding. A minor planet's name follows a
// blank.
std::optional<std::string> readable_name(orbit_format format, std::string_view designation, std::string_view readable);

// The whole name as the MPC writes it in its readable column: "1P/Halley",
// "C/1995 O1 (Hale-Bopp)", "(3200) Phaethon", "(196256) 2003 EH1"; the designation alone
// when there is no name (and always for a plain list).
std::string full_name(const body_record& body);

}  // namespace met::bodies
