#pragma once
// The published list of all meteor showers read line by line: one record per solution, with
// every field a user of the list joins or computes with, as the list writes it and as a
// number, and the lines that do not have the list's layout. The reader keeps nothing from
// line to line but the layout, so that its memory does not grow with the list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "shower_list/list_layout.hpp"

namespace met::shower_list {

// An integer field: the text as the list writes it (without padding) and its value when the
// text is a plain 32-bit integer.
struct list_integer {
  std::string_view text;
  std::optional<std::int32_t> value;
};

// One solution (parameter set of a shower): a line with as many fields as the layout has.
// Texts are views into the list's text, without padding: valid as long as that text is.
struct list_solution {
  std::size_t line = 0;  // its line in the file, from 1
  list_integer lp;       // the list's running number
  list_integer iau;      // IAU number of the shower
  list_integer adno;     // number of this solution of the shower
  std::string_view code;      // three-letter code
  std::string_view name;      // shower name
  std::string_view activity;  // "annual", a range of years, ...
  list_integer status;        // s: 1 established, 0 working list, -2 in question, 4 and 6 groups
  std::string_view parent;    // parent body
  // LaSun, Ra, De (deg, J2000), Vg (km/s), q (au), e, peri, node, inc (deg, J2000): the
  // catalogue's order (solution_columns).
  std::array<list_value, 9> values{};
  list_value a;  // semi-major axis, au (999 stands for an unknown one)
};

// A line whose number of fields is not the layout's, and what can be told of it.
struct field_count_fault {
  std::size_t line = 0;      // its line in the file, from 1
  std::size_t fields = 0;    // the fields it has
  std::size_t expected = 0;  // the fields of the layout
  // The texts at the layout's positions of LP, IAUNo, AdNo and Code (without padding); empty
  // where the line is too short.
  std::string_view lp, iau, adno, code;
};

// What the reader hands over, line by line in the order of the list. Either may be empty.
struct list_handlers {
  std::function<void(const list_solution&, const list_layout&)> solution;  // with the layout it was read by
  std::function<void(const field_count_fault&)> wrong_field_count;
};

// What a whole read saw.
struct list_extent {
  std::size_t lines = 0;         // lines of the file
  bool has_list_layout = false;  // some line has the list's layout (a heading, or a solution)
};

// Reads a list.
//
// Given:    text      the whole file
//           handlers  called for each solution and each line of the wrong field count
// Returned: the number of lines and whether any line has the list's layout
//
// Notes: lines end with a line feed; a carriage return before it, a missing line feed after
// the last line and a byte-order mark at the start are taken in stride. Lines beginning with
// ':' are comments, empty lines are passed over. A line whose fields name the columns (a
// heading, also after a ':') sets the layout of the lines after it; without one the list's
// fixed positions hold. Real fields are judged by judge_real, integer fields by plain_int32;
// what a value that does not read means is left to the caller (list_rules.hpp). Bytes
// outside ASCII in the text fields are never looked at.
list_extent read_list(std::string_view text, const list_handlers& handlers);

// Whether some line of the text has the list's layout: read_list's has_list_layout, found
// without reading further than that line.
bool has_list_layout(std::string_view text);

}  // namespace met::shower_list
