#pragma once
// The radiants program: reads inparams.rad and the shower catalogue, predicts every
// shower's radiant from its mean orbit by all methods, and writes the result table, the
// deviation list, the optional log debug.d and the progress lines.

#include <cstddef>

#include "common/run_warnings.hpp"
#include "common/extra_request.hpp"

namespace met {

struct run_settings {
  unsigned threads = 0;                 // threads computing showers, the writing one among them;
                                        // 0: the CPUs this process may run on
  std::size_t showers_per_thread = 32;  // showers computed ahead of the output, per thread
};

// One whole run in the working directory.
//
// Given:    settings  thread count and look-ahead (the output does not depend on them);
//           extras  the CSV file and the HTML report asked for, if any, and the published
//                   list that names the showers in them
// Returned: nothing; the files are written and closed and the closing line is on standard
//           output; warnings  what the reading of the inputs passed over (values after a
//           record, ...) and the catalogue records the list does not name, for the program
//           to write
//
// Notes: throws file_fault for a missing or bad input file, the list included (before any
// output file is opened), and for a failed write or close; throws consistency_stop after
// writing every line that precedes the failed check and closing the files. The CSV file and
// the report, when asked for, are opened together with the classic outputs; at a
// consistency check they hold the showers before it, the report marked as an incomplete
// run. Showers are computed on worker threads when more than one is available, and written
// in catalogue order, byte for byte as a run on one thread writes them.
void run_radiants(const run_settings& settings, run_warnings& warnings, const extra_request& extras = {});

}  // namespace met
