#pragma once
// Free-format (list-directed) output, for the progress and closing lines and the log.

#include <cstdint>
#include <string>
#include <string_view>

namespace met::textio {

// Free-format (list-directed) output: the line begins with a blank; items are separated by
// one blank except between two text items; text is written unchanged at full length (an
// empty text adds no characters but still counts as an item for the separators); integers
// in 11 columns; reals as list_real. str() is the line ending with a line feed.
class list_line {
 public:
  list_line& text(std::string_view s);
  list_line& integer(std::int32_t v);
  list_line& real(double v);
  std::string str() const;

 private:
  std::string line_ = " ";
  bool last_was_text_ = false;
  bool empty_ = true;
};

// A real as list-directed output writes it: 25 columns, 17 significant digits.
//
// Given:    v
// Returned: the 25-column field
//
// Notes: the value is rounded once to 17 significant digits. When that rounded magnitude
// lies in [0.1, 1e17), or v is zero, it is written in fixed-point form with as many decimals
// as make 17 digits (17 below 1, 16 for [1, 10) and for zero, none but the point kept for
// [1e16, 1e17)), right-justified in 20 columns and followed by 5 blanks; otherwise as
// d.ddddddddddddddddE+xxx right-justified in 25 columns. A negative value, negative zero
// included, carries a minus sign. NaN and infinities are written as by format_fixed with
// w = 25.
std::string list_real(double v);

// The shortest text that reads back as the same double ("0.1", "1e+300", "-0", "inf",
// "nan"): for the values that messages name, and for numbers a program computes and writes
// where the reader must get the very same double back.
std::string shortest_real(double v);

}  // namespace met::textio
