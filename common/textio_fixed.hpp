#pragma once
// Fixed-column output: the Iw and Fw.d fields and the format descriptions such as
// "(i5,i6,i3,3f9.3,f8.3)" that lay out the report lines.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace met::textio {

// The text s right-justified in w columns: blanks in front when shorter, never cut; a
// width of 0 or less gives s as it is.
std::string right_justified(std::string s, int w);

// Iw: an integer right-justified in w columns.
//
// Given:    value, field width w (columns)
// Returned: the field; a minus sign when negative and no plus sign
//
// Notes: w asterisks when sign and digits need more than w columns (I3 of -123 is "***").
// A width of 0 or less gives the digits with no padding.
std::string format_int(std::int64_t value, int w);

// Fw.d: a double in fixed-point form with d digits after the decimal point, right-justified
// in w columns.
//
// Given:    value, field width w and decimals d (columns, d >= 0)
// Returned: the field
//
// Notes: the value is rounded from its exact binary value to the nearest d-decimal number;
// only an exact tie (12.25 to one decimal) goes to the even digit. A minus sign is written
// on every negative value, negative zero and negatives that round to zero included. The zero
// before the point of a magnitude below 1 is written only when a column is free for it (and
// always when d = 0, since a field needs a digit). w asterisks when the value does not fit.
// NaN is "NaN"; an infinity is "Infinity" when w >= 8 (9 when negative, "-Infinity"), else
// "Inf" ("-Inf"); asterisks when even that does not fit. A width of 0 or less gives the
// text with no padding.
std::string format_fixed(double value, int w, int d);

// A parsed format description such as "(i5,i6,i3,2f9.5,3f9.3)" or "(14x,2f9.5,3f9.3,/)".
//
// Descriptors (either case, blanks ignored, commas between them): Iw, Fw.d, Aw (A alone takes
// the item's length), nX (n blanks; X alone is one), slash (ends the line), 'text' or "text"
// (a doubled mark is one mark), a repeat count before a descriptor or a parenthesised group
// (2f9.5, 2(i3,1x)). A description outside this grammar throws std::invalid_argument.
//
// write: every write starts a new line; the data descriptors take the items in order, I an
// int32, F a double, A a text. Processing stops at the first data descriptor with no item
// left, so texts, blanks and slashes after the last item are still written (a description
// ending in a slash writes an empty line after its data). The result is the complete text of
// the lines, each ending with a line feed. An item of the wrong kind for its descriptor, or
// more items than the description takes, throws std::invalid_argument: both are faults of
// the calling program, not of its input.
class fixed_format {
 public:
  using item = std::variant<std::int32_t, double, std::string_view>;
  explicit fixed_format(std::string_view description);
  std::string write(std::initializer_list<item> items) const;
  std::string write(std::span<const item> items) const;

  struct descriptor {
    char kind = 0;    // 'I', 'F', 'A', 'X', '/', '\''
    int w = 0;        // field width; for 'X' the number of blanks; for 'A' 0 = item length
    int d = 0;        // decimals of 'F'
    std::string text; // for '\''
  };

 private:
  std::vector<descriptor> descriptors_;
};

}  // namespace met::textio
