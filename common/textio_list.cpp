#include "common/textio_list.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "common/textio_fixed.hpp"

namespace met::textio {

std::string shortest_real(double v) {
  char buf[32];  // the longest shortest form, "-2.2250738585072014e-308", has 24 characters
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) throw std::logic_error("shortest_real: buffer too small");
  return std::string(buf, ptr);
}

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
  // Starts past the e and its sign, because from_chars accepts no plus sign.
  std::from_chars(sci.data() + epos + 2, sci.data() + sci.size(), exponent);
  if (sci[epos + 1] == '-') exponent = -exponent;

  if (exponent >= -1 && exponent <= 16) {
    std::string fixed;
    if (exponent == -1) {
      fixed = "0." + mantissa;
    } else {
      // For 122.5 the exponent is 2, so three digits precede the point and 14 follow it.
      const std::size_t int_len = static_cast<std::size_t>(exponent) + 1;
      fixed = mantissa.substr(0, int_len) + "." + mantissa.substr(int_len);
    }
    return right_justified(sign + fixed, 20) + "     ";
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  std::string e = std::to_string(magnitude);
  // Pads to three digits, 5 giving 005; capping the size at 3 keeps the unsigned subtraction from
  // wrapping.
  e.insert(0, 3 - (e.size() < 3 ? e.size() : 3), '0');
  return right_justified(sign + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E" + (exponent < 0 ? "-" : "+") + e,
                         25);
}

list_line& list_line::text(std::string_view s) {
  // line_ already starts with a blank, so only empty_ can tell whether an item came before.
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

}  // namespace met::textio
