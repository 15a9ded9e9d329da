#include "matching/shower_match.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

#include "common/run_stop.hpp"
#include "geometry/dcrit_criteria.hpp"
#include "geometry/geometry.hpp"
#include "report/sky.hpp"

namespace met {

namespace {

// The criteria by their names on a command line.
constexpr std::array<std::pair<std::string_view, criterion>, 3> CRITERION_NAMES{{
    {"sh", criterion::southworth_hawkins},
    {"d", criterion::drummond},
    {"h", criterion::jopek},
}};

}  // namespace

std::optional<criterion> criterion_by_name(std::string_view name) {
  for (const auto& [n, c] : CRITERION_NAMES)
    if (n == name) return c;
  return std::nullopt;
}

std::string_view criterion_name(criterion c) {
  for (const auto& [n, k] : CRITERION_NAMES)
    if (k == c) return n;
  return CRITERION_NAMES[0].first;
}

std::string_view criterion_symbol(criterion c) {
  return c == criterion::drummond ? "D'" : c == criterion::jopek ? "D_H" : "D_SH";
}

namespace {

// The criterion between two orbits; NaN where dcrit's checks fail, which only a non-number
// in an orbit makes them do.
double criterion_value(criterion c, const orbit_elements& a, const orbit_elements& b) {
  try {
    switch (c) {
      case criterion::drummond:
        return dcrit_drummond(a, b);
      case criterion::jopek:
        return dcrit_jopek(a, b);
      case criterion::southworth_hawkins:
        break;
    }
    return dcrit(a, b);
  } catch (const consistency_stop&) {
    return std::nan("");
  }
}

// Predicted minus catalogue solar longitude of node k, the short way round.
double ls_difference(const prediction& p, const shower_record& s) { return report::reduced_difference_deg(p.ls - s.ls); }

}  // namespace

std::vector<shower_match> match_body(const orbit_elements& orbit, const body_prediction& p,
                                     std::span<const shower_record> showers, const match_settings& settings) {
  std::vector<shower_match> matches;
  const std::optional<prediction>& n1 = p.node(1);
  const std::optional<prediction>& n2 = p.node(2);
  if (!n1 && !n2) return matches;
  std::optional<orbit_elements> adjusted1, adjusted2;
  if (n1) adjusted1 = adjusted_orbit(p, 1);
  if (n2) adjusted2 = adjusted_orbit(p, 2);

  for (std::size_t k = 0; k < showers.size(); ++k) {
    const shower_record& s = showers[k];
    const double ranking = criterion_value(settings.ranked_by, orbit, s.orbit);
    if (!(ranking <= settings.max_d)) continue;

    shower_match m;
    m.shower = k;
    m.node = !n1 || (n2 && std::abs(ls_difference(*n2, s)) < std::abs(ls_difference(*n1, s))) ? 2 : 1;
    const prediction& chosen = m.node == 1 ? *n1 : *n2;
    const orbit_elements& adjusted = m.node == 1 ? *adjusted1 : *adjusted2;
    m.d_sh = settings.ranked_by == criterion::southworth_hawkins ? ranking
                                                                   : criterion_value(criterion::southworth_hawkins, orbit, s.orbit);
    m.d_d = settings.ranked_by == criterion::drummond ? ranking : criterion_value(criterion::drummond, orbit, s.orbit);
    m.d_h = settings.ranked_by == criterion::jopek ? ranking : criterion_value(criterion::jopek, orbit, s.orbit);
    m.d_sh_adjusted = criterion_value(criterion::southworth_hawkins, adjusted, s.orbit);
    m.sep = report::angular_separation_deg(chosen.ra, chosen.dec, s.ra, s.dec);
    m.dls = ls_difference(chosen, s);
    m.dvg = chosen.vg - s.vg;
    matches.push_back(m);
  }
  const criterion c = settings.ranked_by;
  std::stable_sort(matches.begin(), matches.end(),
                   [c](const shower_match& a, const shower_match& b) { return a.ranking(c) < b.ranking(c); });
  return matches;
}

void rank_matches(std::span<std::vector<shower_match>> by_body, std::size_t shower_count, criterion c) {
  // For each shower its candidates in the order of the bodies; a stable sort by D then keeps
  // that order among equal values.
  std::vector<std::vector<shower_match*>> of_shower(shower_count);
  for (std::vector<shower_match>& matches : by_body)
    for (shower_match& m : matches) of_shower.at(m.shower).push_back(&m);
  for (std::vector<shower_match*>& candidates : of_shower) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [c](const shower_match* a, const shower_match* b) { return a->ranking(c) < b->ranking(c); });
    for (std::size_t r = 0; r < candidates.size(); ++r) candidates[r]->rank = r + 1;
  }
}

}  // namespace met
