// Fixed-column and list-directed writers over arbitrary doubles, integers and widths.
// Bytes 0-7 give a double, 8 a field width, 9 a number of decimals, 10-17 an integer.
// Checked: every field has its width; Fw.d writes what the C library prints with %#.*f (the
// zero before the point dropped only when the field is too narrow for it), reads back within
// half a unit of its last decimal, and turns to asterisks only when the value does not fit;
// Iw reads back exactly; a list-directed real has 25 columns and reads back to the same
// double.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "common/textio.hpp"

namespace {

using met::textio::format_fixed;
using met::textio::format_int;
using met::textio::list_real;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool all_asterisks(const std::string& s) { return !s.empty() && s.find_first_not_of('*') == std::string::npos; }

// The field without its leading blanks; blanks elsewhere are a fault.
std::string body_of(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  check(first != std::string::npos);
  const std::string body = field.substr(first);
  check(body.find(' ') == std::string::npos);
  return body;
}

void check_fixed(double v, int w, int d) {
  const std::string field = format_fixed(v, w, d);
  const std::string free = format_fixed(v, 0, d);  // no width: the text alone
  if (w > 0) check(static_cast<int>(field.size()) == w);

  if (std::isnan(v)) {
    check(free == "NaN");
  } else if (std::isinf(v)) {
    check(free == (v < 0 ? "-Infinity" : "Infinity"));
  } else {
    char expected[800];
    std::snprintf(expected, sizeof expected, "%#.*f", d, v);
    check(free == expected);
    // The printed decimal is the nearest one: within half a unit of the last decimal.
    long double half_unit = 0.5L;
    for (int k = 0; k < d; ++k) half_unit /= 10;
    const long double printed = std::strtold(free.c_str(), nullptr);
    const long double error = std::fabs(printed - static_cast<long double>(v));
    check(error <= half_unit * (1 + 1e-15L) + std::fabs(static_cast<long double>(v)) * 1e-18L);
  }
  if (w <= 0) {
    check(field == free);
    return;
  }

  // The zero before the point goes first when the field is too narrow.
  std::string shortest = free;
  const std::size_t sign = shortest[0] == '-' ? 1 : 0;
  if (d > 0 && shortest.size() > sign + 1 && shortest[sign] == '0' && shortest[sign + 1] == '.') {
    shortest.erase(sign, 1);
  }
  if (std::isinf(v) && static_cast<int>(free.size()) > w) shortest = v < 0 ? "-Inf" : "Inf";
  if (static_cast<int>(shortest.size()) > w) {
    check(all_asterisks(field));
    return;
  }
  const std::string body = body_of(field);
  check(body == (static_cast<int>(free.size()) <= w ? free : shortest));
}

void check_int(std::int64_t value, int w) {
  const std::string field = format_int(value, w);
  const std::string digits = std::to_string(value);
  if (w <= 0) {
    check(field == digits);
    return;
  }
  check(static_cast<int>(field.size()) == w);
  if (static_cast<int>(digits.size()) > w) {
    check(all_asterisks(field));
    return;
  }
  const std::string body = body_of(field);
  check(std::strtoll(body.c_str(), nullptr, 10) == value && body == digits);
}

void check_list_real(double v) {
  const std::string field = list_real(v);
  check(field.size() == 25);
  const std::string body = body_of(field.substr(0, field.find_last_not_of(' ') + 1));
  if (std::isnan(v)) {
    check(body == "NaN");
    return;
  }
  const double back = std::strtod(body.c_str(), nullptr);
  check(std::memcmp(&back, &v, sizeof v) == 0);  // 17 significant digits give the same double
  std::size_t digits = 0;
  for (char c : body) digits += c >= '0' && c <= '9';
  if (std::isfinite(v)) {
    const bool exponent_form = body.find('E') != std::string::npos;
    const bool below_one = v != 0 && body.find("0.") == (body[0] == '-' ? 1u : 0u);  // 0.1 to 1: a zero in front
    check(digits == (exponent_form ? 17u + 3u : below_one ? 18u : 17u));
    if (!exponent_form) check(field.substr(20) == "     ");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[18] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  double v;
  std::memcpy(&v, bytes, sizeof v);
  const int w = static_cast<int>(bytes[8]) - 8;  // -8 .. 247
  const int d = bytes[9] % 41;                    // 0 .. 40
  std::int64_t n;
  std::memcpy(&n, bytes + 10, sizeof n);

  check_fixed(v, w, d);
  check_int(n, w);
  check_int(static_cast<std::int32_t>(n), w);
  check_list_real(v);

  bool refused = false;
  try {
    format_fixed(v, w, -1 - d);
  } catch (const std::invalid_argument&) {
    refused = true;
  }
  check(refused);  // a negative number of decimals is a fault of the caller
  return 0;
}
