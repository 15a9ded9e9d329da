#pragma once
// Elements no real orbit can have.

#include <string>

#include "bodies/body_record.hpp"

namespace met::bodies {

// What makes a body's elements impossible, in the words of the catalogue's warnings.
//
// Given:    body  as a line reader returns it
// Returned: the problems joined by "; " ("e = -0.1 is below 0; inclination 190 deg lies
//           outside 0..180"), or an empty text when there are none
//
// Notes: q must be above 0 (for a minor planet q = a(1 - e), named with a and e: "a = 1.2
// au and e = 1.3 give q = -0.36 au, not above 0"; a negative a with e above 1, the
// convention of a hyperbola, gives a positive q and is taken); e must not be below 0; the
// argument of perihelion, the node and the mean anomaly must lie in 0..360 deg and the
// inclination in 0..180 deg, both ends included (360 is what rounding a value just below
// it to the file's decimals writes). A NaN fails every test; an infinite q or e (which no
// orbit file's reader gives, but a caller's own orbits may hold) is not finite.
std::string element_problems(const body_record& body);

}  // namespace met::bodies
