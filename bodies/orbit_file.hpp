#pragma once
// Orbit files of comets and asteroids read into bodies: the format told from the content or
// chosen by name, every line read, and the faults and skipped bodies collected for the
// caller.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bodies/body_record.hpp"
#include "bodies/line_fields.hpp"
#include "common/run_warnings.hpp"

namespace met::bodies {

// The format of a name as a command line gives it: "comet", "minor-planet" or "plain";
// nothing for any other text.
std::optional<orbit_format> format_by_name(std::string_view name);

// The name of a format, as format_by_name takes it.
std::string_view format_name(orbit_format format);

// The format of an orbit file told from its text.
//
// Given:    text  the whole file
// Returned: the format of the first line that reads as an orbit of one of the three
//           formats, tried in the order minor-planet, comet, plain; nothing when no line
//           does
//
// Notes: the lines are those of read_orbit_text (a carriage return before the line feed
// dropped); blank lines and lines whose first character other than a blank or tab is '#'
// are passed over, and so is every line that reads as no orbit (a header, a faulty line).
// The three layouts exclude one another on real lines: a minor-planet line begins with a
// packed designation and has a packed epoch in columns 21-25, a comet line has its orbit
// type in column 5 and blank columns between its fields, and a plain line holds exactly six
// fields, five of them numbers. Only whether a line reads counts, not whether its elements
// are possible.
std::optional<orbit_format> detect_format(std::string_view text);

// One line read by its format's reader: read_comet_line, read_minor_planet_line or
// read_plain_line (see their contracts; the line without its line end).
line_reading read_orbit_line(orbit_format format, std::string_view line);

// What reading an orbit file gives.
//
// bodies       the bodies read, in the order of the file
// lines        lines in the file (a last line without a line feed counts)
// passed_over  blank lines, comments of a plain list, and the header of a minor-planet file
// faults       one message per line that is not an orbit of the format:
//              "NEA.txt: line 7: columns 93-103 (a): \"1.2x\" is not a number"
// skipped      one message per body whose elements are impossible, which is left out:
//              "NEA.txt: line 9: (3200) Phaethon: e = -0.1 is below 0; the body is skipped"
// messages     both kinds together, in the order of the lines, for a program to show
// The message lists keep their first messages and count the others, so that a file with a
// fault on every line cannot fill the memory. lines = bodies + passed_over + faults +
// skipped, the last two counted in full.
struct orbit_file_result {
  orbit_format format = orbit_format::plain;
  std::vector<body_record> bodies;
  std::size_t lines = 0;
  std::size_t passed_over = 0;
  run_warnings faults;
  run_warnings skipped;
  run_warnings messages;

  explicit orbit_file_result(std::size_t kept_messages = run_warnings::DEFAULT_KEPT)
      : faults(kept_messages), skipped(kept_messages), messages(kept_messages) {}
};

// Reads the text of an orbit file in a given format.
//
// Given:    file_name      the file's name, for the records and the messages
//           text           the whole file
//           format         its format
//           kept_messages  how many messages of each list are kept
// Returned: the bodies, the counts and the messages
//
// Notes:
// - Lines end with a line feed; one carriage return before it is dropped (CR LF files), a
//   last line without a line feed is read like the others. Lines that are blank (blanks
//   and tabs only) are passed over in every format, lines whose first character other than
//   a blank or tab is '#' in a plain list.
// - A minor-planet file may begin with a header that ends in a line beginning with
//   "-----" (as MPCORB.DAT does): when no line before the first such line reads as an
//   orbit, the lines up to and including it are passed over.
// - Each other line goes to its format's line reader (read_comet_line,
//   read_minor_planet_line, read_plain_line); a fault becomes a message, and a body whose
//   elements are impossible (element_problems) is skipped with a message. Nothing is
//   thrown for a line.
orbit_file_result read_orbit_text(const std::string& file_name, std::string_view text, orbit_format format,
                                  std::size_t kept_messages = run_warnings::DEFAULT_KEPT);

// Reads an orbit file.
//
// Given:    file_name      the file
//           format         its format, or nothing to tell it from the text (detect_format)
//           kept_messages  as for read_orbit_text
// Returned: as read_orbit_text
//
// Notes: the file is read whole by the bounded read of the free-format reader
// (textio::record_reader::open). A file that does not exist or cannot be read, one that is
// not a regular file (a directory, a device; a pipe is read), one larger than 64 MiB, and,
// when the format is to be told, one in which no line reads as an orbit of any format are
// a file_fault naming the file.
orbit_file_result read_orbit_file(const std::string& file_name, std::optional<orbit_format> format,
                                  std::size_t kept_messages = run_warnings::DEFAULT_KEPT);

}  // namespace met::bodies
