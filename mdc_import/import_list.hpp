#pragma once
// The published list of all meteor showers turned into a catalogue the two programs read:
// one line "IAU AdNo LS RA DEC Vg q e peri node inc LP" per complete solution, in the
// order of the list, each value written as the list writes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace met::mdc {

struct import_options {
  bool accept_uncertain = false;  // take a value in parentheses as given
  bool derive_e = false;          // a missing e becomes 1 - q/a where a is a plain number
  std::optional<std::vector<std::int32_t>> statuses;  // keep only these status flags; none: all
};

// Why a solution was left out; one reason per solution, the first that applies in this order.
enum class left_out_reason {
  unreadable,  // a field that should hold a number holds something else, or the field count is wrong
  status,      // its status flag is not among those asked for
  missing,     // one of the nine values is blank (or uncertain and cannot be taken either way)
  uncertain,   // one of the nine values is in parentheses, and --accept-uncertain was not given
};

struct import_result {
  std::string catalogue;  // the catalogue, one line per solution written
  std::string skipped;    // one line per solution left out: LP IAU AdNo Code, then why

  // One line each (no line end), in the order of the list: the faults (a line with the wrong
  // number of fields, a value that does not read) and the notes of each e derived.
  std::vector<std::string> messages;
  std::size_t faults = 0;  // how many of the messages are faults

  bool has_list_layout = false;  // some line has the list's layout (a heading, or a solution)
  std::size_t lines_read = 0;
  std::size_t written = 0;
  std::size_t e_derived = 0;
  std::size_t left_out[4] = {0, 0, 0, 0};  // by left_out_reason

  std::size_t left_out_total() const { return left_out[0] + left_out[1] + left_out[2] + left_out[3]; }
};

// Imports the text of the list.
//
// Given:    list_name  the file's name, for the messages
//           text       the whole file
//           options    as given on the command line
// Returned: the catalogue, the list of solutions left out, the messages and the counts
//
// Notes: lines end with a line feed; a carriage return before it, a missing line feed after
// the last line and a byte-order mark at the start are taken in stride. Lines beginning with
// ':' are comments, empty lines are passed over. A line whose fields name the columns (a
// heading, also after a ':') sets the layout of the lines after it; without one the list's
// fixed positions hold. A solution is written when LP, IAUNo and AdNo are plain 32-bit
// integers and all nine of LaSun, Ra, De, Vg, q, e, peri, node, inc are plain finite
// numbers, each written exactly as the list gives it (only the parentheses of an uncertain
// value taken with accept_uncertain are dropped). A derived e is written in the shortest
// form that reads back as the same double. Bytes outside ASCII in the other fields are
// never looked at.
import_result import_list(const std::string& list_name, std::string_view text, const import_options& options);

// The summary line (no line end): lines read, solutions written, left out by reason, and
// the number of e derived when there are any.
std::string summary_line(const std::string& list_name, const import_result& result);

}  // namespace met::mdc
