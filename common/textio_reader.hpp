#pragma once
// The free-format (list-directed) reader of the parameter files and the catalogue.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/textio_files.hpp"

namespace met::textio {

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
// bad value: a file_fault naming the file, the line, the item's position and the text found,
// and, after a number that a decimal comma split earlier in the read, that number too.
// The reader never warns: after each read, last_read() tells its caller what the read took
// and what it passed over, and the caller decides what the user must hear of.
class record_reader {
 public:
  // Reads the whole file with read_input_file: at most max_bytes, and a file that cannot be
  // read is a file_fault naming it; nothing is created.
  static record_reader open(const std::string& file_name, std::size_t max_bytes = MAX_INPUT_BYTES);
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

  // A number that a decimal comma most likely split in two: at the start of a line or after a
  // blank, a number followed directly by a comma and digits that run up to a blank or the
  // line end (" 122,3 "), where a number was expected. The reader takes two values, 122 and
  // 3, and every later value of the read moves one item on. Values separated by commas alone
  // ("4,1,261.6") are not taken for this.
  struct split_number {
    int line = 0;          // its line; 0: the read met none
    std::size_t item = 0;  // the item (1-based) that took the part before the comma
    std::string text;      // as written: "122,3"
    // '"122,3" at item 3 was read as two values', with " on line N" when line differs
    // from message_line: the phrase that messages use.
    std::string described(int message_line) const;
  };

  // What the last read met, with lines counted from 1.
  struct read_extent {
    int start_line = 0;           // the line it started on
    int first_line = 0;           // the line of the first value, comma or slash it met (0: none)
    int last_line = 0;            // the line it ended on
    std::size_t filled = 0;       // items it filled or passed over with null values
    bool slash = false;           // a slash ended it
    std::size_t values_left = 0;  // values not read: those on the rest of its last line (a
                                  // slash's included) and copies of a repeat beyond the items
    split_number decimal_comma;   // the first number it read that a decimal comma split
    std::string last_value;       // its last value as written ("1" of "1,5", "out" of "out/b.tab") ...
    std::string attached;         // ... and what follows that directly, up to a blank or line end
    bool last_quoted = false;     // the last value was quoted
    std::vector<int> item_lines;  // the line of each item's value (0: not filled)
  };
  const read_extent& last_read() const { return extent_; }

  const std::string& file_name() const { return file_name_; }

 private:
  class pass;  // one read in progress

  // One read; returns false at the end of the file when end_aware, throws otherwise.
  bool read_items(std::span<const item> items, bool end_aware);

  std::string file_name_;
  std::string contents_;
  std::size_t pos_ = 0;   // start of the next unread line
  int line_no_ = 0;       // number of lines consumed so far
  read_extent extent_;
};

}  // namespace met::textio
