/*
 * Runs the closest-approach search and then the entries of method_table for one shower, copying
 * the output slots after each method that returns. A shower may start from the slots the previous
 * one left or from slots filled with a marker, which frees it from the others. settle_outcome
 * turns a marked result into the catalogue-order one and advances carried, so it has to be called
 * shower by shower in catalogue order.
 */
#include "radiants/shower_compute.hpp"

#include <bit>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "geometry/geometry.hpp"

namespace met {

double jd_of_solar_longitude(double ls_deg) {
  const double m = millennia_from_longitude(earth_longitude_deg(ls_deg));
  return JD2000 + m * MILLENNIUM;
}

shower_outcome compute_shower(const shower_record& s, const earth_window& win, method_outputs& slots) {
  shower_outcome outcome;
  shower_input in;
  in.eb = s.orbit;
  in.win = &win;
  approach(win, in.eb, in.app1, in.app2);
  outcome.app1 = in.app1;
  outcome.app2 = in.app2;
  in.jd_ls = jd_of_solar_longitude(s.ls);

  // The slots may come from an earlier shower with this flag still set, so it is cleared before
  // the first method runs.
  slots.read_prior_contents = false;
  try {
    for (const method_entry& m : method_table) {
      m.run(in, slots);
      outcome.after[outcome.completed] = slots;
      ++outcome.completed;
    }
  } catch (const consistency_stop& stop) {
    outcome.stop = stop;
  }
  outcome.read_prior_contents = slots.read_prior_contents;
  return outcome;
}

namespace {

// Calls f on each pair of matching double positions of two output records.
template <typename A, typename B, typename F>
void for_each_position_pair(A& a, B& b, F f) {
  for (std::size_t j = 0; j < a.res1.size(); ++j) f(a.res1[j], b.res1[j]);
  for (std::size_t j = 0; j < a.eb1.size(); ++j) f(a.eb1[j], b.eb1[j]);
  f(a.d1, b.d1);
  for (std::size_t j = 0; j < a.res2.size(); ++j) f(a.res2[j], b.res2[j]);
  for (std::size_t j = 0; j < a.eb2.size(); ++j) f(a.eb2[j], b.eb2[j]);
  f(a.d2, b.d2);
}

// The bits are compared because the marker is a NaN, and a NaN compares unequal even to itself.
bool is_unwritten(double x) { return std::bit_cast<std::uint64_t>(x) == UNWRITTEN_BITS; }

}  // namespace

method_outputs unwritten_slots() {
  method_outputs out;
  const double mark = std::bit_cast<double>(UNWRITTEN_BITS);
  for_each_position_pair(out, out, [mark](double& x, double&) { x = mark; });
  return out;
}

void resolve_outcome(shower_outcome& outcome, const method_outputs& carried) {
  for (std::size_t m = 0; m < outcome.completed; ++m)
    for_each_position_pair(outcome.after[m], carried, [](double& x, const double& prior) {
      if (is_unwritten(x)) x = prior;
    });
}

const method_outputs& final_slots(const shower_outcome& outcome, const method_outputs& carried) {
  return outcome.completed == 0 ? carried : outcome.after[outcome.completed - 1];
}

void settle_outcome(shower_outcome& outcome, const shower_record& s, const earth_window& win,
                    method_outputs& carried) {
  // A result computed from a marker cannot be repaired by filling in positions afterwards, so the
  // whole shower runs again, and that run advances carried itself.
  if (outcome.read_prior_contents) {
    outcome = compute_shower(s, win, carried);
    return;
  }
  resolve_outcome(outcome, carried);
  carried = final_slots(outcome, carried);
}

}  // namespace met
