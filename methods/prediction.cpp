#include "methods/prediction.hpp"

#include "methods/methods.hpp"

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

method_runs run_methods(const orbit_elements& orbit, const node_dates& qb_dates, const earth_window& win) {
  method_runs runs;
  method_inputs in;
  in.orbit = orbit;
  in.qb_dates = qb_dates;
  in.win = &win;
  in.approaches = approach(win, orbit);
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

std::optional<prediction> choose_prediction(std::span<const method_result> results) {
  double dmin1 = compared_change(results[0].after_perihelion);
  double dmin2 = compared_change(results[0].before_perihelion);
  std::size_t k1 = 0;
  std::size_t k2 = 0;
  for (std::size_t m = 1; m < results.size(); ++m) {
    const double d1 = compared_change(results[m].after_perihelion);
    const double d2 = compared_change(results[m].before_perihelion);
    if (d1 < dmin1) {
      k1 = m;
      dmin1 = d1;
    }
    if (d2 < dmin2) {
      k2 = m;
      dmin2 = d2;
    }
  }

  if (!(dmin1 < NO_SOLUTION_THRESHOLD) && !(dmin2 < NO_SOLUTION_THRESHOLD)) return std::nullopt;
  prediction p;
  const bool second = dmin1 > dmin2;
  const std::size_t k = second ? k2 : k1;
  const method_solution& s = second ? results[k].before_perihelion : results[k].after_perihelion;
  p.ls = s.radiant[radiant_field::ls].value();
  p.ra = s.radiant[radiant_field::ra].value();
  p.dec = s.radiant[radiant_field::dec].value();
  p.vg = s.radiant[radiant_field::vg].value();
  p.row = k;
  p.solution = second ? 2 : 1;
  p.change = second ? dmin2 : dmin1;
  return p;
}

}  // namespace met
