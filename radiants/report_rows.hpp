#pragma once
// What the CSV file and the HTML report of the radiants program show of a shower, taken
// from its computed outcome and its prediction; no output is written here.

#include <cstdint>
#include <array>
#include <optional>
#include <span>

#include "common/inputs.hpp"
#include "common/records.hpp"
#include "methods/prediction.hpp"
#include "radiants/deviations.hpp"
#include "report/extra_outputs.hpp"
#include "radiants/radiants_report.hpp"

namespace met {

// A method's solution as the CSV file and the report show it: its LS, RA, DEC, Vg and change
// measure when the measure is below 99.999 (or not a number), and nothing else.
report::method_solution reported_solution(const met::method_solution& sol);
// Both solutions of every method, in method order; a method beyond those given shows none.
std::array<std::array<report::method_solution, 2>, method_count> reported_methods(std::span<const method_result> results);

// Given:    serial  position of the record in the catalogue (1-based); s  catalogue entry;
//           runs  its methods (every method completed); chosen  its prediction, if any;
//           d  its comparison with the catalogue
// Returned: the row: the prediction with its change measure, the deviations and flags as
//           the deviation list takes them, both closest-approach distances and every
//           method's two solutions
report::radiants_row make_report_row(std::int32_t serial, const shower_record& s, const method_runs& runs,
                                     const std::optional<prediction>& chosen, const shower_deviations& d);

// The settings of the run for the report: catalogue, its size, tolerances, method letters,
// the date of the run (now) and the program's name.
report::radiants_run_info make_run_info(const radiants_parameters& par, std::size_t catalogue_size);

// The CSV and report of the radiants program.
using radiants_extras = report::extra_outputs<report::radiants_row, report::radiants_run_info>;
report::extra_format<report::radiants_row, report::radiants_run_info> radiants_extra_format();

}  // namespace met
