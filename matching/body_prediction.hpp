#pragma once
// The showers a comet's or asteroid's orbit would give: for each of its two nodes the radiant
// predicted by the six methods, as the radiants program predicts a shower's radiant from its
// mean orbit, with the Earth of the Q- and B-methods taken when it passes that node.

#include <array>
#include <optional>

#include "common/records.hpp"
#include "geometry/earth_window.hpp"
#include "methods/prediction.hpp"

namespace met {

// The smallest of the two closest approaches of an orbit to the Earth's orbit, au; none when
// neither half of the orbit comes within the approach search's limit.
std::optional<double> smallest_approach(const closest_approaches& a);

// Everything predicted for one body.
//
// dates   the dates at which the Q- and B-methods took the Earth, per node: the moment in
//         the window at which the Earth stands at the node's heliocentric longitude
// runs    both closest approaches and every method's two solutions (of the methods that
//         completed; a consistency check that ended a method is in runs.stop)
// nodes   per node (solution 1 after perihelion, solution 2 before it) the solution with the
//         smallest change measure over all methods, by the radiants program's tie rule; none
//         when no method reached that node, and none for both nodes after a consistency
//         check
struct body_prediction {
  node_dates dates;
  method_runs runs;
  std::array<std::optional<prediction>, 2> nodes;

  // The prediction of node k (1 or 2).
  const std::optional<prediction>& node(int k) const { return nodes[k == 1 ? 0 : 1]; }
  // The smallest of the two closest approaches to the Earth's orbit, au; none when neither
  // half of the orbit comes within the approach search's limit.
  std::optional<double> moid() const { return smallest_approach(runs.approaches); }
};

// Given:    orbit  q (au), e, arg. of perihelion, node, inclination (deg), ecliptic J2000.0
//           win    the Earth time window of the searches (the radiants program's year 2000)
// Returned: the body's prediction
//
// Notes: W, A, H and P run exactly as in the radiants program, which gives them the same
// window; only the dates of Q and B differ, since a body has no observed solar longitude.
// A consistency check inside a method does not throw: it is recorded in runs.stop.
body_prediction predict_body(const orbit_elements& orbit, const earth_window& win);
// The same with the closest approaches of the orbit already found (approach(win, orbit)),
// for a caller that looks at them before it predicts.
body_prediction predict_body(const orbit_elements& orbit, const earth_window& win, const closest_approaches& approaches);


// The orbit the method of a chosen solution adjusted the body's orbit to.
//
// Given:    p  a body's prediction; k  node 1 or 2, which must have a prediction
// Returned: q (au), e, arg. of perihelion, node, inclination (deg)
orbit_elements adjusted_orbit(const body_prediction& p, int k);

}  // namespace met
