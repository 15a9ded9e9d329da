#include "methods/prediction.hpp"

#include <cmath>
#include <limits>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "methods/methods.hpp"
#include "methods/node_placement.hpp"
#include "methods/window_search.hpp"

namespace met {

namespace {

// A method that takes the Earth at one date, called once when both solutions share the date
// and once per date otherwise.
template <method_result (*Method)(double, const orbit_elements&)>
method_result at_dates(const method_inputs& in, const node_dates&) {
  const node_dates& d = in.qb_dates;
  if (d.after_perihelion == d.before_perihelion) return Method(d.after_perihelion, in.orbit);
  return {Method(d.after_perihelion, in.orbit).after_perihelion,
          Method(d.before_perihelion, in.orbit).before_perihelion};
}

}  // namespace

const std::array<method_entry, 6> method_table{{
    {'Q', at_dates<qmeth>},
    {'B', at_dates<bmeth>},
    {'W', [](const method_inputs& in, const node_dates& fb) { return wmeth(*in.win, in.orbit, fb); }},
    {'A', [](const method_inputs& in, const node_dates& fb) { return ameth(*in.win, in.orbit, fb); }},
    {'H', [](const method_inputs& in, const node_dates& fb) { return hmeth(*in.win, in.orbit, fb); }},
    {'P', [](const method_inputs& in, const node_dates&) { return pmeth(in.approaches, in.orbit); }},
}};

double jd_of_solar_longitude(double ls_deg) {
  const double m = millennia_from_longitude(earth_longitude_deg(ls_deg));
  return JD2000 + m * MILLENNIUM;
}

namespace {

// Date of the node date search for a heliocentric longitude, brought into [0, 360) deg.
double passage_date(double lon_deg, const earth_window& win) {
  double lon = std::fmod(lon_deg, 360.0);
  if (lon < 0) lon = lon + 360;
  if (!(lon < 360)) lon = 0;  // a tiny negative angle plus 360 rounds to 360
  const node_capture cap = node_date_search(win, lon * RAD, true, win.jd1);
  return cap.moment ? cap.moment->jd : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

node_dates node_passage_dates(const orbit_elements& orbit, const earth_window& win) {
  const bool arg_above_180 = orbit[el::arg] > 180;
  const double ascending = orbit[el::node];
  const double descending = ascending + 180;
  return {passage_date(uses_descending_node(true, arg_above_180) ? descending : ascending, win),
          passage_date(uses_descending_node(false, arg_above_180) ? descending : ascending, win)};
}

method_runs run_methods(const orbit_elements& orbit, const node_dates& qb_dates, const earth_window& win) {
  return run_methods(orbit, qb_dates, win, approach(win, orbit));
}

method_runs run_methods(const orbit_elements& orbit, const node_dates& qb_dates, const earth_window& win,
                        const closest_approaches& approaches) {
  method_runs runs;
  method_inputs in;
  in.orbit = orbit;
  in.qb_dates = qb_dates;
  in.win = &win;
  in.approaches = approaches;
  runs.approaches = in.approaches;

  node_dates fallback = qb_dates;
  try {
    for (const method_entry& m : method_table) {
      const method_result& r = runs.results[runs.completed] = m.run(in, fallback);
      ++runs.completed;
      fallback.after_perihelion = r.after_perihelion.radiant[radiant_field::jd].value_or(fallback.after_perihelion);
      fallback.before_perihelion =
          r.before_perihelion.radiant[radiant_field::jd].value_or(fallback.before_perihelion);
    }
  } catch (const consistency_stop& stop) {
    runs.stop = stop;
  }
  return runs;
}

namespace {

const method_solution& solution_of(const method_result& r, int solution) {
  return solution == 1 ? r.after_perihelion : r.before_perihelion;
}

// The smallest change measure of one solution column and its row: a strict comparison, so of
// equal values the earlier method wins and a NaN stays only in the first row.
struct column_minimum {
  double change;
  std::size_t row;
};
column_minimum minimum_of(std::span<const method_result> results, int solution) {
  column_minimum m{compared_change(solution_of(results[0], solution)), 0};
  for (std::size_t k = 1; k < results.size(); ++k) {
    const double d = compared_change(solution_of(results[k], solution));
    if (d < m.change) m = {d, k};
  }
  return m;
}

prediction taken(std::span<const method_result> results, const column_minimum& m, int solution) {
  const method_solution& s = solution_of(results[m.row], solution);
  prediction p;
  p.ls = s.radiant[radiant_field::ls].value();
  p.ra = s.radiant[radiant_field::ra].value();
  p.dec = s.radiant[radiant_field::dec].value();
  p.vg = s.radiant[radiant_field::vg].value();
  p.row = m.row;
  p.solution = solution;
  p.change = m.change;
  return p;
}

}  // namespace

std::optional<prediction> choose_prediction(std::span<const method_result> results) {
  const column_minimum m1 = minimum_of(results, 1);
  const column_minimum m2 = minimum_of(results, 2);
  if (!(m1.change < NO_SOLUTION_THRESHOLD) && !(m2.change < NO_SOLUTION_THRESHOLD)) return std::nullopt;
  if (m1.change > m2.change) return taken(results, m2, 2);
  return taken(results, m1, 1);
}

std::optional<prediction> choose_solution(std::span<const method_result> results, int solution) {
  const column_minimum m = minimum_of(results, solution);
  if (!(m.change < NO_SOLUTION_THRESHOLD)) return std::nullopt;
  return taken(results, m, solution);
}

}  // namespace met
