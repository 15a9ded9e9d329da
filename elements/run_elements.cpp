#include "elements/elements.hpp"

#include <cstdint>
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

std::vector<textio::run_file> outputs_of(const elements_parameters& par, const extra_request& extras) {
  std::vector<textio::run_file> outputs = {{"the result table", par.table_file},
                                           {"the deviation list", par.deviation_file}};
  add_extra_outputs(outputs, extras);
  return outputs;
}

// The output files, opened together in the order table, deviation list, CSV file, report.
struct report_files {
  report_files(const std::string& parameter_file, const elements_parameters& par, const extra_request& extras)
      : all(std::vector<textio::run_file>{{"the parameter file", parameter_file}, {"the catalogue", par.catalogue_file}},
            outputs_of(par, extras)),
        table(all[0]),
        deviations(all[1]),
        csv(all.find(CSV_ROLE)),
        report(all.find(REPORT_ROLE)) {}
  void close_all() { all.close_all(); }
  textio::run_outputs all;
  textio::output_file& table;
  textio::output_file& deviations;
  textio::output_file* csv;     // only when asked for
  textio::output_file* report;  // only when asked for
};

// Writes the table lines and the deviation lines of shower `serial`, and hands its row to
// the CSV file and the report.
void write_shower(std::int32_t serial, const shower_record& s, const orbit_outcome& o, report_files& files,
                  elements_extras& extras) {
  files.table.write(orbit_table_lines(serial, s, o.rebuilt));
  files.deviations.write(orbit_deviation_lines(s, o.rebuilt, o.deviations));
  if (extras.wanted()) extras.add(make_report_row(serial, s, o));
}

}  // namespace

void run_elements(const std::string& parameter_file, run_warnings& warnings,
                  const extra_request& extra_request) {
  const elements_parameters par = read_elements_parameters(parameter_file, warnings);
  const std::vector<shower_record> catalogue = load_catalogue(par.catalogue_file, warnings);

  report_files files(parameter_file, par, extra_request);
  elements_extras extras(files.csv, files.report, elements_extra_format(), make_run_info(par, catalogue.size()));
  files.table.write(orbit_table_header());

  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    orbit_outcome o;
    try {
      o = compute_orbit(catalogue[k], par);
    } catch (const consistency_stop& stop) {
      // The run ends here; the lines of the showers done so far stay in every file.
      end_at_stop(stop, [&] { extras.finish(stop.lines()); files.close_all(); });
    }
    write_shower(static_cast<std::int32_t>(k + 1), catalogue[k], o, files, extras);
  }

  extras.finish();
  files.close_all();
  textio::write_stdout(closing_line());
}

void run_elements(const std::string& parameter_file, const extra_request& extra_request) {
  run_warnings dropped(0);
  run_elements(parameter_file, dropped, extra_request);
}

}  // namespace met
