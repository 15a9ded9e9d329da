#include "radiants/report_rows.hpp"

#include <optional>

#include "methods/prediction.hpp"
#include "project_version.hpp"
#include "report/html.hpp"

namespace met {

static_assert(method_count == report::method_columns, "the report has a column group per method");

report::method_solution reported_solution(const met::method_solution& sol) {
  report::method_solution m;
  const double d = compared_change(sol);
  m.exists = !(d >= NO_SOLUTION_THRESHOLD);
  if (m.exists) {
    m.ls = sol.radiant[radiant_field::ls].value();
    m.ra = sol.radiant[radiant_field::ra].value();
    m.dec = sol.radiant[radiant_field::dec].value();
    m.vg = sol.radiant[radiant_field::vg].value();
    m.d = d;
  }
  return m;
}

std::array<std::array<report::method_solution, 2>, method_count> reported_methods(std::span<const method_result> results) {
  std::array<std::array<report::method_solution, 2>, method_count> methods{};
  for (std::size_t m = 0; m < method_count && m < results.size(); ++m) {
    methods[m][0] = reported_solution(results[m].after_perihelion);
    methods[m][1] = reported_solution(results[m].before_perihelion);
  }
  return methods;
}

namespace {

std::optional<double> approach_distance(const std::optional<approach_point>& a) {
  if (!a) return std::nullopt;
  return a->dist_au;
}

}  // namespace

report::radiants_row make_report_row(std::int32_t serial, const shower_record& s, const method_runs& runs,
                                     const std::optional<prediction>& chosen, const shower_deviations& d) {
  report::radiants_row r;
  r.line = serial;
  r.shower = s;
  r.moid1 = approach_distance(runs.approaches.after_perihelion);
  r.moid2 = approach_distance(runs.approaches.before_perihelion);
  r.methods = reported_methods(runs.results);
  r.out_ls = d.ls;
  r.out_ra = d.ra;
  r.out_dec = d.dec;
  r.out_vg = d.vg;
  if (!chosen) return r;

  const prediction& p = *chosen;
  r.method = method_table[p.row].letter;
  r.solution = p.solution;
  r.ls_pred = p.ls;
  r.ra_pred = p.ra;
  r.dec_pred = p.dec;
  r.vg_pred = p.vg;
  r.d_pred = p.change;
  r.dls = d.dls;
  r.dra = d.dra;
  r.ddec = d.ddec;
  r.dvg = d.dvg;
  return r;
}

report::radiants_run_info make_run_info(const radiants_parameters& par, std::size_t catalogue_size) {
  report::radiants_run_info info;
  info.catalogue_file = par.catalogue_file;
  info.catalogue_size = catalogue_size;
  info.tol_ls = par.tol_LS;
  info.tol_ra = par.tol_RA;
  info.tol_dec = par.tol_DEC;
  info.tol_vg = par.tol_Vg;
  for (std::size_t m = 0; m < method_count; ++m) info.letters[m] = method_table[m].letter;
  // Taken when this function is called, so it differs from run to run.
  info.date = report::utc_timestamp();
  info.program = "radiants " + std::string(project_version);
  return info;
}

report::extra_format<report::radiants_row, report::radiants_run_info> radiants_extra_format() {
  std::array<char, method_count> letters{};
  for (std::size_t m = 0; m < method_count; ++m) letters[m] = method_table[m].letter;
  return {report::radiants_csv_header(letters), report::radiants_csv_record, report::radiants_html};
}

}  // namespace met
