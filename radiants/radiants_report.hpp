#pragma once
// What the radiants program adds on request: a CSV file with one record per shower and a
// self-contained HTML report with sky maps of the catalogue and predicted radiants,
// histograms of the deviations, counts and a sortable table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "report/csv.hpp"
#include "report/identity.hpp"

namespace met::report {

inline constexpr std::size_t method_columns = 6;  // prediction methods, in the order they run

// One solution of one method, as that method left it.
struct method_solution {
  bool exists = false;  // its change measure is below 99.999 (or not a number)
  double ls = 0;        // solar longitude, deg
  double ra = 0;        // right ascension, deg
  double dec = 0;       // declination, deg
  double vg = 0;        // geocentric speed, km/s
  double d = 0;         // change measure
};

// Everything the CSV and the report show of one shower.
struct radiants_row {
  std::int32_t line = 0;  // position of the record in the catalogue, 1-based
  shower_record shower;
  shower_identity identity;  // the shower's code and name, when the run knows them
  char method = '-';  // letter of the chosen method; '-' when no method had a solution
  int solution = 0;   // 1 or 2; 0 when no method had a solution
  double ls_pred = 0, ra_pred = 0, dec_pred = 0, vg_pred = 0;  // the prediction (deg, km/s)
  double d_pred = 0;                                           // its change measure
  // Prediction minus catalogue value, LS and RA taken across 0/360 deg as the deviation
  // list takes them.
  double dls = 0, dra = 0, ddec = 0, dvg = 0;
  // The quantities the deviation list lists (also for a shower without a prediction, whose
  // all-zero prediction the deviation list compares).
  bool out_ls = false, out_ra = false, out_dec = false, out_vg = false;
  std::optional<double> moid1, moid2;  // closest approach of the two halves of the orbit, au; none within 100 au: none
  std::array<std::array<method_solution, 2>, method_columns> methods{};

  bool has_prediction() const { return solution != 0; }
};

// The settings of a run as the report states them.
struct radiants_run_info {
  std::string catalogue_file;
  std::size_t catalogue_size = 0;  // showers in the catalogue
  double tol_ls = 0, tol_ra = 0, tol_dec = 0, tol_vg = 0;
  std::array<char, method_columns> letters{};  // method letters, in the order the methods run
  std::string date;                            // of the run, UTC
  std::string program;                         // program name and version
  std::optional<std::vector<std::string>> stop;  // message of the consistency check that ended the run
};

// What the report and the CSV file derive from a row, each a pure function of it.

// Great-circle angle between the catalogue and the predicted radiant (RA, DEC), degrees;
// nothing when no method had a solution.
std::optional<double> radiant_separation(const radiants_row& r);

// The RA difference (predicted minus catalogue) reduced to [-180, 180) degrees, the short
// way round whatever the deviation list's rule did; nothing without a prediction.
std::optional<double> ra_difference_reduced(const radiants_row& r);

// The marks of a row besides the out-of-tolerance flags.
struct radiants_marks {
  bool ra_wrap_only = false;        // RA listed only because of how 0/360 was crossed: the reduced difference is within tolerance
  bool vg_impossible = false;       // catalogue Vg above 72 km/s
  bool vg_pred_impossible = false;  // predicted Vg above 72 km/s
  bool e_impossible = false;        // catalogue e above 10
};
radiants_marks row_marks(const radiants_row& r, double tol_ra);

// The header row: line, iau, adno, code, name, status, parent, ls, ra, dec, vg, q, e, peri,
// node, incl, lp, method, solution, ls_pred, ra_pred, dec_pred, vg_pred, d_pred, dls, dra,
// ddec, dvg, dra_reduced, sep, out_ls, out_ra, out_dec, out_vg, moid1, moid2, then for each
// method letter M and solution s M{s}_ls, M{s}_ra, M{s}_dec, M{s}_vg, M{s}_d.
std::string radiants_csv_header(const std::array<char, method_columns>& letters);
// The same names as a record of texts, one per column (the Python package names its columns so).
csv_record radiants_csv_columns(const std::array<char, method_columns>& letters);

// The method columns of a header, M{s}_ls, M{s}_ra, M{s}_dec, M{s}_vg, M{s}_d for each
// method letter M and solution s, and of a record: the five values of a solution, empty
// when it does not exist. The parents program writes the same columns.
void method_columns_header(csv_record& h, const std::array<char, method_columns>& letters);
void method_columns_fields(csv_record& c, const std::array<std::array<method_solution, 2>, method_columns>& methods);

// One shower's record: the prediction, its change measure, the deviations and the
// separation are empty when no method had a solution, as are the five values of a solution
// that does not exist, a closest approach not found within 100 au and the parts of the name
// that the run does not know; the out_ flags are 1 or 0.
std::string radiants_csv_record(const radiants_row& row);
// The same record as its values, before they are turned into text.
csv_record radiants_csv_values(const radiants_row& row);

// The whole HTML report of a run.
std::string radiants_html(const radiants_run_info& info, std::span<const radiants_row> rows);

}  // namespace met::report
