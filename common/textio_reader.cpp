#include "common/textio_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>
#include <string_view>
#include <system_error>

#include "common/run_stop.hpp"
#include "common/textio_files.hpp"
#include "common/textio_messages.hpp"

namespace met::textio {

namespace {


// ---------------------------------------------------------------------------------------
// Conversions of one value's text. Each returns false when the text is outside the grammar.

// Optional sign and decimal digits, within 32 bits.
bool to_int32(std::string_view s, std::int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > 2147483648LL) return false;  // keep accumulating safely; the range is checked below
  }
  const std::int64_t v = negative ? -magnitude : magnitude;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

enum class real_status { ok, bad, overflow };

// Optional sign, digits with an optional point (at least one digit), optional exponent of
// E or D in either case, optional sign and digits. Rounded to the nearest double. from_chars
// reports both overflow and underflow as out of range and then leaves the value alone; a
// value too small for the smallest subnormal rounds to zero, so underflow gives a signed
// zero, while overflow is outside what a double can hold.
real_status to_real(std::string_view s, double& out) {
  std::string text;  // the same number as from_chars reads it: no plus sign, exponent letter e
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    if (negative) text += '-';
    ++i;
  }
  std::size_t int_digits = 0, frac_digits = 0;
  std::size_t first_nonzero = std::string_view::npos;  // among all mantissa digits
  for (; i < s.size() && is_digit(s[i]); ++i, ++int_digits) {
    if (s[i] != '0' && first_nonzero == std::string_view::npos) first_nonzero = int_digits;
    text += s[i];
  }
  if (i < s.size() && s[i] == '.') {
    text += '.';
    for (++i; i < s.size() && is_digit(s[i]); ++i, ++frac_digits) {
      if (s[i] != '0' && first_nonzero == std::string_view::npos) first_nonzero = int_digits + frac_digits;
      text += s[i];
    }
  }
  if (int_digits + frac_digits == 0) return real_status::bad;
  std::int64_t exponent = 0;  // saturated: only its sign and rough size matter beyond the range
  if (i < s.size()) {
    const char c = s[i];
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return real_status::bad;
    text += 'e';
    ++i;
    bool exp_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      exp_negative = s[i] == '-';
      text += s[i];
      ++i;
    }
    if (i == s.size()) return real_status::bad;
    for (; i < s.size(); ++i) {
      if (!is_digit(s[i])) return real_status::bad;
      if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
      text += s[i];
    }
    if (exp_negative) exponent = -exponent;
  }
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (first_nonzero == std::string_view::npos) {
      out = negative ? -0.0 : 0.0;
      return real_status::ok;
    }
    // Decimal exponent of the first significant digit: below zero the value is tiny.
    const std::int64_t magnitude =
        exponent + static_cast<std::int64_t>(int_digits) - static_cast<std::int64_t>(first_nonzero) - 1;
    if (magnitude >= 0) return real_status::overflow;
    out = negative ? -0.0 : 0.0;
    return real_status::ok;
  }
  if (ec != std::errc() || ptr != text.data() + text.size()) return real_status::bad;
  out = v;
  return real_status::ok;
}

// ---------------------------------------------------------------------------------------
// Scanning.

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Characters that end an unquoted value; a semicolon also ends one of text.
bool ends_value(char c, bool text) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '/' || (text && c == ';');
}

bool is_text(const record_reader::item& it) { return std::holds_alternative<record_reader::text_item>(it); }

bool is_quote(char c) { return c == '\'' || c == '"'; }

}  // namespace

std::string record_reader::split_number::described(int message_line) const {
  std::string s = "\"" + shown_text(text) + "\" ";
  if (line != message_line) s += "on line " + std::to_string(line) + " ";
  return s + "at item " + std::to_string(item) + " was read as two values";
}

// ---------------------------------------------------------------------------------------
// Opening.

record_reader record_reader::open(const std::string& file_name, std::size_t max_bytes) {
  return record_reader(file_name, read_input_file(file_name, max_bytes));
}

record_reader::record_reader(std::string file_name, std::string contents)
    : file_name_(std::move(file_name)), contents_(std::move(contents)) {}

void record_reader::read(std::span<const item> items) { read_items(items, false); }

