#include "matching/body_prediction.hpp"

#include <algorithm>
#include <limits>
#include <span>

namespace met {

std::optional<double> smallest_approach(const closest_approaches& a) {
  const std::optional<approach_point>& a1 = a.after_perihelion;
  const std::optional<approach_point>& a2 = a.before_perihelion;
  if (a1 && a2) return std::min(a1->dist_au, a2->dist_au);
  if (a1) return a1->dist_au;
  if (a2) return a2->dist_au;
  return std::nullopt;
}

body_prediction predict_body(const orbit_elements& orbit, const earth_window& win) {
  return predict_body(orbit, win, approach(win, orbit));
}

body_prediction predict_body(const orbit_elements& orbit, const earth_window& win, const closest_approaches& approaches) {
  body_prediction p;
  p.dates = node_passage_dates(orbit, win);
  p.runs = run_methods(orbit, p.dates, win, approaches);
  if (p.runs.stop) return p;
  p.nodes[0] = choose_solution(p.runs.results, 1);
  p.nodes[1] = choose_solution(p.runs.results, 2);
  return p;
}

orbit_elements adjusted_orbit(const body_prediction& p, int k) {
  const prediction& chosen = p.node(k).value();
  const method_result& r = p.runs.results[chosen.row];
  const method_solution& s = k == 1 ? r.after_perihelion : r.before_perihelion;
  orbit_elements o{};
  // Every method writes all five elements of a solution it finds.
  for (std::size_t j = 0; j < o.size(); ++j) o[j] = s.orbit[j].value_or(std::numeric_limits<double>::quiet_NaN());
  return o;
}

}  // namespace met
