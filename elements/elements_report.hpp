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
#include "report/html.hpp"
#include "report/identity.hpp"

namespace met::report {

// Everything the CSV and the report show of one shower.
struct elements_row {
  std::int32_t line = 0;  // position of the record in the catalogue, 1-based
  shower_record shower;
  shower_identity identity;  // the shower's code and name, when the run knows them
  orbit_elements computed{};  // q (au), e, peri, node, incl (deg) rebuilt from the radiant
  // Computed minus catalogue value of each element, in orbit_elements order, angles as
  // plain numbers (no wrapping), as the deviation list compares them.
  std::array<double, 5> diff{};
  std::array<bool, 5> out{};  // the elements the deviation list lists
};

struct elements_run_info : run_info {
  std::array<double, 5> tolerances{};  // q (au), e, peri, node, incl (deg), in orbit_elements order
};

// What the report and the CSV file derive from a row, each a pure function of it.

// The differences of the argument of perihelion and of the node (computed minus catalogue)
// reduced to [-180, 180) degrees: the short way round, where the deviation list compares
// the angles as plain numbers.
struct reduced_angle_differences {
  double peri = 0;
  double node = 0;
};
reduced_angle_differences angle_differences_reduced(const elements_row& r);

// The marks of a row besides the out-of-tolerance flags.
struct elements_marks {
  bool peri_wrap_only = false;  // argument of perihelion listed only because 0/360 lies between the two values
  bool node_wrap_only = false;  // the same for the node
  bool vg_impossible = false;   // catalogue Vg above 72 km/s
  bool e_impossible = false;    // catalogue e above 10
  bool e_rec_impossible = false;  // computed e above 10
};
// tolerances: q, e, peri, node, incl, as in elements_run_info.
elements_marks row_marks(const elements_row& r, const std::array<double, 5>& tolerances);

// line, iau, adno, code, name, status, parent, ls, ra, dec, vg, q, e, peri, node, incl, lp,
// q_rec, e_rec, peri_rec, node_rec, incl_rec, dq, de, dperi, dnode, dincl, dperi_reduced,
// dnode_reduced, out_q, out_e, out_peri, out_node, out_incl.
std::string elements_csv_header();
std::string elements_csv_record(const elements_row& row);
// The same header and record before they are turned into text: the names and the values
// (the Python package reads them so).
csv_record elements_csv_columns();
csv_record elements_csv_values(const elements_row& row);

std::string elements_html(const elements_run_info& info, std::span<const elements_row> rows);

}  // namespace met::report
