/*
 * Turns a format description such as "(i5,f8.3)" into a flat list of descriptors once, at
 * construction, and then lays out items against that list as text records. Writing walks the
 * descriptors in order: layout ones add blanks, text or line ends, while the data ones each take
 * the next item and pass numbers to the integer and real formatters. Those formatters also work
 * alone, and a number too wide for its field becomes asterisks instead of shifting later columns.
 * A malformed description, or items that do not match it, throws std::invalid_argument.
 */
#include "common/textio_fixed.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "common/textio_messages.hpp"

namespace met::textio {

// Pads on the left only. A width of zero or less means no fixed width, and a longer text comes
// back uncut; the test on w also keeps a negative width from becoming a huge unsigned count.
std::string right_justified(std::string s, int w) {
  if (w > 0 && static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

namespace {

std::string asterisks(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// The text s in a field of w columns, or asterisks when it does not fit.
std::string fitted(std::string s, int w) {
  if (w > 0 && static_cast<int>(s.size()) > w) return asterisks(w);
  return right_justified(std::move(s), w);
}

}  // namespace

// The minus sign takes a column: -123 fits in 4 columns but gives "***" in 3.
std::string format_int(std::int64_t value, int w) { return fitted(std::to_string(value), w); }

std::string format_fixed(double value, int w, int d) {
  if (d < 0) throw std::invalid_argument("format_fixed: negative number of decimals");
  if (std::isnan(value)) return fitted("NaN", w);
  // The sign bit is read instead of comparing with zero, so -0.0 and small negatives that round to
  // zero keep their minus: -0.001 with d = 2 gives "-0.00".
  const bool negative = std::signbit(value);
  const std::string sign = negative ? "-" : "";
  if (std::isinf(value)) {
    const std::string full = sign + "Infinity";
    // The long spelling is used when it fits: minus infinity needs 9 columns, so a width of 8
    // gives "-Inf" after four blanks, and a width of 3 gives "***".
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
  // to_chars writes no point when d is 0; it is added here, so 5.0 becomes "5." and the point
  // counts towards the width.
  if (d == 0) digits += '.';

  std::string field = sign + digits;
  // The zero before the point of a magnitude below 1 is optional; with no decimals it is
  // the only digit and stays.
  if (w > 0 && static_cast<int>(field.size()) > w && d > 0 && digits[0] == '0') {
    // The test looks at the rounded digits, not the value: -0.5 with w = 3, d = 1 shrinks from
    // "-0.5" to "-.5", while 0.96 with d = 1 is already "1.0" and has no zero to drop.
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
  // Returns false and leaves v untouched when no digit follows, so the caller's preset value
  // stands, as with a repeat count of 1.
  auto number = [&](int& v) -> bool {
    skip_blanks();
    if (i >= s.size() || !is_digit(s[i])) return false;
    long long x = 0;
    while (i < s.size() && is_digit(s[i])) {
      x = x * 10 + (s[i++] - '0');
      // Checked after every digit, so x stays far from overflow and the conversion to int below is
      // exact.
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
    // Commas are merely skipped, so they are optional between descriptors and repeated ones do no
    // harm.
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
          // A doubled quote inside a text stands for one quote: 'it''s' yields it's. The other
          // kind of quote needs no doubling.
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
      // The nested call returns only when it stands on its ')', every other end being a throw, so
      // this step cannot pass the end of s.
      ++i;  // the closing parenthesis
      for (int r = 0; r < repeat; ++r) out.insert(out.end(), inner.begin(), inner.end());
      continue;
    }
    ++i;
    switch (kind) {
      case '/':
        break;
      case 'X':
        // For X the leading number is a width: "3x" becomes one descriptor three columns wide, not
        // three descriptors.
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
    // The expansion lets the writer go through a plain list with no counters: "3f9.3" is stored as
    // three equal F descriptors.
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
    // Leaves the descriptor loop, not just the switch. Blanks, texts and line ends placed before
    // this descriptor have already been written; everything after it is dropped.
    if (k == items.size()) break;  // no item left for this data descriptor
    const item& it = items[k++];
    if (dsc.kind == 'I') {
      // The item must hold exactly the type the descriptor asks for; an integer given to F is
      // refused, not converted.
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
      // A text that is too long keeps its leftmost w characters, unlike numbers, which turn into
      // asterisks; a short one is padded on the left.
      if (v->size() >= w) {
        line.append(v->substr(0, w));
      } else {
        line.append(w - v->size(), ' ');
        line.append(*v);
      }
    }
  }
  // The format is not started again for leftover items.
  if (k < items.size()) throw std::invalid_argument("fixed_format: more items than the format takes");
  // The last line is ended here even when empty, so a format that ends in '/' gives an extra empty
  // line.
  out += line;
  out += '\n';
  return out;
}

}  // namespace met::textio