bool record_reader::read_or_end(std::span<const item> items) { return read_items(items, true); }

// ---------------------------------------------------------------------------------------
// One read, step by step.
//
// The pass walks the text from the start of the next unread line. Each step below takes
// one kind of thing the read may meet: separators and line ends, a repeat factor, a quoted
// or an unquoted value, the end of the file. Only finish() and at_end() move the
// reader on, so a fault leaves nothing half-read behind it that a caller could mistake for
// a record.
class record_reader::pass {
 public:
  pass(record_reader& in, std::span<const item> items, bool end_aware)
      : in_(in), text_(in.contents_), items_(items), end_aware_(end_aware), p_(in.pos_), line_(in.line_no_ + 1),
        extent_(in.extent_) {
    std::vector<int> lines = std::move(extent_.item_lines);  // keeps its storage from read to read
    lines.assign(items.size(), 0);
    extent_ = read_extent{};
    extent_.item_lines = std::move(lines);
    extent_.start_line = line_;
  }

  bool run() {
    if (items_.empty()) return pass_over_line();
    while (k_ < items_.size()) {
      if (p_ == text_.size()) return end_of_file();
      const char c = text_[p_];
      if (is_blank(c)) {
        ++p_;
        continue;
      }
      if (c == '\n') {
        ++p_;
        ++line_;
        continue;
      }
      if (extent_.first_line == 0) extent_.first_line = line_;
      if (c == ',' || (c == ';' && after_value_)) {
        separator();
      } else if (c == '/') {
        extent_.slash = true;
        break;
      } else if (!value()) {
        return false;
      }
    }
    return finish();
  }

 private:
  // A read of nothing passes over one line; at the end of the file there is none, and the
  // end is met as by any other read (else a loop of such reads would never end).
  bool pass_over_line() {
    if (p_ == text_.size()) return end_of_file();
    return finish();
  }

  // A comma (or a semicolon after a value) only separates after a value; with nothing
  // before it, it is a null value and the item keeps its contents.
  void separator() {
    ++p_;
    if (!after_value_) ++k_;
    after_value_ = false;
  }

  // One value where the read stands, possibly with a repeat factor; false when the end of
  // the file came inside it and the read is end-aware.
  bool value() {
    const std::size_t start = p_;
    const int value_line = line_;
    std::size_t copies = 1;
    if (repeat_factor(start, value_line, copies)) return true;  // r*: null values only

    std::string value;
    bool quoted = false;
    if (is_quote(text_[p_])) {
      if (!is_text(items_[k_])) reject_quoted_number(start, value_line);
      quoted = true;
      if (!quoted_text(value)) return unclosed_quote(value_line);
    } else {
      unquoted_value(value);
    }
    const std::string_view raw = std::string_view(text_).substr(start, p_ - start);
    const std::size_t split_end = quoted || copies != 1 || is_text(items_[k_]) ? 0 : decimal_comma_end(start);
    const std::size_t split_item = k_ + 1;
    std::size_t copy = 0;
    for (; copy < copies && k_ < items_.size(); ++copy, ++k_) {
      store(value, quoted, raw, value_line);
      extent_.item_lines[k_] = value_line;
    }
    if (split_end != 0 && extent_.decimal_comma.line == 0) {
      extent_.decimal_comma = {value_line, split_item, std::string(text_, start, std::min<std::size_t>(split_end - start, 200))};
    }
    surplus_copies_ += copies - copy;
    after_value_ = true;
    last_value_start_ = start;
    last_value_end_ = p_;
    extent_.last_quoted = quoted;
    return true;
  }

  // Where "122,3" ends when the number just read, which began at start, is followed directly
  // by a comma and digits up to a blank or the line end, and began a line or followed a
  // blank; 0 otherwise.
  std::size_t decimal_comma_end(std::size_t start) const {
    if (start > 0 && !is_blank(text_[start - 1]) && text_[start - 1] != '\n') return 0;
    if (p_ + 1 >= text_.size() || text_[p_] != ',' || !is_digit(text_[p_ + 1])) return 0;
    std::size_t q = p_ + 1;
    while (q < text_.size() && is_digit(text_[q])) ++q;
    return q == text_.size() || is_blank(text_[q]) || text_[q] == '\n' ? q : 0;
  }

