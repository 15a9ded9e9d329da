#include "radiants/radiants.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/inputs.hpp"
#include "common/ordered_pipeline.hpp"
#include "common/program.hpp"
#include "common/textio.hpp"
#include "geometry/earth_window.hpp"
#include "radiants/log_text.hpp"
#include "radiants/report_rows.hpp"
#include "radiants/shower_compute.hpp"
#include "radiants/table_text.hpp"

namespace met {

namespace {

constexpr const char* PARAMETER_FILE = "inparams.rad";
constexpr const char* LOG_FILE = "debug.d";

// The output files, opened together in the order table, deviation list, log, CSV file,
// report.
run_files open_files(const radiants_parameters& par, const extra_request& extras) {
  std::vector<textio::run_file> outputs = {{"the result table", par.table_file},
                                           {"the deviation list", par.deviation_file}};
  if (par.debug_flag == 1) outputs.push_back({"the detailed log", LOG_FILE});
  return run_files({{"the parameter file", PARAMETER_FILE}, {"the catalogue", par.catalogue_file}}, outputs, extras);
}

// Writes everything of one shower in the order a run in catalogue order produces it: the
// progress line, the log blocks, then the table, the deviation list and the extra outputs.
// At a recorded consistency stop the log keeps the blocks of the methods that completed,
// the report is written as that of an incomplete run, the files are closed and the stop is
// thrown on.
void write_shower(const shower_output& o, log_slots& slots, run_files& files, textio::output_file* log,
                  radiants_extras& extras) {
  textio::write_stdout(o.progress);
  if (log) log->write(o.log->resolve(slots));
  if (o.stop) end_at_stop(*o.stop, [&] { extras.finish(o.stop->lines()); files.close_all(); });
  files.table.write(o.table);
  files.deviations.write(o.deviations);
  if (extras.wanted()) extras.add(o.csv, o.row);
}

}  // namespace

void run_radiants(const run_settings& run, run_warnings& warnings, const extra_request& extra_request) {
  const radiants_parameters par = read_radiants_parameters(PARAMETER_FILE, warnings);
  const std::vector<shower_record> catalogue = load_catalogue(par.catalogue_file, warnings);
  const std::vector<report::shower_identity> identities =
      extra_request.list_file ? report::identities_from_list(*extra_request.list_file, par.catalogue_file, catalogue, warnings)
                              : std::vector<report::shower_identity>{};

  run_files files = open_files(par, extra_request);
  textio::output_file* const log = files.all.find("the detailed log");
  radiants_extras extras(files.csv, files.report, radiants_extra_format(),
                         make_run_info(par, catalogue.size(), extra_request.list_file));
  files.table.write(table_header());

  // The Earth time window, shared read-only by all showers.
  const earth_window win = year_2000_window();
  const shower_settings settings{&win, &par, log != nullptr, extras.wants_csv(), extras.wants_report(), identities};

  // The method output slots as the log shows them; zeros before the first method writes them.
  log_slots slots{};

  unsigned threads = run.threads != 0 ? run.threads : usable_cpus();
  if (catalogue.size() < threads) threads = static_cast<unsigned>(catalogue.size());

  if (threads <= 1) {
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
      write_shower(compute_shower(static_cast<std::int32_t>(k + 1), catalogue[k], settings), slots, files, log,
                   extras);
    }
  } else {
    const std::size_t window = threads * std::max<std::size_t>(1, run.showers_per_thread);
    ordered_pipeline<shower_output> pipeline(
        catalogue.size(),
        [&](std::size_t k) { return compute_shower(static_cast<std::int32_t>(k + 1), catalogue[k], settings); },
        threads, window);
    for (std::size_t k = 0; k < catalogue.size(); ++k) write_shower(pipeline.take(k), slots, files, log, extras);
  }

  extras.finish();
  files.close_all();
  textio::write_stdout(closing_line());
}

}  // namespace met
