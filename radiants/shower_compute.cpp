#include "radiants/shower_compute.hpp"

#include <array>
#include <span>

#include "methods/prediction.hpp"
#include "radiants/deviations.hpp"
#include "radiants/report_rows.hpp"
#include "radiants/table_text.hpp"

namespace met {

shower_output compute_shower(std::int32_t serial, const shower_record& s, const shower_settings& settings) {
  const std::array<char, method_count>& letters = method_letters();
  shower_output out;
  out.progress = progress_line(s);

  const double jd_ls = jd_of_solar_longitude(s.ls);
  const method_runs runs = run_methods(s.orbit, {jd_ls, jd_ls}, *settings.win);
  const std::span<const method_result> completed(runs.results.data(), runs.completed);
  if (settings.log) out.log.emplace(s, runs.approaches, completed, letters, !runs.stop);
  if (runs.stop) {
    out.stop = runs.stop;
    return out;
  }

  // A shower no method found a solution for is shown with an all-zero prediction, which the
  // deviation list compares like any other.
  const std::optional<prediction> chosen = choose_prediction(runs.results);
  const prediction p = chosen.value_or(prediction{});
  const shower_deviations d = compare_with_catalogue(s, p, *settings.par);
  const char letter = chosen ? letters[chosen->row] : '-';
  out.table = table_lines(serial, s, p, letter);
  out.deviations = deviation_lines(s, p, d);
  if (settings.csv || settings.row) {
    report::radiants_row row = make_report_row(serial, s, runs, chosen, d);
    if (!settings.identities.empty()) row.identity = settings.identities[static_cast<std::size_t>(serial - 1)];
    if (settings.csv) out.csv = report::radiants_csv_record(row);
    if (settings.row) out.row = std::move(row);
  }
  return out;
}

}  // namespace met
