// Pieces shared by the line readers (contracts in line_fields.hpp).

#include "bodies/line_fields.hpp"

#include <charconv>
#include <string>

#include "bodies/designation.hpp"
#include "common/textio_messages.hpp"

namespace met::bodies {

using textio::is_digit;

std::optional<double> decimal_number(std::string_view text, bool exponent) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && exponent && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent_digits) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // from_chars takes no plus sign; what is left is exactly the grammar above.
  const std::size_t start = text[0] == '+' ? mantissa : 0;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), v,
                                         exponent ? std::chars_format::general : std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<std::int32_t> whole_number(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

int days_in_month(std::int32_t year, std::int32_t month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year <= 1582 || year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : days[month - 1];
}

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool printable_name(std::string_view text) {
  const std::string s(text);
  return s.empty() || textio::shown_name(s) == s;  // shown_name writes a word for an empty name
}

std::string_view columns_of(std::string_view line, column_field f) {
  if (line.size() < f.first) return {};
  return line.substr(f.first - 1, f.last - f.first + 1);
}

std::string field_label(column_field f) {
  if (f.first == f.last) return "column " + std::to_string(f.first) + " (" + f.name + ")";
  return "columns " + std::to_string(f.first) + "-" + std::to_string(f.last) + " (" + f.name + ")";
}

line_fault field_fault(column_field f, std::string_view text, std::string_view expected) {
  if (without_blanks(text).empty()) {
    return {field_label(f) + (f.first == f.last ? " is blank" : " are blank") + " where " + std::string(expected) +
            " belongs"};
  }
  return {field_label(f) + ": \"" + textio::shown_text(text) + "\" is not " + std::string(expected)};
}

std::optional<double> real_field(std::string_view line, column_field f, std::optional<line_fault>& fault) {
  const std::string_view text = columns_of(line, f);
  const std::optional<double> v = decimal_number(without_blanks(text), false);
  if (!v && !fault) fault = field_fault(f, text, "a number");
  return v;
}

std::optional<line_fault> separator_fault(std::string_view line, std::span<const blank_columns> separators) {
  for (const blank_columns& s : separators) {
    for (std::size_t c = s.first; c <= s.last && c <= line.size(); ++c) {
      if (line[c - 1] != ' ') {
        return line_fault{"column " + std::to_string(c) + " holds \"" + textio::shown_text(line.substr(c - 1, 1)) +
                          "\" where a blank separates " + s.before + " and " + s.after +
                          " (a field shifted by a column?)"};
      }
    }
  }
  return std::nullopt;
}

std::optional<line_fault> take_readable_name(std::string_view line, column_field f, const char* key_columns,
                                             body_record& body) {
  const std::string_view readable = without_blanks(columns_of(line, f));
  if (readable.empty()) return std::nullopt;
  if (!printable_name(readable)) {
    return line_fault{field_label(f) + ": \"" + textio::shown_text(readable) +
                      "\" holds a control character or bytes that are not UTF-8"};
  }
  const std::optional<std::string> name = readable_name(body.format, body.designation, readable);
  if (!name) {
    return line_fault{field_label(f) + ": \"" + textio::shown_text(readable) +
                      "\" does not begin with the designation " + body.designation + " of " + key_columns};
  }
  body.name = *name;
  return std::nullopt;
}

std::optional<line_fault> layout_fault(std::string_view line, std::size_t needed, std::string_view needs,
                                       std::span<const blank_columns> separators) {
  if (line.size() < needed) {
    return line_fault{"the line ends after column " + std::to_string(line.size()) + "; " + std::string(needs)};
  }
  return separator_fault(line, separators);
}

}  // namespace met::bodies
