#pragma once
// The text of the lines the radiants program writes besides its log: the progress line on
// standard output, the result table and the deviation list. Each routine returns complete
// lines, each ending with a line feed; none writes anything.

#include <cstdint>
#include <string>

#include "common/records.hpp"
#include "methods/prediction.hpp"
#include "radiants/deviations.hpp"

namespace met {

// Free-format progress line of a shower: " METEOR SHOWER - IAU No., AdNo. = " with IAU, AdNo.
std::string progress_line(const shower_record& s);

// The two header lines of the result table.
std::string table_header();

// The two table lines of a shower and the empty line after them.
//
// Given:    serial  position of the record in the catalogue (1-based); s  catalogue entry;
//           p  prediction; letter  method letter of p ('-' when no method had a solution)
// Returned: the catalogue line (LS column: catalogue_line_ls of node and predicted LS, then
//           RA, DEC, Vg as read) and the prediction line with the letter in column 53
std::string table_lines(std::int32_t serial, const shower_record& s, const prediction& p, char letter);

// Deviation lines of a shower in the order LS, RA, DEC, Vg, one for each quantity that d
// flags; the catalogue values are printed as read. May be empty.
std::string deviation_lines(const shower_record& s, const prediction& p, const shower_deviations& d);

}  // namespace met
