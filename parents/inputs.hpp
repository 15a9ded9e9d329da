#pragma once
// The inputs of a parents run read as the program and the Python package read them: orbit
// files into bodies, and the known showers from the published list or a catalogue, with the
// messages each reading gives in the words the program writes on standard error.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bodies/body_record.hpp"
#include "common/run_warnings.hpp"
#include "parents/body_outcome.hpp"

namespace met::parents {

// The messages of one input as they are shown: the first ones as they stand, then one line
// "<file>: N more messages, not shown (only the first K are)" when there were more. Appended
// to out; file is the input's name as messages show it.
void add_shown_messages(std::vector<std::string>& out, const run_warnings& messages, const std::string& file);

// The bodies of the orbit files.
//
// bodies    every body read, in the order of the files and their lines
// faults    lines that are not an orbit of their file's format, all files
// skipped   bodies whose elements are impossible, all files
// messages  the messages to show, file by file in the order of the lines
struct orbit_inputs {
  std::vector<bodies::body_record> bodies;
  std::size_t faults = 0;
  std::size_t skipped = 0;
  std::vector<std::string> messages;
};

// Given:    files   the orbit files; format  theirs, or nothing to tell each from its text
// Returned: their bodies and messages
//
// Notes: a file that cannot be read or is in no format is a file_fault (read_orbit_file).
orbit_inputs read_orbit_files(const std::vector<std::string>& files, std::optional<bodies::orbit_format> format);

// The known showers and what their reading gave: faults counts the faulty lines of the list
// (a catalogue's faults end the reading), messages what to show.
struct shower_inputs {
  known_showers showers;
  std::size_t faults = 0;
  std::vector<std::string> messages;
};

// The usable solutions of the published list, by mdc-import's rules with no option given,
// with the list's code, name, status and parent. A file_fault as read_list_file has them.
shower_inputs read_list_showers(const std::string& file);

// The records of a catalogue in the format of radiants and elements (no codes or names), with
// the catalogue loader's warnings. A file_fault as load_catalogue has them.
shower_inputs read_catalogue_showers(const std::string& file);

}  // namespace met::parents
