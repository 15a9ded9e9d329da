#pragma once
// The work of the radiants program for one shower: the prediction from its orbit, the
// comparison with its catalogue radiant, and every line the run writes of it, made where the
// shower is computed so that showers can be computed on worker threads and written in
// catalogue order.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/inputs.hpp"
#include "common/records.hpp"
#include "common/run_stop.hpp"
#include "geometry/earth_window.hpp"
#include "radiants/log_text.hpp"
#include "radiants/radiants_report.hpp"

namespace met {

// What every shower of a run is computed with.
struct shower_settings {
  const earth_window* win = nullptr;             // the run's Earth time window, shared read-only
  const radiants_parameters* par = nullptr;      // the tolerances and the log switch
  bool log = false;                              // write debug.d
  bool csv = false;                              // write the CSV record
  bool row = false;                              // keep the report's row
  // The showers' names from the published list, by catalogue position (serial - 1); empty
  // when the run was given no list.
  std::span<const report::shower_identity> identities;
};

// Everything the run writes of one shower.
struct shower_output {
  std::string progress;                  // its line on standard output
  std::optional<shower_log> log;         // its blocks of debug.d, when the log is on
  std::optional<consistency_stop> stop;  // the check that ended the run inside this shower
  // Written only when no check stopped the run:
  std::string table;                     // its lines of the result table
  std::string deviations;                // of the deviation list
  std::string csv;                       // its CSV record, when asked for
  std::optional<report::radiants_row> row;  // its row of the report, when asked for
};

// Given:    serial  position of the record in the catalogue (1-based); s  catalogue entry;
//           settings  the run's window, tolerances and outputs
// Returned: the shower's output; a consistency check inside a method is recorded with the
//           log blocks of the methods that completed before it
shower_output compute_shower(std::int32_t serial, const shower_record& s, const shower_settings& settings);

}  // namespace met
