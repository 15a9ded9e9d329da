#pragma once
// The computation of one shower of the elements program: its orbit rebuilt from the observed
// radiant and the elements that depart from the catalogue orbit by more than their
// tolerance. Nothing here writes; the run writes the lines (reports.hpp).

#include "common/inputs.hpp"
#include "common/records.hpp"

namespace met {

// Heliocentric orbit of a shower's meteoroids rebuilt from its observed radiant.
//
// Given:    shower  catalogue entry; its LS (deg) sets the moment, its RA, DEC (deg,
//                   equatorial J2000.0) and Vg (km/s) the geocentric velocity
// Returned: q (au), e, argument of perihelion, node and inclination (deg), ecliptic J2000.0
//
// Notes: throws consistency_stop when the state is impossible (elems).
orbit_elements orbit_from_radiant(const shower_record& shower);

// Which rebuilt elements depart from the catalogue orbit by more than their tolerance.
struct element_deviations {
  bool q = false;
  bool e = false;
  bool arg = false;
  bool node = false;
  bool incl = false;
};

// Given:    catalogue  catalogue orbit; rebuilt  orbit from orbit_from_radiant;
//           par  tolerances tol_q (au), tol_e, tol_arg, tol_node, tol_i (deg)
// Returned: a flag per element, set when |catalogue - rebuilt| is strictly greater than its
//           tolerance (a difference equal to it, or not a number, sets none)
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
// Notes: throws consistency_stop as orbit_from_radiant does.
orbit_outcome compute_orbit(const shower_record& shower, const elements_parameters& par);

}  // namespace met
