// Baseline closest-approach search for the benchmarks: the pair-by-pair search with one
// earthrv call for every (true anomaly, date) pair it visits, nothing cached. Linked into
// radiants_literal in place of geometry/approach.cpp.

#include "geometry/geometry.hpp"
#include "reference_search.hpp"

namespace met {

closest_approaches approach(const earth_window& win, const orbit_elements& orbit) {
  return reference::approach_literal(win.jd1, win.jd2, orbit);
}

}  // namespace met
