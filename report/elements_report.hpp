#pragma once
// What the elements program adds on request: a CSV file with one record per shower and a
// self-contained HTML report with a scatter plot of the catalogue against the computed
// value of each element, counts and a sortable table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "report/csv.hpp"

namespace met::report {

// Everything the CSV and the report show of one shower.
struct elements_row {
  std::int32_t line = 0;  // position of the record in the catalogue, 1-based
  shower_record shower;
  orbit_elements computed{};  // q (au), e, peri, node, incl (deg) rebuilt from the radiant
  // Computed minus catalogue value of each element, in orbit_elements order, angles as
  // plain numbers (no wrapping), as the deviation list compares them.
  std::array<double, 5> diff{};
  std::array<bool, 5> out{};  // the elements the deviation list lists
};

struct elements_run_info {
  std::string catalogue_file;
  std::size_t catalogue_size = 0;
  std::array<double, 5> tolerances{};  // q (au), e, peri, node, incl (deg), in orbit_elements order
  std::string date;
  std::string program;
  std::optional<std::vector<std::string>> stop;
};

// line, iau, adno, ls, ra, dec, vg, q, e, peri, node, incl, lp, q_rec, e_rec, peri_rec,
// node_rec, incl_rec, dq, de, dperi, dnode, dincl, out_q, out_e, out_peri, out_node, out_incl.
std::string elements_csv_header();
std::string elements_csv_record(const elements_row& row);
// The same header and record before they are turned into text: the names and the values
// (the Python package reads them so).
csv_record elements_csv_columns();
csv_record elements_csv_values(const elements_row& row);

std::string elements_html(const elements_run_info& info, std::span<const elements_row> rows);

}  // namespace met::report
