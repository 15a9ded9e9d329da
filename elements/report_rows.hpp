#pragma once
// What the CSV file and the HTML report of the elements program show of a shower, taken
// from its catalogue entry and its rebuilt orbit; no output is written here.

#include <cstdint>
#include <optional>
#include <string>

#include "common/inputs.hpp"
#include "common/records.hpp"
#include "elements/shower_compute.hpp"
#include "elements/elements_report.hpp"
#include "report/extra_outputs.hpp"

namespace met {

// Given:    serial  position of the record in the catalogue (1-based); s  catalogue entry;
//           o  its rebuilt orbit and deviation flags
// Returned: the row: both orbits, the differences (rebuilt minus catalogue, angles as
//           plain numbers) and the flags of the elements the deviation list lists
report::elements_row make_report_row(std::int32_t serial, const shower_record& s, const orbit_outcome& o);

// The settings of the run for the report: catalogue, its size, the published list that
// names the showers (when given), tolerances, the date of the
// run (now) and the program's name.
report::elements_run_info make_run_info(const elements_parameters& par, std::size_t catalogue_size,
                                        const std::optional<std::string>& list_file);

// The CSV and report of the elements program.
using elements_extras = report::extra_outputs<report::elements_row, report::elements_run_info>;
report::extra_format<report::elements_row, report::elements_run_info> elements_extra_format();

}  // namespace met
