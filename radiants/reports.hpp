#pragma once
// The text of every line the radiants program writes: the progress line on standard
// output, the result table, the deviation list and the detailed log. Each routine returns
// complete lines, each ending with a line feed; none writes anything.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/inputs.hpp"
#include "common/records.hpp"
#include "radiants/prediction.hpp"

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

// Deviation lines of a shower in the order LS, RA, DEC, Vg, one for each quantity that
// find_deviations flags; the catalogue values are printed as read. May be empty.
std::string deviation_lines(const shower_record& s, const prediction& p, const radiants_parameters& par);

// Log heading of a shower (IAU in 4 columns, AdNo in 3).
std::string log_heading(const shower_record& s);

// Log line of the two closest-approach distances (au): position dist of app1 and app2.
std::string moid_line(const approach_result& app1, const approach_result& app2);

// Log block of one method: its heading, both change measures, the catalogue orbit beside the
// two adjusted orbits, the catalogue radiant beside the two predicted ones, and both
// heliocentric speeds, exactly as the method left the slots (a missing solution's 9.99e98
// shows as asterisks; its other columns show whatever the slots held).
std::string method_block(std::string_view heading, const shower_record& s, const method_outputs& out);

// The record that ends a shower's log: a line holding one blank.
std::string log_end();

}  // namespace met
