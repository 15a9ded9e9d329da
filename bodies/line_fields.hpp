#pragma once
// Pieces shared by the line readers of the orbit formats: what a reader makes of one line,
// numbers as the formats write them, fixed columns, and the words of their faults.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "bodies/body_record.hpp"

namespace met::bodies {

// Why a line is not an orbit of its format, without the file and line: "columns 31-39 (q):
// \"0.9x\" is not a number". Text from the line is shown with shown_text (control and
// non-ASCII bytes as \xNN).
struct line_fault {
  std::string what;
};

// A line read by one of the line readers: the body (its file and line not yet set), or why
// the line is not an orbit of the format.
using line_reading = std::variant<body_record, line_fault>;

// A number as the orbit formats write it.
//
// Given:    text      the field without its padding
//           exponent  whether an exponent (e or E, optional sign, digits) may follow
// Returned: the nearest double; nothing when the text is not an optional sign, digits
//           with an optional decimal point (at least one digit), and the exponent where
//           allowed, or when the value lies beyond the range of a double
std::optional<double> decimal_number(std::string_view text, bool exponent);

// A whole number of digits with an optional sign, within 32 bits, or nothing.
std::optional<std::int32_t> whole_number(std::string_view text);

// Days in a month (1-12) on the calendar of julian(): leap years every fourth year up to
// 1582, then the Gregorian rule (centuries only when divisible by 400).
int days_in_month(std::int32_t year, std::int32_t month);

// Blanks at both ends removed (blanks only: a tab is never padding in the fixed formats).
std::string_view without_blanks(std::string_view text);

// True when the text is a name a message or an output may carry as it stands: UTF-8
// without control characters, i.e. textio::shown_name leaves it unchanged (an empty text
// too).
bool printable_name(std::string_view text);

// A field of a fixed-column line: its columns (1-based, inclusive) and its name.
struct column_field {
  std::size_t first;
  std::size_t last;
  const char* name;
};

// The columns of a field as the line holds them (shorter or empty where the line ends).
std::string_view columns_of(std::string_view line, column_field f);

// "columns 31-39 (q)", or "column 5 (orbit type)" for one column.
std::string field_label(column_field f);

// The fault of a field: "columns 31-39 (q): \"0.9x\" is not a number", or
// "columns 31-39 (q) are blank" when the text is empty.
line_fault field_fault(column_field f, std::string_view text, std::string_view expected);

// A real field of a fixed-column line: the number it holds, or its fault in `fault`.
std::optional<double> real_field(std::string_view line, column_field f, std::optional<line_fault>& fault);

// Columns (1-based, inclusive) that must be blank between two fields, and the fields.
struct blank_columns {
  std::size_t first;
  std::size_t last;
  const char* before;
  const char* after;
};

// The fault of the first column of the list that is not blank (columns beyond the line's
// end count as blank), naming the fields it separates: "column 40 holds \"9\" where a
// blank separates q and e (a field shifted by a column?)".
std::optional<line_fault> separator_fault(std::string_view line, std::span<const blank_columns> separators);

// The name of a body from the readable column f of its line (see readable_name); body
// holds the format and the designation already.
//
// Returned: the fault when the column holds a control character or bytes that are not
//           UTF-8, or does not begin with the designation (key_columns names the columns it
//           was unpacked from); otherwise nothing, and body.name set (left empty when the
//           column is missing or blank)
std::optional<line_fault> take_readable_name(std::string_view line, column_field f, const char* key_columns,
                                             body_record& body);

// The fault of a fixed-column line whose layout is not its format's: a line shorter than
// `needed` columns ("the line ends after column 60; " followed by `needs`), or a column of
// the separators that is not blank (see separator_fault).
std::optional<line_fault> layout_fault(std::string_view line, std::size_t needed, std::string_view needs,
                                       std::span<const blank_columns> separators);

}  // namespace met::bodies
