#include "elements/elements.hpp"

#include <cstdint>
#include <vector>

#include "common/inputs.hpp"
#include "common/program.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "elements/reports.hpp"
#include "elements/shower_compute.hpp"

namespace met {

namespace {

// The two output files, opened together in the order table, deviation list.
struct report_files {
  report_files(const std::string& parameter_file, const elements_parameters& par)
      : all({{"the parameter file", parameter_file}, {"the catalogue", par.catalogue_file}},
            {{"the result table", par.table_file}, {"the deviation list", par.deviation_file}}),
        table(all[0]),
        deviations(all[1]) {}
  void close_all() { all.close_all(); }
  textio::run_outputs all;
  textio::output_file& table;
  textio::output_file& deviations;
};

// Writes the table lines and the deviation lines of shower `serial`.
void write_shower(std::int32_t serial, const shower_record& s, const orbit_outcome& o, report_files& files) {
  files.table.write(orbit_table_lines(serial, s, o.rebuilt));
  files.deviations.write(orbit_deviation_lines(s, o.rebuilt, o.deviations));
}

}  // namespace

void run_elements(const std::string& parameter_file, run_warnings& warnings) {
  const elements_parameters par = read_elements_parameters(parameter_file, warnings);
  const std::vector<shower_record> catalogue = load_catalogue(par.catalogue_file, warnings);

  report_files files(parameter_file, par);
  files.table.write(orbit_table_header());

  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    orbit_outcome o;
    try {
      o = compute_orbit(catalogue[k], par);
    } catch (const consistency_stop&) {
      // The run ends here; the lines of the showers done so far stay in both files.
      files.close_all();
      throw;
    }
    write_shower(static_cast<std::int32_t>(k + 1), catalogue[k], o, files);
  }

  files.close_all();
  textio::write_stdout(closing_line());
}

void run_elements(const std::string& parameter_file) {
  run_warnings dropped(0);
  run_elements(parameter_file, dropped);
}

}  // namespace met
