// One line of a plain list (contract in plain_line.hpp).

#include "bodies/plain_line.hpp"

#include <string>
#include <vector>

#include "common/textio_messages.hpp"

namespace met::bodies {

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t'; }

constexpr const char* field_names[] = {"name", "q", "e", "argument of perihelion", "node", "inclination"};
constexpr std::size_t element_index[] = {el::q, el::e, el::arg, el::node, el::incl};

std::string field_label(std::size_t k) { return "field " + std::to_string(k + 1) + " (" + field_names[k] + ")"; }

}  // namespace

line_reading read_plain_line(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && is_separator(line[i])) ++i;

  std::string_view name;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) {
      return line_fault{"the quote opened at column " + std::to_string(i + 1) + " is never closed"};
    }
    name = line.substr(i + 1, close - i - 1);
    i = close + 1;
    if (i < line.size() && !is_separator(line[i])) {
      return line_fault{"column " + std::to_string(i + 1) + ": \"" + textio::shown_text(line.substr(i)) +
                        "\" follows the closing quote without a blank"};
    }
  } else {
    const std::size_t start = i;
    while (i < line.size() && !is_separator(line[i])) ++i;
    name = line.substr(start, i - start);
  }
  if (name.empty()) return line_fault{field_label(0) + ": the name is empty"};
  if (!printable_name(name)) {
    return line_fault{field_label(0) + ": \"" + textio::shown_text(name) +
                      "\" holds a control character or bytes that are not UTF-8"};
  }

  // The fields after the name, up to a comment.
  std::vector<std::string_view> values;
  for (;;) {
    while (i < line.size() && is_separator(line[i])) ++i;
    if (i == line.size() || line[i] == '#') break;
    const std::size_t start = i;
    while (i < line.size() && !is_separator(line[i])) ++i;
    values.push_back(line.substr(start, i - start));
  }
  if (values.size() != 5) {
    const std::size_t n = values.size() + 1;
    return line_fault{std::to_string(n) + (n == 1 ? " field" : " fields") +
                      " where a plain orbit line has 6: name q e peri node incl"};
  }

  body_record body;
  body.format = orbit_format::plain;
  body.designation = std::string(name);
  for (std::size_t k = 0; k < 5; ++k) {
    const std::optional<double> v = decimal_number(values[k], true);
    if (!v) return line_fault{field_label(k + 1) + ": \"" + textio::shown_text(values[k]) + "\" is not a number"};
    body.orbit[element_index[k]] = *v;
  }
  return body;
}

}  // namespace met::bodies
