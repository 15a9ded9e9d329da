#pragma once
// The predicted radiant of a shower, chosen among the solutions of all methods, and its
// comparison with the catalogue radiant.

#include <span>

#include "common/inputs.hpp"
#include "common/records.hpp"

namespace met {

// Any change measure at or above this counts as no solution in the choice.
inline constexpr double NO_SOLUTION_THRESHOLD = 99.999;

struct prediction {
  double ls = 0.0;   // solar longitude, deg
  double ra = 0.0;   // right ascension, deg
  double dec = 0.0;  // declination, deg
  double vg = 0.0;   // geocentric speed, km/s
  int row = -1;      // method row (0-based, in method order) it was taken from; -1: no method had a solution
  int solution = 0;  // 1 or 2: the solution of that row; 0: no method had a solution
};

// The solution with the smallest change measure over all methods and both nodes.
//
// Given:    rows  output slots as each method left them, in method order (at least one row);
//                 d1, d2 and positions ls, ra, dec, vg of res1 and res2 are used
// Returned: the prediction; all zeros with row -1 when no change measure of either column
//           is below 99.999
//
// Notes: the smallest of each column is found with a strict comparison, so of equal values
// the earlier method wins; a NaN never becomes the smallest unless it stands in the first
// row, where it then stays. Solution 2 is taken only when the smallest of column 1 is
// strictly greater than that of column 2, so equal minima take solution 1.
prediction choose_prediction(std::span<const method_outputs> rows);

// Solar longitude shown in the catalogue line of the result table: the longitude of the
// ascending node, or of the descending node when the plain (unwrapped) difference between
// the ascending node and the predicted LS exceeds 180 deg.
//
// Given:    node_deg  catalogue longitude of the ascending node; ls_rec_deg  predicted LS
// Returned: degrees; node + 180 is brought below 360 by one subtraction
double catalogue_line_ls(double node_deg, double ls_rec_deg);

// Catalogue angle shifted by one turn towards the predicted one when the two lie on either
// side of 0/360 deg: +360 when cat < 90 and rec > 270, then -360 when (the shifted) cat > 270
// and rec < 90. Exactly 90 or 270 is not shifted.
//
// Given:    cat_deg  catalogue LS or RA; rec_deg  predicted value
// Returned: the catalogue value to subtract from the prediction, degrees
double wrapped_catalogue_angle(double cat_deg, double rec_deg);

// Which quantities of a prediction miss the catalogue by more than their tolerance.
struct deviations {
  bool ls = false;
  bool ra = false;
  bool dec = false;
  bool vg = false;
};

// Given:    s  catalogue entry; p  prediction; par  tolerances tol_LS, tol_RA, tol_DEC (deg), tol_Vg (km/s)
// Returned: a flag per quantity, set when the absolute difference is strictly greater than
//           the tolerance (a NaN difference sets none); LS and RA are compared across 0/360
//           as wrapped_catalogue_angle shifts them
deviations find_deviations(const shower_record& s, const prediction& p, const radiants_parameters& par);

}  // namespace met
