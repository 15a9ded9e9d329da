#pragma once
// The elements program: reads inparams.ele and the shower catalogue, rebuilds every
// shower's orbit from its observed radiant, and writes the table of the catalogue orbit
// beside the rebuilt one, the list of the elements beyond tolerance and the closing line.

#include <string>

#include "common/run_warnings.hpp"
#include "common/extra_request.hpp"

namespace met {

// One whole run in the working directory.
//
// Given:    parameter_file  the parameter file (inparams.ele in the program): the catalogue,
//                           the table and deviation file names and the five tolerances
//                           q (au), e, arg, node, i (deg)
//           extras          the CSV file and the HTML report asked for, if any, and the
//                           published list that names the showers in them
// Returned: nothing; the files are written and closed and the closing line is on standard
//           output; warnings  what the reading of the inputs passed over and the catalogue
//           records the list does not name, for the program to write
//
// Notes: throws file_fault for a missing or bad input file, the list included (before any
// output file is opened), and for a failed write or close; throws consistency_stop after
// writing the lines of every shower that precedes the failed check and closing the files.
// The CSV file and the report, when asked for, are opened together with the classic
// outputs; at a consistency check they hold the showers before it, the report marked as an
// incomplete run.
void run_elements(const std::string& parameter_file, run_warnings& warnings, const extra_request& extras = {});

}  // namespace met
