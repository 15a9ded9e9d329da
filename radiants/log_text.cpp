#include "radiants/log_text.hpp"

#include <string_view>

#include "common/constants.hpp"
#include "common/textio.hpp"

namespace met {

using textio::fixed_format;
using textio::list_line;

namespace {

constexpr std::array<std::string_view, 11> LABELS{"D_1, D_2:  ", "q:         ", "e:         ", "arg.:      ",
                                                  "node:      ", "i:         ", "lambda_sun:", "R.A.:      ",
                                                  "DEC.:      ", "V_g:       ", "V_h(calc.):"};
constexpr std::size_t D_LABEL = 0, FIRST_ELEMENT_LABEL = 1, FIRST_RADIANT_LABEL = 6, VH_LABEL = 10;

// Positions of the slots: the radiant record, the orbit and the change measure of a solution.
constexpr std::size_t SOLUTION_SLOTS = 12;
constexpr std::size_t radiant_slot(std::size_t solution, std::size_t k) { return solution * SOLUTION_SLOTS + k; }
constexpr std::size_t orbit_slot(std::size_t solution, std::size_t k) { return solution * SOLUTION_SLOTS + 6 + k; }
constexpr std::size_t change_slot(std::size_t solution) { return solution * SOLUTION_SLOTS + 11; }

const fixed_format& pair_format() {
  static const fixed_format f("(a11,8x,2f8.3)");
  return f;
}
const fixed_format& triple_format() {
  static const fixed_format f("(a11,3f8.3)");
  return f;
}

// One line of a method block: the label, the catalogue value when the line has one, and the
// two solutions' values.
std::string block_line(std::size_t label, std::optional<double> catalogue, double value1, double value2) {
  if (catalogue) return triple_format().write({LABELS[label], *catalogue, value1, value2});
  return pair_format().write({LABELS[label], value1, value2});
}

// What a method wrote into the slots: its change measures always (NO_SOLUTION for a solution
// that does not exist), the other positions where it wrote them.
void overlay(const method_result& r, std::array<std::optional<double>, SLOT_POSITIONS>& slots) {
  const method_solution* solutions[2] = {&r.after_perihelion, &r.before_perihelion};
  for (std::size_t s = 0; s < 2; ++s) {
    const method_solution& sol = *solutions[s];
    for (std::size_t k = 0; k < sol.radiant.size(); ++k) {
      if (sol.radiant[k]) slots[radiant_slot(s, k)] = sol.radiant[k];
    }
    for (std::size_t k = 0; k < sol.orbit.size(); ++k) {
      if (sol.orbit[k]) slots[orbit_slot(s, k)] = sol.orbit[k];
    }
    slots[change_slot(s)] = sol.change.value_or(NO_SOLUTION);
  }
}

}  // namespace

std::string log_heading(const shower_record& s) {
  static const fixed_format fmt("('IAU No. =',i4,'  AdNo. =',i3)");
  return fmt.write({s.iau, s.adno});
}

std::string moid_line(const closest_approaches& approaches) {
  static const fixed_format fmt("('   MOID:   ',8x,2f8.4)");
  const auto dist = [](const std::optional<approach_point>& a) { return a ? a->dist_au : NO_APPROACH_AU; };
  return fmt.write({dist(approaches.after_perihelion), dist(approaches.before_perihelion)});
}

shower_log::shower_log(const shower_record& s, const closest_approaches& approaches,
                       std::span<const method_result> results, std::span<const char> letters, bool complete) {
  text_ = log_heading(s) + moid_line(approaches);
  const std::array<double, 4> catalogue_radiant{s.ls, s.ra, s.dec, s.vg};

  // A line of the block: formatted now when this shower has written both its positions.
  const auto line = [&](std::size_t label, std::optional<double> catalogue, std::size_t slot1, std::size_t slot2) {
    const std::optional<double>& v1 = written_[slot1];
    const std::optional<double>& v2 = written_[slot2];
    if (v1 && v2) {
      text_ += block_line(label, catalogue, *v1, *v2);
    } else {
      pending_.push_back({text_.size(), label, catalogue, slot1, slot2, v1, v2});
    }
  };

  for (std::size_t m = 0; m < results.size(); ++m) {
    overlay(results[m], written_);
    const char heading[] = {' ', ' ', ' ', letters[m], '-', 'm', 'e', 't', 'h', 'o', 'd', ':'};
    text_ += list_line().text(std::string_view(heading, sizeof heading)).str();
    line(D_LABEL, std::nullopt, change_slot(0), change_slot(1));
    for (std::size_t k = 0; k < 5; ++k) line(FIRST_ELEMENT_LABEL + k, s.orbit[k], orbit_slot(0, k), orbit_slot(1, k));
    for (std::size_t k = 0; k < 4; ++k) {
      line(FIRST_RADIANT_LABEL + k, catalogue_radiant[k], radiant_slot(0, k), radiant_slot(1, k));
    }
    line(VH_LABEL, std::nullopt, radiant_slot(0, radiant_field::vh), radiant_slot(1, radiant_field::vh));
  }
  if (complete) text_ += list_line().text("").str();
}

std::string shower_log::resolve(log_slots& slots) const {
  std::string out;
  std::size_t from = 0;
  for (const pending_line& p : pending_) {
    out.append(text_, from, p.at - from);
    out += block_line(p.label, p.catalogue, p.value1.value_or(slots[p.slot1]), p.value2.value_or(slots[p.slot2]));
    from = p.at;
  }
  out.append(text_, from, std::string::npos);
  for (std::size_t k = 0; k < SLOT_POSITIONS; ++k) {
    if (written_[k]) slots[k] = *written_[k];
  }
  return out;
}

}  // namespace met
