#include "elements/report_rows.hpp"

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

report::elements_run_info make_run_info(const elements_parameters& par, std::size_t catalogue_size,
                                        const std::optional<std::string>& list_file) {
  report::elements_run_info info{report::run_info_now("elements", par.catalogue_file, catalogue_size, list_file)};
  info.tolerances = {par.tol_q, par.tol_e, par.tol_arg, par.tol_node, par.tol_i};
  return info;
}

report::extra_format<report::elements_row, report::elements_run_info> elements_extra_format() {
  return {report::elements_csv_header(), report::elements_csv_record, report::elements_html};
}

}  // namespace met
