#include "radiants/deviations.hpp"

#include <cmath>

namespace met {

double catalogue_line_ls(double node_deg, double ls_rec_deg) {
  double ls = node_deg;
  if (std::abs(ls - ls_rec_deg) > 180) ls = ls + 180;
  if (ls >= 360) ls = ls - 360;
  return ls;
}

double wrapped_catalogue_angle(double cat_deg, double rec_deg) {
  double a = cat_deg;
  if (a < 90 && rec_deg > 270) a = a + 360;
  if (a > 270 && rec_deg < 90) a = a - 360;
  return a;
}

shower_deviations compare_with_catalogue(const shower_record& s, const prediction& p, const radiants_parameters& par) {
  shower_deviations d;
  d.dls = p.ls - wrapped_catalogue_angle(s.ls, p.ls);
  d.dra = p.ra - wrapped_catalogue_angle(s.ra, p.ra);
  d.ddec = p.dec - s.dec;
  d.dvg = p.vg - s.vg;
  d.ls = std::abs(d.dls) > par.tol_LS;
  d.ra = std::abs(d.dra) > par.tol_RA;
  d.dec = std::abs(d.ddec) > par.tol_DEC;
  d.vg = std::abs(d.dvg) > par.tol_Vg;
  return d;
}

}  // namespace met
