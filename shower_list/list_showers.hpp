#pragma once
// The published list of all meteor showers read whole, as mdc-import reads it: every
// solution judged by the same rules, with its keys and texts, the catalogue record it makes
// when it is usable (the very doubles the catalogue loader reads from the line mdc-import
// writes), why it is left out otherwise, and the importer's messages and counts. For the
// programs that join the list to a catalogue (the showers' codes and names) and for those
// that take their showers from the list itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.hpp"
#include "common/run_warnings.hpp"
#include "shower_list/list_layout.hpp"
#include "shower_list/list_reader.hpp"
#include "shower_list/list_rules.hpp"

namespace met::shower_list {

// What a read of the list counts, as mdc-import's summary line states it.
struct list_counts {
  std::size_t lines_read = 0;
  bool has_list_layout = false;  // some line has the list's layout (a heading, or a solution)
  std::size_t written = 0;       // usable solutions: those mdc-import writes to the catalogue
  std::size_t e_derived = 0;     // among them, those whose e was derived from q and a
  std::size_t faults = 0;        // fields that do not read, and lines of the wrong field count
  std::array<std::size_t, left_out_reasons> left_out{};  // by left_out_reason

  std::size_t left_out_total() const { return left_out[0] + left_out[1] + left_out[2] + left_out[3]; }
};

// What judge_list hands over, line by line in the order of the list. Either may be empty.
struct judged_handlers {
  // A solution, its verdict under the rules, and the layout it was read by.
  std::function<void(const list_solution&, const solution_verdict&, const list_layout&)> solution;
  // A line of another field count than the layout's: left out as unreadable.
  std::function<void(const field_count_fault&)> wrong_field_count;
};

// Reads a list and judges every solution.
//
// Given:    text      the whole file
//           rules     the user's choices
//           handlers  called for each solution and each line of the wrong field count
// Returned: the counts
//
// Notes: read by read_list and judged by judge_solution; every unreadable field of a
// solution and every line of the wrong field count is one fault, and a line of the wrong
// field count is left out as unreadable.
list_counts judge_list(std::string_view text, const list_rules& rules, const judged_handlers& handlers);

// The messages of a read, as mdc-import words them (after its "mdc-import: "); list_name is
// the file's name as messages show it (textio::shown_name).
//
// A field that does not read: "<list>: line 7: field 14 (q): \"0.5.94\" is not a number".
std::string unreadable_message(const std::string& list_name, std::size_t line, const list_layout& layout,
                               const unreadable_field& field);
// "<list>: line 7: 25 fields where the list has 26".
std::string field_count_message(const std::string& list_name, const field_count_fault& fault);
// "<list>: line 7: e derived as 1 - q/a = 0.7700534759358288 (q 0.602, a 2.618)".
std::string e_derived_message(const std::string& list_name, std::size_t line, const derived_eccentricity& e);
// A text of the list as one word of mdc-import's list of solutions left out: "-" when
// blank, and every byte that is not a printable character other than a blank as \xNN.
std::string list_word(std::string_view text);
// Why a solution is left out, as mdc-import's list of solutions left out gives it after
// the keys: "unreadable=q", "status=0", "missing=e,peri uncertain=Vg" (a blank status as
// "-"); empty for a usable solution.
std::string left_out_details(const list_solution& s, const solution_verdict& v);
// The same for a line of the wrong field count: "fields=25".
std::string left_out_details(const field_count_fault& fault);

// The bytes of a list file, read as mdc-import reads them.
//
// Given:    file_name  the list's file
// Returned: its bytes
//
// Notes: read by textio::read_input_file; a file that does not exist, cannot be read or
// holds more than 64 MiB, and one in which no line has the list's layout, is a file_fault
// naming it.
std::string read_list_text(const std::string& file_name);

// One line of the list that is a solution (or a line of the wrong field count), with what
// the rules make of it.
struct listed_solution {
  std::size_t line = 0;                       // its line in the list, from 1
  std::optional<std::int32_t> lp, iau, adno;  // when the list writes plain 32-bit integers
  // As the list writes them, without padding; empty where the list leaves them blank.
  std::string code, name, activity, status, parent;
  // The catalogue record (IAU AdNo LS RA DEC Vg q e peri node inc, LP as trailing_int) when
  // the rules make the solution usable: exactly the doubles the catalogue loader reads from
  // the line mdc-import writes of it.
  std::optional<shower_record> record;
  std::optional<left_out_reason> left_out;  // why it is not usable, otherwise
  std::string details;                      // left_out_details: the fields concerned
  std::optional<std::string> e_derived;     // e_derived_message, when the rules derived its e
};

struct list_contents {
  std::vector<listed_solution> solutions;  // in the order of the list
  list_counts counts;
  // The faults as mdc-import names them (unreadable_message, field_count_message), in the
  // order of the list; the first ones kept, the others counted (run_warnings).
  run_warnings faults;
};

// Reads a list held in memory.
//
// Given:    list_name      the file's name as messages show it
//           text           the whole file
//           rules          the user's choices
//           kept_messages  how many fault messages are kept (the others are counted)
// Returned: every solution and line of the wrong field count, the counts and the faults
list_contents read_list_contents(const std::string& list_name, std::string_view text, const list_rules& rules,
                                 std::size_t kept_messages = run_warnings::DEFAULT_KEPT);

// Reads a list file: read_list_text, then read_list_contents with the file's name as
// messages show it. A file_fault as read_list_text has them.
list_contents read_list_file(const std::string& file_name, const list_rules& rules,
                             std::size_t kept_messages = run_warnings::DEFAULT_KEPT);

}  // namespace met::shower_list
