// Packed designations of the Minor Planet Center unpacked (contracts in designation.hpp).

#include "bodies/designation.hpp"

#include <cstdint>

#include "bodies/line_fields.hpp"
#include "common/textio_messages.hpp"

namespace met::bodies {

namespace {

using textio::is_digit;

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// A digit of base 62: 0-9, then A-Z for 10-35 and a-z for 36-61; -1 for anything else.
int base62(char c) {
  if (is_digit(c)) return c - '0';
  if (is_upper(c)) return c - 'A' + 10;
  if (is_lower(c)) return c - 'a' + 36;
  return -1;
}

// The first two digits of a year from its century letter: I 18, J 19, K 20 (A 10 ... L 21).
int century(char c) { return c >= 'A' && c <= 'L' ? c - 'A' + 10 : -1; }

bool is_half_month(char c) { return is_upper(c) && c != 'I' && c != 'Z'; }
bool is_second_letter(char c) { return is_upper(c) && c != 'I'; }

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The year, half-month letter and cycle count of the first six characters of a packed
// provisional designation ("K24E01"); nothing when they are not of that form.
struct provisional_head {
  int year;
  char half_month;
  int cycle;
};

std::optional<provisional_head> read_head(std::string_view p) {
  const int c = century(p[0]);
  const int tens = base62(p[4]);
  if (c < 0 || !is_digit(p[1]) || !is_digit(p[2]) || !is_half_month(p[3]) || tens < 0 || !is_digit(p[5])) {
    return std::nullopt;
  }
  return provisional_head{c * 100 + (p[1] - '0') * 10 + (p[2] - '0'), p[3], tens * 10 + (p[5] - '0')};
}

// "2003 EH1", "2019 AA": the year, the half-month letter, the second letter, and the cycle
// count when it is not zero.
std::string minor_planet_form(const provisional_head& h, char second) {
  std::string out = std::to_string(h.year) + ' ' + h.half_month + second;
  if (h.cycle > 0) out += std::to_string(h.cycle);
  return out;
}

// The seven characters of a comet's packed provisional designation: "1995 O1",
// "2004 V5-A", "1997 BA6".
std::optional<std::string> comet_provisional(std::string_view p) {
  const std::optional<provisional_head> h = read_head(p);
  if (!h) return std::nullopt;
  const char last = p[6];
  if (is_second_letter(last)) return minor_planet_form(*h, last);
  if (h->cycle == 0) return std::nullopt;
  std::string out = std::to_string(h->year) + ' ' + h->half_month + std::to_string(h->cycle);
  if (is_lower(last)) {
    out += '-';
    out += static_cast<char>(last - 'a' + 'A');
  } else if (last != '0') {
    return std::nullopt;
  }
  return out;
}

std::string numbered(std::int64_t n) { return '(' + std::to_string(n) + ')'; }

}  // namespace

std::optional<std::string> unpack_minor_planet(std::string_view packed) {
  const std::string_view p = without_trailing_blanks(packed);
  if (p.size() == 5) {
    if (p[0] == '~') {
      std::int64_t v = 0;
      for (std::size_t k = 1; k < 5; ++k) {
        const int d = base62(p[k]);
        if (d < 0) return std::nullopt;
        v = v * 62 + d;
      }
      return numbered(620000 + v);
    }
    const int lead = base62(p[0]);
    if (lead < 0) return std::nullopt;
    std::int64_t v = lead;
    for (std::size_t k = 1; k < 5; ++k) {
      if (!is_digit(p[k])) return std::nullopt;
      v = v * 10 + (p[k] - '0');
    }
    if (v == 0) return std::nullopt;
    return numbered(v);
  }
  if (p.size() != 7) return std::nullopt;
  // Survey designations: "PLS2040" is 2040 P-L, "T1S3138" 3138 T-1.
  const std::string_view survey = p.substr(0, 3);
  if (survey == "PLS" || survey == "T1S" || survey == "T2S" || survey == "T3S") {
    for (std::size_t k = 3; k < 7; ++k) {
      if (!is_digit(p[k])) return std::nullopt;
    }
    std::string out(p.substr(3));
    out += survey == "PLS" ? " P-L" : std::string(" T-") + survey[1];
    return out;
  }
  const std::optional<provisional_head> h = read_head(p);
  if (!h || !is_second_letter(p[6])) return std::nullopt;
  return minor_planet_form(*h, p[6]);
}

std::optional<std::string> unpack_comet(std::string_view columns) {
  if (columns.size() != 12) return std::nullopt;
  const std::string_view number = columns.substr(0, 4);
  const char type = columns[4];
  const std::string_view provisional = columns.substr(5, 7);
  if (std::string_view("PCDXIA").find(type) == std::string_view::npos) return std::nullopt;

  if (all_blank(number)) {
    const std::optional<std::string> p = comet_provisional(provisional);
    if (!p) return std::nullopt;
    return std::string(1, type) + '/' + *p;
  }
  // A number, right-aligned; leading zeros as the MPC writes them ("0001").
  std::size_t first = number.find_first_not_of(' ');
  std::int64_t n = 0;
  for (std::size_t k = first; k < 4; ++k) {
    if (!is_digit(number[k])) return std::nullopt;
    n = n * 10 + (number[k] - '0');
  }
  if (n == 0) return std::nullopt;
  std::string out = std::to_string(n) + type;

  std::string fragment;
  if (all_blank(provisional.substr(0, 5))) {
    // Blank, or a fragment's letters right-aligned in columns 11-12: " a", "bt".
    const std::string_view letters = provisional.substr(5);
    if (letters[0] != ' ' && letters[1] == ' ') return std::nullopt;
    for (const char c : letters) {
      if (c == ' ') continue;
      if (!is_lower(c)) return std::nullopt;
      fragment += static_cast<char>(c - 'a' + 'A');
    }
  } else {
    if (!comet_provisional(provisional)) return std::nullopt;
    if (is_lower(provisional[6])) fragment = static_cast<char>(provisional[6] - 'a' + 'A');
  }
  if (!fragment.empty()) out += '-' + fragment;
  return out;
}

std::optional<calendar_date> unpack_epoch(std::string_view packed) {
  if (packed.size() != 5) return std::nullopt;
  const int c = century(packed[0]);
  if (c < 0 || !is_digit(packed[1]) || !is_digit(packed[2])) return std::nullopt;
  const int month = base62(packed[3]);
  const int day = base62(packed[4]);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const int year = c * 100 + (packed[1] - '0') * 10 + (packed[2] - '0');
  if (day > days_in_month(year, month)) return std::nullopt;
  return calendar_date{year, month, static_cast<double>(day)};
}

std::optional<std::string> readable_name(orbit_format format, std::string_view designation, std::string_view readable) {
  if (readable.substr(0, designation.size()) != designation) return std::nullopt;
  std::string_view rest = readable.substr(designation.size());
  if (rest.empty()) return std::string();
  const bool comet = format == orbit_format::comet;
  if (rest[0] != ' ' && !(comet && rest[0] == '/')) return std::nullopt;
  if (rest[0] == '/') rest.remove_prefix(1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  rest = without_trailing_blanks(rest);
  if (comet && rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

std::string full_name(const body_record& body) {
  if (body.name.empty() || body.format == orbit_format::plain) return body.designation;
  if (body.format == orbit_format::minor_planet) return body.designation + ' ' + body.name;
  // Numbered comets write the name after a slash, the others in parentheses.
  if (is_digit(body.designation[0])) return body.designation + '/' + body.name;
  return body.designation + " (" + body.name + ')';
}

}  // namespace met::bodies
