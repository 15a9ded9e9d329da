#include "elements/shower_compute.hpp"

#include <cmath>

#include "geometry/orbit_from_radiant.hpp"

namespace met {

element_deviations find_element_deviations(const orbit_elements& catalogue, const orbit_elements& rebuilt,
                                           const elements_parameters& par) {
  auto beyond = [&](std::size_t k, double tolerance) { return std::abs(catalogue[k] - rebuilt[k]) > tolerance; };
  element_deviations d;
  for (std::size_t k = 0; k < d.diff.size(); ++k) d.diff[k] = rebuilt[k] - catalogue[k];
  d.q = beyond(el::q, par.tol_q);
  d.e = beyond(el::e, par.tol_e);
  d.arg = beyond(el::arg, par.tol_arg);
  d.node = beyond(el::node, par.tol_node);
  d.incl = beyond(el::incl, par.tol_i);
  return d;
}

orbit_outcome compute_orbit(const shower_record& shower, const elements_parameters& par) {
  orbit_outcome o;
  o.rebuilt = orbit_from_radiant(shower.ls, shower.ra, shower.dec, shower.vg);
  o.deviations = find_element_deviations(shower.orbit, o.rebuilt, par);
  return o;
}

}  // namespace met
