#pragma once
// The published list of all meteor showers turned into the outputs of mdc-import as the list
// is read: one catalogue line "IAU AdNo LS RA DEC Vg q e peri node inc LP" per usable
// solution, in the order of the list, each value written as the list writes it; one line
// per solution left out; one message per fault and per e derived. Nothing is kept from line
// to line but counts.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "shower_list/list_rules.hpp"
#include "shower_list/list_showers.hpp"

namespace met::mdc {

// The kinds of message an import gives, each line naming the list, its line and the field.
enum class message_kind {
  wrong_field_count,  // a line with another number of fields than the list has
  not_an_integer,     // LP, IAUNo or AdNo that is not a plain 32-bit integer
  not_a_number,       // one of the nine values that is neither a number, blank nor in parentheses
  e_derived,          // the note of an e derived from q and a (not a fault)
};
inline constexpr std::size_t message_kinds = 4;

// Where the lines of an import go, as they are made.
class import_sink {
 public:
  virtual ~import_sink() = default;
  virtual void catalogue_line(std::string_view line) = 0;  // with its line feed
  // "LP IAU AdNo Code" (a blank key as "-", bytes that are not printable as \xNN), then why:
  // unreadable=, status=, missing=, uncertain= with the fields concerned, or fields=N.
  virtual void skipped_line(std::string_view line) = 0;   // with its line feed
  virtual void message(message_kind kind, const std::string& text) = 0;  // without a line end
};

// The counts of an import, as the summary line states them.
using import_counts = shower_list::list_counts;

// Imports the text of the list.
//
// Given:    list_name  the file's name as messages show it
//           text       the whole file
//           rules      as given on the command line
//           sink       takes the catalogue lines, the lines of solutions left out and the
//                      messages, in the order of the list
// Returned: the counts
//
// Notes: the list is read and judged by shower_list::judge_list, and the messages are
// worded by shower_list's message routines, as every reader of the list words them. A derived
// e is written in the shortest form that reads back as the same double, and noted only for
// a solution written.
import_counts import_list(const std::string& list_name, std::string_view text, const shower_list::list_rules& rules,
                          import_sink& sink);

// The summary line (no line end): lines read, solutions written, left out by reason, and
// the number of e derived when there are any.
std::string summary_line(const std::string& list_name, const import_counts& counts);

}  // namespace met::mdc
