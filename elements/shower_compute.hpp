#pragma once
// The computation of one shower of the elements program: its orbit rebuilt from the observed
// radiant and the elements that depart from the catalogue orbit by more than their
// tolerance. Nothing here writes; the run writes the lines (table_text.hpp).

#include <array>

#include "common/inputs.hpp"
#include "common/records.hpp"

namespace met {

// The rebuilt elements against the catalogue orbit: the differences, and which of them
// exceed their tolerance. Computed once per shower and read by the deviation list, the CSV
// file and the report alike.
struct element_deviations {
  bool q = false;
  bool e = false;
  bool arg = false;
  bool node = false;
  bool incl = false;
  std::array<double, 5> diff{};  // rebuilt minus catalogue, in orbit_elements order; angles as plain numbers
};

// Given:    catalogue  catalogue orbit; rebuilt  orbit from orbit_from_radiant;
//           par  tolerances tol_q (au), tol_e, tol_arg, tol_node, tol_i (deg)
// Returned: the differences, and a flag per element, set when |catalogue - rebuilt| is
//           strictly greater than its tolerance (a difference equal to it, or not a number,
//           sets none)
//
// Notes: angles are compared as plain numbers in degrees, without wrapping: a node just
// below 360 deg against one just above 0 deg differs by nearly 360 deg.
element_deviations find_element_deviations(const orbit_elements& catalogue, const orbit_elements& rebuilt,
                                           const elements_parameters& par);

// What the run keeps of one shower: the rebuilt orbit and its deviation flags.
struct orbit_outcome {
  orbit_elements rebuilt{};
  element_deviations deviations;
};

// Given:    shower  catalogue entry; par  tolerances
// Returned: the rebuilt orbit and its comparison with the catalogue orbit
//
// Notes: the orbit comes from orbit_from_radiant of the catalogue LS, RA, DEC and Vg, and
// throws consistency_stop as it does.
orbit_outcome compute_orbit(const shower_record& shower, const elements_parameters& par);

}  // namespace met
