#pragma once
// Text records: the free-format (list-directed) reader, the fixed-column writer driven by
// format descriptions such as "(i5,i6,i3,3f9.3,f8.3)", the free-format writer, and output
// files whose every write and close is checked. Nothing here knows about showers.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace met::textio {

// ---------------------------------------------------------------------------------------
// Free-format input.
//
// Values are separated by blanks, tabs, a comma (with or without blanks around it) or a line
// end; a carriage return counts as a blank. A slash ends the read (unfilled items keep their
// contents). Empty lines are skipped while looking for the first value, and a record may go
// on over several lines; whatever follows the last item on its line is discarded. A comma
// with no value before it is a null value (item unchanged); r*c is r copies of c, r* is r
// null values (r a positive 32-bit integer; copies beyond the last item are ignored).
// Integers: optional sign and digits, within 32 bits. Reals: optional sign, digits with an
// optional point, optional exponent with E or D (either case); rounded to the nearest double
// (a value below the smallest subnormal becomes a signed zero); beyond the double range is a
// bad value. Text: quoted with ' or " (doubled mark = one mark, line ends inside dropped,
// a CR LF pair counting as one line end) or unquoted up to a blank, tab, comma, slash,
// semicolon or line end; a semicolon after unquoted text separates like a comma. Text items
// are kept whole (never cut to a declared length).
// Anything else where a number is expected (nan, inf, 0x1p3, 1.2.3, 1.5 for an integer) is a
// bad value: a file_fault naming the file, the line, the item's position and the text found.
class record_reader {
 public:
  // Reads the whole file. A file that does not exist or cannot be read is a file_fault
  // naming it; nothing is created.
  static record_reader open(const std::string& file_name);
  record_reader(std::string file_name, std::string contents);

  struct text_item {
    std::string* value;
  };
  using item = std::variant<std::int32_t*, double*, text_item>;

  // Plain read of the items, in order: the end of the file before every item is filled is a
  // file_fault naming the file and the first item not read.
  void read(std::span<const item> items);
  void read(std::initializer_list<item> items) { read(std::span<const item>(items.begin(), items.size())); }

  // End-aware read: returns false when the end of the file comes before every item is filled
  // (the caller discards that read's items).
  bool read_or_end(std::span<const item> items);
  bool read_or_end(std::initializer_list<item> items) {
    return read_or_end(std::span<const item>(items.begin(), items.size()));
  }

  const std::string& file_name() const { return file_name_; }

 private:
  // One read; returns false at the end of the file when end_aware, throws otherwise.
  bool read_items(std::span<const item> items, bool end_aware);

  std::string file_name_;
  std::string contents_;
  std::size_t pos_ = 0;   // start of the next unread line
  int line_no_ = 0;       // number of lines consumed so far
};

// ---------------------------------------------------------------------------------------
// Fixed-column output.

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

// ---------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------
// Output files.

// An output file written from its start. Opening creates or truncates it (a failure is a
// file_fault naming the file); every write and the close are checked, and a failure (a full
// disk, /dev/full) is a file_fault naming the file. The destructor closes a file that was
// not closed, silently: it runs only when the run is already ending for another reason.
class output_file {
 public:
  explicit output_file(std::string file_name);
  ~output_file();
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  void write(std::string_view text);
  void close();
  const std::string& file_name() const { return file_name_; }

 private:
  std::string file_name_;
  std::FILE* f_ = nullptr;
  friend void require_distinct(const output_file& a, const output_file& b);
};

// Two output files opened on one regular file would overwrite each other's lines: throws a
// file_fault naming both. A device such as /dev/null may be named twice.
void require_distinct(const output_file& a, const output_file& b);

// Writes to standard output and flushes at once, so that a failed write is seen where it
// happens; a failure is a file_fault naming standard output.
void write_stdout(std::string_view text);

}  // namespace met::textio
