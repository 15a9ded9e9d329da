/*
 * Turns the computed outcome of a shower into the row shown by the CSV file and the HTML report,
 * and gathers the run's settings for them. Method letters and their order come from method_table,
 * so the columns, the run information and each row's method index agree. The prediction must have
 * been chosen from the same outcome, because its row number indexes that outcome's slots.
 */
#include "radiants/report_rows.hpp"

#include "radiants/method_table.hpp"
#include "project_version.hpp"
#include "report/html.hpp"

namespace met {

static_assert(method_count == report::method_columns, "the report has a column group per method");

namespace {

report::method_solution solution_of(const radiant_result& res, double d) {
  report::method_solution m;
  // A measure of exactly 99.999 is already no solution, matching the strict test in
  // choose_prediction. The values of such a slot are not copied, since a skipped method may have
  // left them unset.
  m.exists = !(d >= NO_SOLUTION_THRESHOLD);
  if (m.exists) {
    m.ls = res[rr::ls];
    m.ra = res[rr::ra];
    m.dec = res[rr::dec];
    m.vg = res[rr::vg];
    m.d = d;
  }
  return m;
}

}  // namespace

report::radiants_row make_report_row(std::int32_t serial, const shower_record& s, const shower_outcome& o,
                                     const prediction& p, const radiants_parameters& par) {
  report::radiants_row r;
  r.line = serial;
  r.shower = s;
  r.moid1 = o.app1[ap::dist];
  r.moid2 = o.app2[ap::dist];
  for (std::size_t m = 0; m < method_count; ++m) {
    r.methods[m][0] = solution_of(o.after[m].res1, o.after[m].d1);
    r.methods[m][1] = solution_of(o.after[m].res2, o.after[m].d2);
  }
  const deviations d = find_deviations(s, p, par);
  r.out_ls = d.ls;
  r.out_ra = d.ra;
  r.out_dec = d.dec;
  r.out_vg = d.vg;
  // Row -1 must stop here, before it is converted to an unsigned index. The flags above are
  // already set by then, from a prediction of all zeros.
  if (p.row < 0) return r;

  const std::size_t row = static_cast<std::size_t>(p.row);
  r.method = method_table[row].letter;
  r.solution = p.solution;
  r.ls_pred = p.ls;
  r.ra_pred = p.ra;
  r.dec_pred = p.dec;
  r.vg_pred = p.vg;
  r.d_pred = p.solution == 1 ? o.after[row].d1 : o.after[row].d2;
  // Signed, prediction minus catalogue, with the same shift as the flags: 2 against 359 gives +3.
  r.dls = p.ls - wrapped_catalogue_angle(s.ls, p.ls);
  r.dra = p.ra - wrapped_catalogue_angle(s.ra, p.ra);
  r.ddec = p.dec - s.dec;
  r.dvg = p.vg - s.vg;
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
