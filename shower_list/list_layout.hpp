#pragma once
// The layout of the published list of all meteor showers: one solution (parameter set of a
// shower) per line, fields separated by '|' and padded with blanks, and which field holds
// which quantity, either by the list's fixed positions or by the names of a heading line.
// And how one value of the list is judged: a number, blank, uncertain (in parentheses) or
// unreadable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace met::shower_list {

// The fields a solution of the list exposes. The nine from lasun to inc make a catalogue
// solution.
enum class column : std::size_t {
  lp, iau, adno, code, name, activity, status, lasun, ra, de, vg, a, q, e, peri, node, inc, parent
};
inline constexpr std::size_t column_count = 18;

// The nine values of a catalogue solution, in the catalogue's order (LS RA DEC Vg q e peri
// node inc).
inline constexpr std::array<column, 9> solution_columns{column::lasun, column::ra, column::de,
                                                        column::vg,    column::q,  column::e,
                                                        column::peri,  column::node, column::inc};

// The field's name as the list's documentation writes it: "LaSun", "q", "Parent body".
std::string_view column_name(column c);

// Where each used field stands in a line (counted from 0) and how many fields a line has.
struct list_layout {
  std::size_t fields = 0;
  std::array<std::optional<std::size_t>, column_count> position{};  // empty: the list has no such field

  std::optional<std::size_t> at(column c) const { return position[static_cast<std::size_t>(c)]; }
};

// The layout of the list without a heading: 26 fields, LP IAUNo AdNo Code name activity s
// LaSun Ra De dRa dDe Vg a q e peri node inc N Group CG parent remarks OTe references
// (counted from 0, the parent body is field 22).
list_layout positional_layout();

// The layout a heading line names, or nothing when the line is not a heading.
//
// Given:    one line of the list (no line end)
// Returned: the layout when the '|'-separated fields name at least LP, IAUNo, AdNo, LaSun,
//           Ra, De, Vg, q, e, peri, node and inc
//
// Notes: names are compared without case, blanks, dots, underscores and a trailing unit in
// parentheses or brackets ("Ra (deg)"), and a few usual spellings are taken (IAU for
// IAUNo, LS for LaSun, Dec for De, i and incl for inc, status for s, shower name for name,
// parent body for parent). The first field of a name counts when it appears twice. Code,
// name, activity, s, a and parent may be absent: they then read as blank.
std::optional<list_layout> heading_layout(std::string_view line);

// The fields of a line: the text between the '|', not yet trimmed.
std::vector<std::string_view> split_fields(std::string_view line);
// The same into fields, whose storage is kept from line to line.
void split_fields(std::string_view line, std::vector<std::string_view>& fields);

// A field without its padding (blanks, tabs, carriage returns) at both ends.
std::string_view trimmed(std::string_view field);

// One value of the list as the importer judges it.
struct list_value {
  enum class kind { number, blank, uncertain, unreadable };
  kind what = kind::blank;
  std::string_view text;  // number and uncertain: the number as written, without padding and parentheses
  double value = 0.0;     // number and uncertain: the double the catalogue loader reads from text
};

// Judges a real-valued field.
//
// Given:    the field as it stands in the line
// Returned: number when the trimmed text is a plain finite number; blank when nothing is
//           left after trimming (or the parentheses hold nothing); uncertain when the text
//           is a plain finite number in parentheses, the list's mark for an uncertain or
//           unpublished value; unreadable otherwise ("Inf.", "1.2.3", "12a", "nan", "1e999")
//
// Notes: a plain number is what the catalogue loader reads as one whole real value: an
// optional sign, digits with an optional decimal point, an optional exponent of E or D.
// Judging it with the loader's own reader guarantees that a value written to the catalogue
// reads back as the same double; a value beyond the range of a double is unreadable.
list_value judge_real(std::string_view field);

// A plain 32-bit integer (optional sign, digits) as the catalogue loader reads one, or
// nothing.
std::optional<std::int32_t> plain_int32(std::string_view text);

}  // namespace met::shower_list
