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
// null values. Integers: optional sign and digits, within 32 bits. Reals: optional sign,
// digits with an optional point, optional exponent with E or D (either case); rounded to the
// nearest double; beyond the double range is a bad value. Text: quoted with ' or " (doubled
// mark = one mark, line ends inside dropped) or unquoted up to a blank, tab, comma, slash,
// semicolon or line end. Text items are kept whole (never cut to a declared length).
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
  // file_fault.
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
  std::string file_name_;
  std::string contents_;
  std::size_t pos_ = 0;   // start of the next unread line
  int line_no_ = 0;       // number of lines consumed so far
  friend struct reader_access;
};

// ---------------------------------------------------------------------------------------
// Fixed-column output.

// Iw: right-justified in w columns, minus sign when negative; w asterisks when too wide.
std::string format_int(std::int64_t value, int w);

// Fw.d: exact decimal rounding of the double to d decimals (an exact tie goes to the even
// digit), right-justified in w columns; a minus sign on every negative value, negative zero
// and negatives that round to zero included; a leading zero when the magnitude is below 1
// and a column is free; w asterisks when too wide; NaN as "NaN", infinities as "Infinity"
// (w >= 8, or 9 when negative) or "Inf", asterisks when even that does not fit.
std::string format_fixed(double value, int w, int d);

// A parsed format description: Iw, Fw.d, Aw, nX, slash, 'text' (doubled apostrophe = one),
// and repeat counts (2f9.5). Every write starts a new line; the result is the complete
// text of the lines, each ending with a line feed.
class fixed_format {
 public:
  using item = std::variant<std::int32_t, double, std::string_view>;
  // The description is program text; a malformed one throws std::invalid_argument.
  explicit fixed_format(std::string_view description);
  std::string write(std::initializer_list<item> items) const;
  std::string write(std::span<const item> items) const;

  struct descriptor {
    char kind;        // 'I', 'F', 'A', 'X', '/', '\''
    int w = 0;
    int d = 0;
    std::string text; // for '\''
  };

 private:
  std::vector<descriptor> descriptors_;
};

// ---------------------------------------------------------------------------------------
// Free-format (list-directed) output: the line begins with a blank; items are separated by
// one blank except between two text items; text is written unchanged at full length;
// integers in 11 columns; reals in 25 columns with 17 significant digits (fixed form in the
// first 20 columns plus 5 blanks for magnitudes in [0.1, 1e17) and zero, otherwise
// d.dddddddddddddddE+xxx). str() ends the line with a line feed.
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

// Real in 25 columns as list-directed output writes it.
std::string list_real(double v);

// ---------------------------------------------------------------------------------------
// Output files.

// An output file written from its start. Opening creates or truncates it; every write and
// the close are checked, and a failure is a file_fault naming the file.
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
};

// Standard output, checked the same way (a failed write is a file_fault naming it).
void write_stdout(std::string_view text);

}  // namespace met::textio
