// Baseline window searches for the benchmarks: the node date search and the distance scan
// with one earthrv call for every moment they visit, ignoring the Earth states cached in the
// window. Linked into radiants_literal in place of methods/window_search.cpp.

#include "methods/window_search.hpp"
#include "reference_node_search.hpp"

namespace met {

node_capture node_date_search(const earth_window& win, double target_rad, bool keep_best, double fallback_jd) {
  return reference::node_date_search_literal(win.jd1, win.jd2, target_rad, keep_best, fallback_jd);
}

std::optional<distance_point> distance_scan(const earth_window& win, double q, double e) {
  return reference::distance_scan_literal(win.jd1, win.jd2, q, e);
}

}  // namespace met
