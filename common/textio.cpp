#include "common/textio.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include "common/run_stop.hpp"

namespace met::textio {

namespace {

// ---------------------------------------------------------------------------------------
// Messages.

// The file as a message names it; an empty name would otherwise leave the message headless.
std::string shown_name(const std::string& file_name) {
  return file_name.empty() ? std::string("(empty file name)") : file_name;
}

// The text found at a bad value, fit for a one-line message: control and non-ASCII bytes
// as \xNN, a line end as \n, at most 40 characters followed by "..." when longer.
std::string shown_text(std::string_view raw) {
  constexpr std::size_t limit = 40;
  std::string out;
  for (std::size_t i = 0; i < raw.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      static const char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (raw.size() > limit) out += "...";
  return out;
}

// ": <system reason>" for a failed system call, or nothing when the system gave none.
std::string reason(int err) { return err != 0 ? std::string(": ") + std::strerror(err) : std::string(); }

[[noreturn]] void bad_value(const std::string& file_name, int line, std::size_t item, std::string_view raw,
                            const char* expected) {
  throw file_fault(shown_name(file_name) + ": line " + std::to_string(line) + ": item " + std::to_string(item) +
                   ": bad value \"" + shown_text(raw) + "\" (" + expected + ")");
}

// ---------------------------------------------------------------------------------------
// Conversions of one value's text. Each returns false when the text is outside the grammar.

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

}  // namespace

// ---------------------------------------------------------------------------------------
// record_reader

record_reader record_reader::open(const std::string& file_name) {
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (f == nullptr) {
    const int err = errno;
    throw file_fault(shown_name(file_name) + ": cannot open" + reason(err));
  }
  std::string contents;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, got);
  if (std::ferror(f)) {
    const int err = errno;
    std::fclose(f);
    throw file_fault(shown_name(file_name) + ": cannot read" + reason(err));
  }
  std::fclose(f);
  return record_reader(file_name, std::move(contents));
}

record_reader::record_reader(std::string file_name, std::string contents)
    : file_name_(std::move(file_name)), contents_(std::move(contents)) {}

void record_reader::read(std::span<const item> items) { read_items(items, false); }

bool record_reader::read_or_end(std::span<const item> items) { return read_items(items, true); }

// One free-format read.
//
// Given:    the items to fill, in order; whether the end of the file is reported (end_aware)
//           or is a fault
// Returned: true when the read ended normally (every item filled, or a slash); false at the
//           end of the file when end_aware. pos_ then stands at the start of the line after
//           the one on which the read ended.
//
// Notes: after_value tells whether the last thing seen was a value (or r* null values), so
// that a comma after it only separates, while a comma with nothing before it is a null value.
bool record_reader::read_items(std::span<const item> items, bool end_aware) {
  const std::size_t n = items.size();
  const std::size_t end = contents_.size();
  std::size_t p = pos_;
  int line = line_no_ + 1;  // number of the line p stands on
  std::size_t k = 0;        // items filled or passed over so far
  bool after_value = false;

  // The end of the file before the read is done.
  auto at_end = [&](const char* what) -> bool {
    pos_ = end;
    line_no_ = line;
    if (end_aware) return false;
    // Lines of the file: its line ends, and a last line that has none.
    const std::size_t lines = static_cast<std::size_t>(std::count(contents_.begin(), contents_.end(), '\n')) +
                              ((end > 0 && contents_[end - 1] != '\n') ? 1 : 0);
    std::string where = lines == 0 ? std::string("end of file (the file is empty)")
                                   : "end of file after line " + std::to_string(lines);
    if (n == 0) throw file_fault(shown_name(file_name_) + ": " + where + ": no line left to pass over");
    throw file_fault(shown_name(file_name_) + ": " + where + what + ": item " + std::to_string(k + 1) + " of " +
                     std::to_string(n) + " not read");
  };

  // Stores one value (a copy of a repeated one included) into item k.
  auto store = [&](std::string_view value, bool quoted, std::string_view raw, int value_line) {
    const item& it = items[k];
    if (const text_item* t = std::get_if<text_item>(&it)) {
      t->value->assign(value);
    } else if (std::int32_t* const* ip = std::get_if<std::int32_t*>(&it)) {
      std::int32_t v = 0;
      if (quoted || !to_int32(value, v)) bad_value(file_name_, value_line, k + 1, raw, "expected an integer");
      **ip = v;
    } else {
      double* dp = std::get<double*>(it);
      double v = 0.0;
      const real_status st = quoted ? real_status::bad : to_real(value, v);
      if (st == real_status::overflow)
        bad_value(file_name_, value_line, k + 1, raw, "beyond the range of a real number");
      if (st == real_status::bad) bad_value(file_name_, value_line, k + 1, raw, "expected a real number");
      *dp = v;
    }
  };

  if (n == 0) {
    // A read of nothing passes over one line; at the end of the file there is none, and
    // the end is met as by any other read (else a loop of such reads would never end).
    if (p == end) return at_end("");
    while (p < end && contents_[p] != '\n') ++p;
    if (p < end) ++p;
    pos_ = p;
    line_no_ = line;
    return true;
  }

  while (k < n) {
    if (p == end) return at_end("");
    const char c = contents_[p];
    if (is_blank(c)) {
      ++p;
      continue;
    }
    if (c == '\n') {
      ++p;
      ++line;
      continue;
    }
    if (c == ',' || (c == ';' && after_value)) {
      ++p;
      if (!after_value) ++k;  // null value
      after_value = false;
      continue;
    }
    if (c == '/') break;

    // A value, possibly with a repeat factor: digits followed by an asterisk.
    const std::size_t start = p;
    const int value_line = line;
    std::size_t copies = 1;
    {
      std::size_t q = p;
      while (q < end && is_digit(contents_[q])) ++q;
      if (q > p && q < end && contents_[q] == '*') {
        std::int32_t r = 0;
        if (!to_int32(std::string_view(contents_).substr(p, q - p), r) || r <= 0) {
          std::size_t raw_end = q + 1;
          while (raw_end < end && !ends_value(contents_[raw_end], false)) ++raw_end;
          bad_value(file_name_, value_line, k + 1, std::string_view(contents_).substr(start, raw_end - start),
                    "a repeat count must be a positive 32-bit integer");
        }
        copies = static_cast<std::size_t>(r);
        p = q + 1;
        if (p == end || ends_value(contents_[p], false)) {
          // r* : r null values.
          k = copies >= n - k ? n : k + copies;
          after_value = true;
          continue;
        }
      }
    }

    std::string value;
    bool quoted = false;
    const char mark = contents_[p];
    if ((mark == '\'' || mark == '"') && !is_text(items[k])) {
      // A quoted value is never a number. It is reported where it begins: without its
      // closing mark it would run to the end of the file, which an end-aware read takes for
      // the end of its records, so every catalogue record after it would be lost unreported.
      std::size_t raw_end = p + 1;
      while (raw_end < end && contents_[raw_end] != mark && contents_[raw_end] != '\n' && contents_[raw_end] != '\r')
        ++raw_end;
      if (raw_end < end && contents_[raw_end] == mark) ++raw_end;
      bad_value(file_name_, value_line, k + 1, std::string_view(contents_).substr(start, raw_end - start),
                std::holds_alternative<std::int32_t*>(items[k]) ? "expected an integer" : "expected a real number");
    }
    if (mark == '\'' || mark == '"') {
      // Runs to the next unpaired mark; a doubled mark is one mark; line ends (LF, or CR LF)
      // inside are dropped and the value goes on on the next line.
      quoted = true;
      ++p;
      for (;;) {
        if (p == end) return at_end(" inside quoted text");
        const char ch = contents_[p];
        if (ch == mark) {
          if (p + 1 < end && contents_[p + 1] == mark) {
            value += mark;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        if (ch == '\n') {
          ++line;
        } else if (!(ch == '\r' && p + 1 < end && contents_[p + 1] == '\n')) {
          value += ch;
        }
        ++p;
      }
    } else {
      const bool text = is_text(items[k]);
      const std::size_t value_start = p;
      while (p < end && !ends_value(contents_[p], text)) ++p;
      value.assign(contents_, value_start, p - value_start);
    }
    const std::string_view raw = std::string_view(contents_).substr(start, p - start);
    for (std::size_t copy = 0; copy < copies && k < n; ++copy, ++k) store(value, quoted, raw, value_line);
    after_value = true;
  }

  // The read is done (last item filled, or a slash): the rest of the line is discarded.
  while (p < end && contents_[p] != '\n') ++p;
  if (p < end) ++p;
  pos_ = p;
  line_no_ = line;
  return true;
}

// ---------------------------------------------------------------------------------------
// Fixed-column output.

namespace {

std::string right_justified(std::string s, int w) {
  if (w > 0 && static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

std::string asterisks(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// The text s in a field of w columns, or asterisks when it does not fit.
std::string fitted(std::string s, int w) {
  if (w > 0 && static_cast<int>(s.size()) > w) return asterisks(w);
  return right_justified(std::move(s), w);
}

}  // namespace

std::string format_int(std::int64_t value, int w) { return fitted(std::to_string(value), w); }

std::string format_fixed(double value, int w, int d) {
  if (d < 0) throw std::invalid_argument("format_fixed: negative number of decimals");
  if (std::isnan(value)) return fitted("NaN", w);
  const bool negative = std::signbit(value);
  const std::string sign = negative ? "-" : "";
  if (std::isinf(value)) {
    const std::string full = sign + "Infinity";
    if (w <= 0 || static_cast<int>(full.size()) <= w) return right_justified(full, w);
    return fitted(sign + "Inf", w);
  }

  // Exact decimal expansion of |value| rounded to d decimals; to_chars rounds the exact
  // binary value and breaks exact ties to even. The largest double has 309 integer digits.
  std::string digits(static_cast<std::size_t>(d) + 320, '\0');
  const auto [ptr, ec] =
      std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(value), std::chars_format::fixed, d);
  if (ec != std::errc()) throw std::logic_error("format_fixed: buffer too small");
  digits.resize(static_cast<std::size_t>(ptr - digits.data()));
  if (d == 0) digits += '.';

  std::string field = sign + digits;
  // The zero before the point of a magnitude below 1 is optional; with no decimals it is
  // the only digit and stays.
  if (w > 0 && static_cast<int>(field.size()) > w && d > 0 && digits[0] == '0') {
    field = sign + digits.substr(1);
  }
  return fitted(std::move(field), w);
}

// ---------------------------------------------------------------------------------------
// fixed_format

namespace {

[[noreturn]] void bad_format(std::string_view description, const char* why) {
  throw std::invalid_argument("format \"" + std::string(description) + "\": " + why);
}

// Parses descriptors from position i up to (not including) the ')' that closes the group,
// appending them with their repeat counts expanded.
void parse_group(std::string_view s, std::size_t& i, std::vector<fixed_format::descriptor>& out, int depth) {
  auto skip_blanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  auto number = [&](int& v) -> bool {
    skip_blanks();
    if (i >= s.size() || !is_digit(s[i])) return false;
    long long x = 0;
    while (i < s.size() && is_digit(s[i])) {
      x = x * 10 + (s[i++] - '0');
      if (x > 100000) bad_format(s, "number too large");
    }
    v = static_cast<int>(x);
    return true;
  };
  if (depth > 10) bad_format(s, "groups nested too deeply");

  for (;;) {
    skip_blanks();
    if (i >= s.size()) bad_format(s, "missing closing parenthesis");
    if (s[i] == ')') return;
    if (s[i] == ',') {
      ++i;
      continue;
    }
    int repeat = 1;
    const bool has_repeat = number(repeat);
    if (has_repeat && repeat == 0) bad_format(s, "repeat count of zero");
    skip_blanks();
    if (i >= s.size()) bad_format(s, "descriptor missing");
    const char c = s[i];
    const char kind = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    fixed_format::descriptor dsc;
    dsc.kind = kind;
    if (c == '\'' || c == '"') {
      if (has_repeat) bad_format(s, "repeat count before a text");
      dsc.kind = '\'';
      ++i;
      for (;;) {
        if (i >= s.size()) bad_format(s, "unterminated text");
        if (s[i] == c) {
          if (i + 1 < s.size() && s[i + 1] == c) {
            dsc.text += c;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        dsc.text += s[i++];
      }
      out.push_back(dsc);
      continue;
    }
    if (c == '(') {
      ++i;
      std::vector<fixed_format::descriptor> inner;
      parse_group(s, i, inner, depth + 1);
      ++i;  // the closing parenthesis
      for (int r = 0; r < repeat; ++r) out.insert(out.end(), inner.begin(), inner.end());
      continue;
    }
    ++i;
    switch (kind) {
      case '/':
        break;
      case 'X':
        dsc.w = repeat;
        repeat = 1;
        break;
      case 'I':
        if (!number(dsc.w) || dsc.w == 0) bad_format(s, "I needs a width");
        break;
      case 'F':
        if (!number(dsc.w) || dsc.w == 0) bad_format(s, "F needs a width");
        skip_blanks();
        if (i >= s.size() || s[i] != '.') bad_format(s, "F needs a number of decimals");
        ++i;
        if (!number(dsc.d)) bad_format(s, "F needs a number of decimals");
        break;
      case 'A':
        number(dsc.w);  // A alone: the item's own length
        break;
      default:
        bad_format(s, "unknown descriptor");
    }
    for (int r = 0; r < repeat; ++r) out.push_back(dsc);
  }
}

}  // namespace

fixed_format::fixed_format(std::string_view description) {
  std::size_t i = 0;
  while (i < description.size() && description[i] == ' ') ++i;
  if (i >= description.size() || description[i] != '(') bad_format(description, "must begin with (");
  ++i;
  parse_group(description, i, descriptors_, 0);
  ++i;
  while (i < description.size() && description[i] == ' ') ++i;
  if (i != description.size()) bad_format(description, "text after the closing parenthesis");
}

std::string fixed_format::write(std::initializer_list<item> items) const {
  return write(std::span<const item>(items.begin(), items.size()));
}

std::string fixed_format::write(std::span<const item> items) const {
  std::string out, line;
  std::size_t k = 0;
  for (const descriptor& dsc : descriptors_) {
    switch (dsc.kind) {
      case '/':
        out += line;
        out += '\n';
        line.clear();
        continue;
      case 'X':
        line.append(static_cast<std::size_t>(dsc.w), ' ');
        continue;
      case '\'':
        line += dsc.text;
        continue;
      default:
        break;
    }
    if (k == items.size()) break;  // no item left for this data descriptor
    const item& it = items[k++];
    if (dsc.kind == 'I') {
      const std::int32_t* v = std::get_if<std::int32_t>(&it);
      if (v == nullptr) throw std::invalid_argument("fixed_format: I descriptor needs an integer item");
      line += format_int(*v, dsc.w);
    } else if (dsc.kind == 'F') {
      const double* v = std::get_if<double>(&it);
      if (v == nullptr) throw std::invalid_argument("fixed_format: F descriptor needs a real item");
      line += format_fixed(*v, dsc.w, dsc.d);
    } else {
      const std::string_view* v = std::get_if<std::string_view>(&it);
      if (v == nullptr) throw std::invalid_argument("fixed_format: A descriptor needs a text item");
      const std::size_t w = dsc.w > 0 ? static_cast<std::size_t>(dsc.w) : v->size();
      if (v->size() >= w) {
        line.append(v->substr(0, w));
      } else {
        line.append(w - v->size(), ' ');
        line.append(*v);
      }
    }
  }
  if (k < items.size()) throw std::invalid_argument("fixed_format: more items than the format takes");
  out += line;
  out += '\n';
  return out;
}

// ---------------------------------------------------------------------------------------
// List-directed output.

std::string list_real(double v) {
  if (std::isnan(v) || std::isinf(v)) return format_fixed(v, 25, 0);
  const std::string sign = std::signbit(v) ? "-" : "";
  if (v == 0.0) return right_justified(sign + "0.0000000000000000", 20) + "     ";

  // Round once to 17 significant digits: d.dddddddddddddddde[+-]xx[x].
  char buf[40];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 16);
  if (ec != std::errc()) throw std::logic_error("list_real: buffer too small");
  const std::string_view sci(buf, static_cast<std::size_t>(ptr - buf));
  const std::string mantissa = std::string(1, sci[0]) + std::string(sci.substr(2, 16));  // 17 digits
  const std::size_t epos = sci.find('e');
  int exponent = 0;
  std::from_chars(sci.data() + epos + 2, sci.data() + sci.size(), exponent);
  if (sci[epos + 1] == '-') exponent = -exponent;

  if (exponent >= -1 && exponent <= 16) {
    std::string fixed;
    if (exponent == -1) {
      fixed = "0." + mantissa;
    } else {
      const std::size_t int_len = static_cast<std::size_t>(exponent) + 1;
      fixed = mantissa.substr(0, int_len) + "." + mantissa.substr(int_len);
    }
    return right_justified(sign + fixed, 20) + "     ";
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  std::string e = std::to_string(magnitude);
  e.insert(0, 3 - (e.size() < 3 ? e.size() : 3), '0');
  return right_justified(sign + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E" + (exponent < 0 ? "-" : "+") + e,
                         25);
}

list_line& list_line::text(std::string_view s) {
  if (!empty_ && !last_was_text_) line_ += ' ';
  line_ += s;
  last_was_text_ = true;
  empty_ = false;
  return *this;
}

list_line& list_line::integer(std::int32_t v) {
  if (!empty_) line_ += ' ';
  line_ += format_int(v, 11);
  last_was_text_ = false;
  empty_ = false;
  return *this;
}

list_line& list_line::real(double v) {
  if (!empty_) line_ += ' ';
  line_ += list_real(v);
  last_was_text_ = false;
  empty_ = false;
  return *this;
}

std::string list_line::str() const { return line_ + "\n"; }

// ---------------------------------------------------------------------------------------
// Output files.

output_file::output_file(std::string file_name) : file_name_(std::move(file_name)) {
  f_ = std::fopen(file_name_.c_str(), "wb");
  if (f_ == nullptr) {
    const int err = errno;
    throw file_fault(shown_name(file_name_) + ": cannot create" + reason(err));
  }
}

output_file::~output_file() {
  if (f_ != nullptr) std::fclose(f_);
}

void output_file::write(std::string_view text) {
  if (f_ == nullptr) throw std::logic_error("output_file: write after close: " + file_name_);
  if (text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) {
    const int err = errno;
    throw file_fault(shown_name(file_name_) + ": write failed" + reason(err));
  }
}

void output_file::close() {
  if (f_ == nullptr) return;
  std::FILE* f = f_;
  f_ = nullptr;
  errno = 0;
  bool failed = std::fflush(f) != 0;
  int err = errno;
  if (std::fclose(f) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) throw file_fault(shown_name(file_name_) + ": write failed" + reason(err));
}

void require_distinct(const output_file& a, const output_file& b) {
  if (a.f_ == nullptr || b.f_ == nullptr) return;
  struct stat sa {};
  struct stat sb {};
  if (fstat(fileno(a.f_), &sa) != 0 || fstat(fileno(b.f_), &sb) != 0) return;
  if (S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) {
    if (a.file_name_ == b.file_name_) throw file_fault(shown_name(a.file_name_) + ": named for two outputs");
    throw file_fault(shown_name(a.file_name_) + " and " + shown_name(b.file_name_) +
                     ": two outputs name the same file");
  }
}

void write_stdout(std::string_view text) {
  errno = 0;
  if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) || std::fflush(stdout) != 0) {
    const int err = errno;
    throw file_fault("standard output: write failed" + reason(err));
  }
}

}  // namespace met::textio