  // A value that does not read as its item: a fault naming the line, the item and the text,
  // and a number that a decimal comma split earlier in the read, which moved this value to
  // the item it was read for.
  [[noreturn]] void bad_value(int line, std::size_t item, std::string_view raw, const char* expected) const {
    std::string message = shown_name(in_.file_name_) + ": line " + std::to_string(line) + ": item " +
                          std::to_string(item) + ": bad value \"" + shown_text(raw) + "\" (" + expected + ")";
    if (extent_.decimal_comma.line != 0) {
      message += "; " + extent_.decimal_comma.described(line) + ": a decimal comma must be written as a point";
    }
    throw file_fault(message);
  }

  // Digits followed by an asterisk: the number of copies of the value after it. Returns true
  // when the asterisk stands alone (r*: r null values), which the read then passes over.
  bool repeat_factor(std::size_t start, int value_line, std::size_t& copies) {
    std::size_t q = p_;
    while (q < text_.size() && is_digit(text_[q])) ++q;
    if (q == p_ || q == text_.size() || text_[q] != '*') return false;
    std::int32_t r = 0;
    if (!to_int32(std::string_view(text_).substr(p_, q - p_), r) || r <= 0) {
      std::size_t raw_end = q + 1;
      while (raw_end < text_.size() && !ends_value(text_[raw_end], false)) ++raw_end;
      bad_value(value_line, k_ + 1, std::string_view(text_).substr(start, raw_end - start),
                "a repeat count must be a positive 32-bit integer");
    }
    copies = static_cast<std::size_t>(r);
    p_ = q + 1;
    if (p_ != text_.size() && !ends_value(text_[p_], false)) return false;
    k_ = copies >= items_.size() - k_ ? items_.size() : k_ + copies;
    after_value_ = true;
    return true;
  }

  // A quoted value is never a number. It is reported where it begins: without its closing
  // mark it would run to the end of the file, which an end-aware read takes for the end of
  // its records, so every catalogue record after it would be lost unreported.
  [[noreturn]] void reject_quoted_number(std::size_t start, int value_line) {
    const char mark = text_[p_];
    std::size_t raw_end = p_ + 1;
    while (raw_end < text_.size() && text_[raw_end] != mark && text_[raw_end] != '\n' && text_[raw_end] != '\r')
      ++raw_end;
    if (raw_end < text_.size() && text_[raw_end] == mark) ++raw_end;
    bad_value(value_line, k_ + 1, std::string_view(text_).substr(start, raw_end - start),
              std::holds_alternative<std::int32_t*>(items_[k_]) ? "expected an integer" : "expected a real number");
  }

  // Quoted text runs to the next unpaired mark; a doubled mark is one mark; line ends (LF,
  // or CR LF) inside are dropped and the value goes on on the next line. False when the
  // file ends before the closing mark.
  bool quoted_text(std::string& value) {
    const char mark = text_[p_++];
    for (;;) {
      if (p_ == text_.size()) return false;
      const char ch = text_[p_];
      if (ch == mark) {
        if (p_ + 1 < text_.size() && text_[p_ + 1] == mark) {
          value += mark;
          p_ += 2;
          continue;
        }
        ++p_;
        return true;
      }
      if (ch == '\n') {
        ++line_;
      } else if (!(ch == '\r' && p_ + 1 < text_.size() && text_[p_ + 1] == '\n')) {
        value += ch;
      }
      ++p_;
    }
  }

  void unquoted_value(std::string& value) {
    const bool text = is_text(items_[k_]);
    const std::size_t value_start = p_;
    while (p_ < text_.size() && !ends_value(text_[p_], text)) ++p_;
    value.assign(text_, value_start, p_ - value_start);
  }

  // Stores one value (a copy of a repeated one included) into item k.
  void store(std::string_view value, bool quoted, std::string_view raw, int value_line) {
    const item& it = items_[k_];
    if (const text_item* t = std::get_if<text_item>(&it)) {
      t->value->assign(value);
    } else if (std::int32_t* const* ip = std::get_if<std::int32_t*>(&it)) {
      std::int32_t v = 0;
      if (quoted || !to_int32(value, v)) bad_value(value_line, k_ + 1, raw, "expected an integer");
      **ip = v;
    } else {
      double* dp = std::get<double*>(it);
      double v = 0.0;
      const real_status st = quoted ? real_status::bad : to_real(value, v);
      if (st == real_status::overflow)
        bad_value(value_line, k_ + 1, raw, "beyond the range of a real number");
      if (st == real_status::bad) bad_value(value_line, k_ + 1, raw, "expected a real number");
      *dp = v;
    }
  }

