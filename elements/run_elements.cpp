#include "elements/elements.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "common/inputs.hpp"
#include "common/program.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "elements/report_rows.hpp"
#include "elements/table_text.hpp"
#include "elements/shower_compute.hpp"

namespace met {

namespace {

// The output files, opened together in the order table, deviation list, CSV file, report.
run_files open_files(const std::string& parameter_file, const elements_parameters& par, const extra_request& extras) {
  return run_files({{"the parameter file", parameter_file}, {"the catalogue", par.catalogue_file}},
                   {{"the result table", par.table_file}, {"the deviation list", par.deviation_file}}, extras);
}

// Writes the table lines and the deviation lines of shower `serial`, and hands its row to
// the CSV file and the report.
void write_shower(std::int32_t serial, const shower_record& s, const orbit_outcome& o,
                  const std::vector<report::shower_identity>& identities, run_files& files, elements_extras& extras) {
  files.table.write(orbit_table_lines(serial, s, o.rebuilt));
  files.deviations.write(orbit_deviation_lines(s, o.rebuilt, o.deviations));
  if (!extras.wanted()) return;
  report::elements_row row = make_report_row(serial, s, o);
  if (!identities.empty()) row.identity = identities[static_cast<std::size_t>(serial - 1)];
  extras.add(std::move(row));
}

}  // namespace

void run_elements(const std::string& parameter_file, run_warnings& warnings,
                  const extra_request& extra_request) {
  const elements_parameters par = read_elements_parameters(parameter_file, warnings);
  const std::vector<shower_record> catalogue = load_catalogue(par.catalogue_file, warnings);
  const std::vector<report::shower_identity> identities =
      extra_request.list_file ? report::identities_from_list(*extra_request.list_file, par.catalogue_file, catalogue, warnings)
                              : std::vector<report::shower_identity>{};

  run_files files = open_files(parameter_file, par, extra_request);
  elements_extras extras(files.csv, files.report, elements_extra_format(),
                         make_run_info(par, catalogue.size(), extra_request.list_file));
  files.table.write(orbit_table_header());

  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    orbit_outcome o;
    try {
      o = compute_orbit(catalogue[k], par);
    } catch (const consistency_stop& stop) {
      // The run ends here; the lines of the showers done so far stay in every file.
      end_at_stop(stop, [&] { extras.finish(stop.lines()); files.close_all(); });
    }
    write_shower(static_cast<std::int32_t>(k + 1), catalogue[k], o, identities, files, extras);
  }

  extras.finish();
  files.close_all();
  textio::write_stdout(closing_line());
}

}  // namespace met
