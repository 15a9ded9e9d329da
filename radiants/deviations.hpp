#pragma once
// The comparison of a shower's predicted radiant with its catalogue radiant: the differences
// and which of them exceed their tolerance, computed once per shower and read by the
// deviation list, the CSV file and the report alike.

#include "common/inputs.hpp"
#include "common/records.hpp"
#include "methods/prediction.hpp"

namespace met {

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

// Predicted minus catalogue value of each quantity, and which of them miss their tolerance.
struct shower_deviations {
  double dls = 0.0, dra = 0.0;    // LS and RA taken across 0/360 as wrapped_catalogue_angle shifts them, deg
  double ddec = 0.0, dvg = 0.0;   // deg, km/s
  bool ls = false, ra = false, dec = false, vg = false;  // the quantity misses its tolerance
};

// Given:    s  catalogue entry; p  prediction (all zeros when no method had a solution: the
//           comparison is then made against the zeros); par  tolerances tol_LS, tol_RA,
//           tol_DEC (deg), tol_Vg (km/s)
// Returned: the differences and a flag per quantity, set when the absolute difference is
//           strictly greater than the tolerance (a NaN difference sets none)
shower_deviations compare_with_catalogue(const shower_record& s, const prediction& p, const radiants_parameters& par);

}  // namespace met