  // The read is done (last item filled, or a slash): the rest of the line is discarded,
  // and the values on it are counted for the caller.
  bool finish() {
    if (extent_.slash) ++p_;
    std::size_t values = 0;
    bool in_value = false;
    for (; p_ < text_.size() && text_[p_] != '\n'; ++p_) {
      const char c = text_[p_];
      const bool separates = is_blank(c) || c == ',' || c == ';' || c == '/';
      if (!separates && !in_value) ++values;
      in_value = !separates;
    }
    extent_.values_left = values + surplus_copies_;
    record_last_value();
    extent_.filled = k_;
    extent_.last_line = line_;
    if (p_ < text_.size()) ++p_;
    in_.pos_ = p_;
    in_.line_no_ = line_;
    return true;
  }

  // The text of the last value and what follows it directly, up to a blank or a line end.
  void record_last_value() {
    if (last_value_end_ == std::string::npos) return;
    constexpr std::size_t limit = 200;  // enough for a message, which shows less
    extent_.last_value.assign(text_, last_value_start_, std::min(limit, last_value_end_ - last_value_start_));
    std::size_t q = last_value_end_;
    while (q < text_.size() && q - last_value_end_ < limit && !is_blank(text_[q]) && text_[q] != '\n') ++q;
    extent_.attached.assign(text_, last_value_end_, q - last_value_end_);
  }

  // Lines of the file: its line ends, and a last line that has none.
  std::size_t line_count() const {
    const std::size_t end = text_.size();
    return static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) +
           ((end > 0 && text_[end - 1] != '\n') ? 1 : 0);
  }

  // The end of the file before the read is done: false for an end-aware read, a fault
  // naming the first item not read for a plain one.
  bool end_of_file() {
    if (at_end()) return false;
    const std::size_t lines = line_count();
    const std::string where = lines == 0 ? std::string("end of file (the file is empty)")
                                         : "end of file after line " + std::to_string(lines);
    const std::string& name = in_.file_name_;
    if (items_.empty()) throw file_fault(shown_name(name) + ": " + where + ": no line left to pass over");
    throw file_fault(shown_name(name) + ": " + where + ": item " + std::to_string(k_ + 1) + " of " +
                     std::to_string(items_.size()) + " not read");
  }

  // A quote that the file never closes. A plain read names the line where it opened, which
  // is where the fault is, rather than the end of the file.
  bool unclosed_quote(int opened_line) {
    if (at_end()) return false;
    throw file_fault(shown_name(in_.file_name_) + ": line " + std::to_string(opened_line) +
                     ": the quote opened here is never closed (the file ends after line " +
                     std::to_string(line_count()) + ")");
  }

  // Moves the reader to the end of the file; true when the read is end-aware and the end is
  // to be reported to its caller.
  bool at_end() {
    record_last_value();
    extent_.filled = k_;
    extent_.last_line = line_;
    in_.pos_ = text_.size();
    in_.line_no_ = line_;
    return end_aware_;
  }

  record_reader& in_;
  const std::string& text_;
  const std::span<const item> items_;
  const bool end_aware_;
  std::size_t p_;            // where the read stands
  int line_;                 // number of the line p_ stands on
  std::size_t k_ = 0;        // items filled or passed over so far
  bool after_value_ = false; // the last thing seen was a value (or r* null values)
  read_extent& extent_;      // what the read met, for its caller
  std::size_t surplus_copies_ = 0;                   // copies of repeated values beyond the last item
  std::size_t last_value_start_ = std::string::npos;  // the last value's text, repeat factor included
  std::size_t last_value_end_ = std::string::npos;
};

bool record_reader::read_items(std::span<const item> items, bool end_aware) {
  return pass(*this, items, end_aware).run();
}

}  // namespace met::textio
