/*
 * Picks one prediction out of the slots of all methods and measures it against the catalogue. The
 * chosen LS and RA then decide how catalogue angles are shifted before they are subtracted. No
 * state is kept between calls.
 */
#include "radiants/prediction.hpp"

#include <cmath>
#include <cstddef>

namespace met {

prediction choose_prediction(std::span<const method_outputs> rows) {
  double dmin1 = rows[0].d1;
  double dmin2 = rows[0].d2;
  std::size_t k1 = 0;
  std::size_t k2 = 0;
  for (std::size_t m = 1; m < rows.size(); ++m) {
    if (rows[m].d1 < dmin1) {
      k1 = m;
      dmin1 = rows[m].d1;
    }
    if (rows[m].d2 < dmin2) {
      k2 = m;
      dmin2 = rows[m].d2;
    }
  }

  prediction p;
  if (!(dmin1 < NO_SOLUTION_THRESHOLD) && !(dmin2 < NO_SOLUTION_THRESHOLD)) return p;
  // Minima of 0.12 in column 1 and 0.08 in column 2 give solution 2, from row k2.
  const bool second = dmin1 > dmin2;
  const std::size_t k = second ? k2 : k1;
  const radiant_result& res = second ? rows[k].res2 : rows[k].res1;
  p.ls = res[rr::ls];
  p.ra = res[rr::ra];
  p.dec = res[rr::dec];
  p.vg = res[rr::vg];
  p.row = static_cast<int>(k);
  p.solution = second ? 2 : 1;
  return p;
}

double catalogue_line_ls(double node_deg, double ls_rec_deg) {
  double ls = node_deg;
  // Node 200 with a predicted LS of 10 differs by 190, so it becomes 380 and then 20.
  if (std::abs(ls - ls_rec_deg) > 180) ls = ls + 180;
  if (ls >= 360) ls = ls - 360;
  return ls;
}

double wrapped_catalogue_angle(double cat_deg, double rec_deg) {
  double a = cat_deg;
  if (a < 90 && rec_deg > 270) a = a + 360;
  // Catalogue 359 against a predicted 2 becomes -1, a difference of 3 instead of 357.
  if (a > 270 && rec_deg < 90) a = a - 360;
  return a;
}

deviations find_deviations(const shower_record& s, const prediction& p, const radiants_parameters& par) {
  deviations d;
  d.ls = std::abs(p.ls - wrapped_catalogue_angle(s.ls, p.ls)) > par.tol_LS;
  d.ra = std::abs(p.ra - wrapped_catalogue_angle(s.ra, p.ra)) > par.tol_RA;
  d.dec = std::abs(p.dec - s.dec) > par.tol_DEC;
  d.vg = std::abs(p.vg - s.vg) > par.tol_Vg;
  return d;
}

}  // namespace met
