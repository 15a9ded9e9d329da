#include "shower_list/list_rules.hpp"

#include <algorithm>
#include <cmath>

#include "common/textio_list.hpp"

namespace met::shower_list {

namespace {

// |a| at or above this is the list's mark for an orbit whose semi-major axis is not known
// (999 au, given with e >= 1 in the list), never a semi-major axis to compute with.
constexpr double sentinel_a_au = 999.0;

constexpr std::size_t q_at = 4, e_at = 5;  // in the nine values

// A value taken as given: a plain number, or an uncertain one when those are taken.
bool usable(const list_value& v, const list_rules& rules) {
  return v.what == list_value::kind::number || (v.what == list_value::kind::uncertain && rules.accept_uncertain);
}

// e = 1 - q/a for a missing e, when q and a are usable, a is not the list's mark for an
// unknown semi-major axis, and the result is an eccentricity (finite, not negative).
std::optional<derived_eccentricity> derived_e(const list_solution& s, const list_rules& rules) {
  const list_value& e = s.values[e_at];
  if (usable(e, rules) || e.what == list_value::kind::unreadable) return std::nullopt;
  const list_value& q = s.values[q_at];
  if (!usable(q, rules) || !usable(s.a, rules) || std::fabs(s.a.value) >= sentinel_a_au || s.a.value == 0.0) {
    return std::nullopt;
  }
  const double derived = 1.0 - q.value / s.a.value;
  if (!std::isfinite(derived) || derived < 0.0) return std::nullopt;
  return derived_eccentricity{textio::shortest_real(derived), derived, q.text, s.a.text};
}

}  // namespace

solution_verdict judge_solution(const list_solution& s, const list_rules& rules) {
  solution_verdict v;
  const std::pair<column, const list_integer*> keys[] = {{column::lp, &s.lp}, {column::iau, &s.iau}, {column::adno, &s.adno}};
  for (const auto& [c, key] : keys) {
    if (!key->value) v.unreadable.push_back({c, key->text, "a 32-bit integer"});
  }
  if (rules.statuses) {
    v.kept_by_status = s.status.value && std::find(rules.statuses->begin(), rules.statuses->end(), *s.status.value) !=
                                             rules.statuses->end();
  }
  for (std::size_t k = 0; k < solution_columns.size(); ++k) {
    const column c = solution_columns[k];
    switch (s.values[k].what) {
      case list_value::kind::number:
        break;
      case list_value::kind::blank:
        v.missing.push_back(c);
        break;
      case list_value::kind::uncertain:
        if (!rules.accept_uncertain) v.uncertain.push_back(c);
        break;
      case list_value::kind::unreadable:
        v.unreadable.push_back({c, s.values[k].text, "a number"});
        break;
    }
  }
  if (rules.derive_e) {
    v.derived_e = derived_e(s, rules);
    if (v.derived_e) {
      std::erase(v.missing, column::e);
      std::erase(v.uncertain, column::e);
    }
  }
  if (!v.unreadable.empty()) {
    v.left_out = left_out_reason::unreadable;
  } else if (!v.kept_by_status) {
    v.left_out = left_out_reason::status;
  } else if (!v.missing.empty()) {
    v.left_out = left_out_reason::missing;
  } else if (!v.uncertain.empty()) {
    v.left_out = left_out_reason::uncertain;
  }
  return v;
}

std::string_view solution_verdict::value_text(const list_solution& s, std::size_t k) const {
  return k == e_at && derived_e ? std::string_view(derived_e->text) : s.values[k].text;
}

double solution_verdict::value(const list_solution& s, std::size_t k) const {
  return k == e_at && derived_e ? derived_e->value : s.values[k].value;
}

}  // namespace met::shower_list
