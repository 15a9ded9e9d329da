// Orbit files read into bodies (contracts in orbit_file.hpp).

#include "bodies/orbit_file.hpp"

#include <sys/stat.h>

#include <variant>

#include "bodies/comet_line.hpp"
#include "bodies/designation.hpp"
#include "bodies/element_check.hpp"
#include "bodies/minor_planet_line.hpp"
#include "bodies/plain_line.hpp"
#include "common/run_stop.hpp"
#include "common/textio_messages.hpp"
#include "common/textio_files.hpp"

namespace met::bodies {

namespace {

// The lines of a text in turn, each without its line feed and one carriage return before it.
class line_cursor {
 public:
  explicit line_cursor(std::string_view text) : text_(text) {}

  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  std::size_t number() const { return number_; }  // of the last line given, from 1

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t number_ = 0;
};

bool is_blank_line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool is_comment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

bool reads_as(orbit_format format, std::string_view line) {
  return std::holds_alternative<body_record>(read_orbit_line(format, line));
}

// The number of lines of a minor-planet file's header (MPCORB.DAT's), 0 when it has none:
// the lines up to the first one beginning with "-----", when none before it reads as an
// orbit.
std::size_t header_lines(std::string_view text) {
  line_cursor lines(text);
  std::string_view line;
  while (lines.next(line)) {
    if (line.substr(0, 5) == "-----") return lines.number();
    if (!is_blank_line(line) && reads_as(orbit_format::minor_planet, line)) return 0;
  }
  return 0;
}

}  // namespace

line_reading read_orbit_line(orbit_format format, std::string_view line) {
  switch (format) {
    case orbit_format::comet:
      return read_comet_line(line);
    case orbit_format::minor_planet:
      return read_minor_planet_line(line);
    case orbit_format::plain:
      break;
  }
  return read_plain_line(line);
}

std::optional<orbit_format> format_by_name(std::string_view name) {
  if (name == "comet") return orbit_format::comet;
  if (name == "minor-planet") return orbit_format::minor_planet;
  if (name == "plain") return orbit_format::plain;
  return std::nullopt;
}

std::string_view format_name(orbit_format format) {
  switch (format) {
    case orbit_format::comet:
      return "comet";
    case orbit_format::minor_planet:
      return "minor-planet";
    case orbit_format::plain:
      break;
  }
  return "plain";
}

std::optional<orbit_format> detect_format(std::string_view text) {
  line_cursor lines(text);
  std::string_view line;
  while (lines.next(line)) {
    if (is_blank_line(line) || is_comment(line)) continue;
    for (const orbit_format f : {orbit_format::minor_planet, orbit_format::comet, orbit_format::plain}) {
      if (reads_as(f, line)) return f;
    }
  }
  return std::nullopt;
}

orbit_file_result read_orbit_text(const std::string& file_name, std::string_view text, orbit_format format,
                                  std::size_t kept_messages) {
  orbit_file_result result(kept_messages);
  result.format = format;
  const std::string shown = textio::shown_name(file_name);
  const std::size_t header = format == orbit_format::minor_planet ? header_lines(text) : 0;

  line_cursor lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t n = lines.number();
    if (n <= header || is_blank_line(line) || (format == orbit_format::plain && is_comment(line))) {
      ++result.passed_over;
      continue;
    }
    const std::string where = shown + ": line " + std::to_string(n) + ": ";
    line_reading reading = read_orbit_line(format, line);
    if (const line_fault* fault = std::get_if<line_fault>(&reading)) {
      result.faults.add(where + fault->what);
      result.messages.add(where + fault->what);
      continue;
    }
    body_record& body = std::get<body_record>(reading);
    body.file = file_name;
    body.line = n;
    const std::string problems = element_problems(body);
    if (!problems.empty()) {
      const std::string message = where + full_name(body) + ": " + problems + "; the body is skipped";
      result.skipped.add(message);
      result.messages.add(message);
      continue;
    }
    result.bodies.push_back(std::move(body));
  }
  result.lines = lines.number();
  return result;
}

orbit_file_result read_orbit_file(const std::string& file_name, std::optional<orbit_format> format,
                                  std::size_t kept_messages) {
  // A directory or a device is refused before it is read; a name that stat cannot follow
  // is left to the open, which names the system's reason.
  struct stat st {};
  if (file_name.find('\0') == std::string::npos && ::stat(file_name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISFIFO(st.st_mode)) {
    throw file_fault(textio::shown_name(file_name) + ": cannot read: not a regular file" +
                     (S_ISDIR(st.st_mode) ? " (a directory)" : ""));
  }
  const std::string text = textio::read_input_file(file_name);
  if (!format) {
    format = detect_format(text);
    if (!format) {
      throw file_fault(textio::shown_name(file_name) +
                       ": no line reads as an orbit of the comet, minor-planet or plain format");
    }
  }
  return read_orbit_text(file_name, text, *format, kept_messages);
}

}  // namespace met::bodies
