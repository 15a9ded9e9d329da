#pragma once
// The six radiant prediction methods. Each adjusts the catalogue orbit so that it meets the
// Earth's orbit, once per node, and returns for solution 1 (node after perihelion) and
// solution 2 (before) the radiant, the adjusted orbit and the change measure, each present
// where the method wrote it (method_result.hpp). Nothing is kept from one call to the next.
// consistency_stop may propagate from the checks of radiant, dcrit and the methods
// themselves.
//
// What each method changes:
// - Q and B keep the orbit's plane and line of apsides and change only its size and shape
//   (q; q and e), the Earth taken at one given date;
// - W turns the orbit within its plane (the argument of perihelion);
// - A turns the orbit about its line of apsides;
// - H slides the orbit along the meridian of its point at the Earth's distance;
// - P builds a new orbit through the Earth's position at a closest approach.

#include "common/records.hpp"
#include "geometry/earth_window.hpp"
#include "geometry/geometry.hpp"
#include "methods/method_result.hpp"

namespace met {

// Q: only q changes; Earth taken at Julian date jd. Change measure |q - q'|.
method_result qmeth(double jd, const orbit_elements& orbit);

// B: q and e change, chosen on an eccentricity grid; Earth at jd. Change measure: distance
// in the (q, e) plane.
method_result bmeth(double jd, const orbit_elements& orbit);

// W: only the argument of perihelion changes; node dates searched over the window.
// Change measure: D-criterion.
method_result wmeth(const earth_window& win, const orbit_elements& orbit, const node_dates& fallback);

// A: the orbit is turned about its line of apsides (omega, node, i change); iterated on the
// Earth's distance. Change measure: D-criterion.
method_result ameth(const earth_window& win, const orbit_elements& orbit, const node_dates& fallback);

// H: the orbit slides along the meridian of the point at the Earth's distance; iterated.
// Both solutions or neither. Change measure: D-criterion.
method_result hmeth(const earth_window& win, const orbit_elements& orbit, const node_dates& fallback);

// P: a new orbit through the Earth's position at each closest approach of approach().
// Change measure: D-criterion.
method_result pmeth(const closest_approaches& approaches, const orbit_elements& orbit);

}  // namespace met
