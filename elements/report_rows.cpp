#include "elements/report_rows.hpp"

#include "project_version.hpp"
#include "report/html.hpp"

namespace met {

report::elements_row make_report_row(std::int32_t serial, const shower_record& s, const orbit_outcome& o) {
  report::elements_row r;
  r.line = serial;
  r.shower = s;
  r.computed = o.rebuilt;
  const element_deviations& d = o.deviations;
  r.diff = d.diff;
  r.out = {d.q, d.e, d.arg, d.node, d.incl};
  return r;
}

report::elements_run_info make_run_info(const elements_parameters& par, std::size_t catalogue_size) {
  report::elements_run_info info;
  info.catalogue_file = par.catalogue_file;
  info.catalogue_size = catalogue_size;
  info.tolerances = {par.tol_q, par.tol_e, par.tol_arg, par.tol_node, par.tol_i};
  info.date = report::utc_timestamp();
  info.program = "elements " + std::string(project_version);
  return info;
}

report::extra_format<report::elements_row, report::elements_run_info> elements_extra_format() {
  return {report::elements_csv_header(), report::elements_csv_record, report::elements_html};
}

}  // namespace met
