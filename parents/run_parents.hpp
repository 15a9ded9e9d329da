#pragma once
// The parents program: reads orbit files of comets and asteroids, predicts for every body
// whose orbit comes near the Earth's the showers its two nodes would give, by the radiants
// program's six methods, and, given the published list of all meteor showers or a
// catalogue, the known showers each body may feed.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bodies/body_record.hpp"
#include "common/command_line.hpp"
#include "matching/shower_match.hpp"

namespace met::parents {

// What a run is asked to do.
struct parents_settings {
  std::vector<std::string> orbit_files;
  std::optional<bodies::orbit_format> format;  // none: told from each file's text
  double max_moid_au = 0.2;                    // infinity: every body
  std::optional<std::string> list_file;        // the published list to match against
  std::optional<std::string> catalogue_file;   // or a catalogue in the programs' format
  match_settings match;
  std::optional<std::string> csv_file;      // one record per body and node
  std::optional<std::string> matches_file;  // one record per candidate
  std::optional<std::string> report_file;   // the HTML report
  unsigned threads = 0;                     // threads that compute, the writing one among them; 0: the CPUs this process may run on
};

// The program's command line.
command_interface parents_interface();

// The settings a command line asks for; a value that is not what its option takes is a
// usage_error.
parents_settings settings_from(const command_line& given);

// One whole run.
//
// Given:    settings
// Returned: the exit status: 0, or 2 when a line of an orbit file or of the list was not
//           read (named on standard error; the other lines were computed)
//
// Notes: the table goes to standard output; the messages of each input go to standard error
// as soon as it is read, and one summary line at the end. Throws file_fault for an input
// that cannot be read and for an output that cannot be opened (nothing is then written) or
// written.
int run_parents(const parents_settings& settings);

}  // namespace met::parents
