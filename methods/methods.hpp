#pragma once
// The six radiant prediction methods. Each adjusts the catalogue orbit eb so that it meets
// the Earth's orbit, once per node, and writes into out: the radiant, the adjusted orbit and
// the change measure of solution 1 (node after perihelion) and solution 2 (before), with
// NO_SOLUTION in the change measure of a missing solution. Positions a method does not
// reach keep what out held (see method_outputs). consistency_stop may propagate from the
// checks of radiant, dcrit and the methods themselves.

#include "common/earth.hpp"
#include "common/records.hpp"

namespace met {

// Q: only q changes; Earth taken at Julian date jd. Change measure |q - q'|.
void qmeth(double jd, const orbit_elements& eb, method_outputs& out);

// B: q and e change, chosen on an eccentricity grid; Earth at jd. Change measure: distance
// in the (q, e) plane.
void bmeth(double jd, const orbit_elements& eb, method_outputs& out);

// W: only the argument of perihelion changes; node dates searched over the window.
// Change measure: D-criterion.
void wmeth(const earth_window& win, const orbit_elements& eb, method_outputs& out);

// A: the orbit is turned about its line of apsides (omega, node, i change); iterated on the
// Earth's distance. Change measure: D-criterion.
void ameth(const earth_window& win, const orbit_elements& eb, method_outputs& out);

// H: the orbit slides along the meridian of the point at the Earth's distance; iterated.
// Both solutions or neither. Change measure: D-criterion.
void hmeth(const earth_window& win, const orbit_elements& eb, method_outputs& out);

// P: a new orbit through the Earth's position at each closest approach of approach().
// Change measure: D-criterion.
void pmeth(const approach_result& app1, const approach_result& app2, const orbit_elements& eb, method_outputs& out);

}  // namespace met
