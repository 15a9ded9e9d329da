#pragma once
// Which solutions of the published list make a catalogue solution, by the rules a user
// chooses: values in parentheses taken or not, a missing e derived from q and a or not, and
// a choice of status flags. The verdict on one solution says whether it can be used, with
// which nine values, and why not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shower_list/list_layout.hpp"
#include "shower_list/list_reader.hpp"

namespace met::shower_list {

struct list_rules {
  bool accept_uncertain = false;  // take a value in parentheses as given
  bool derive_e = false;          // a missing e becomes 1 - q/a where a is a plain number
  std::optional<std::vector<std::int32_t>> statuses;  // keep only these status flags; none: all
};

// Why a solution is left out; one reason per solution, the first that applies in this order.
enum class left_out_reason {
  unreadable,  // a field that should hold a number holds something else, or the field count is wrong
  status,      // its status flag is not among those asked for
  missing,     // one of the nine values is blank (or uncertain and cannot be taken either way)
  uncertain,   // one of the nine values is in parentheses, and uncertain values are not taken
};
inline constexpr std::size_t left_out_reasons = 4;

// A field that should hold a number and does not.
struct unreadable_field {
  column c;
  std::string_view text;     // as the list writes it, without padding
  std::string_view expected;  // "a 32-bit integer" (LP, IAUNo, AdNo) or "a number"
};

// e = 1 - q/a, for a solution whose e is missing.
struct derived_eccentricity {
  std::string text;  // the shortest form that reads back as the same double
  double value = 0.0;
  std::string_view q_text, a_text;  // q and a as the list writes them
};

// What the rules make of one solution.
struct solution_verdict {
  std::optional<left_out_reason> left_out;  // nothing: the solution is usable
  std::vector<unreadable_field> unreadable;  // LP, IAUNo, AdNo, then the nine, in this order
  bool kept_by_status = true;
  std::vector<column> missing;    // blank values, in the catalogue's order
  std::vector<column> uncertain;  // values in parentheses not taken
  std::optional<derived_eccentricity> derived_e;

  // The text of catalogue value k (0..8, LaSun to inc) of a usable solution: the list's,
  // without padding and parentheses, or the derived e.
  std::string_view value_text(const list_solution& s, std::size_t k) const;
  // Its value, the double a reader of that text gets.
  double value(const list_solution& s, std::size_t k) const;
};

// Judges a solution.
//
// Given:    s      a solution as read_list gives it
//           rules  the user's choices
// Returned: the verdict
//
// Notes: a solution is usable when LP, IAUNo and AdNo are plain 32-bit integers, its status
// is among those chosen (when a choice was made; a status that is not an integer never is),
// and all nine of LaSun, Ra, De, Vg, q, e, peri, node, inc are plain finite numbers (or in
// parentheses, when uncertain values are taken). With derive_e, a missing e (blank, or in
// parentheses and not taken) becomes 1 - q/a when q and a are usable, |a| < 999 au (the
// list writes 999 for an unknown a), a is not 0 and the result is finite and not negative
// (a = q gives 0); e then counts neither as missing nor as uncertain, also when the solution
// is left out for another value.
solution_verdict judge_solution(const list_solution& s, const list_rules& rules);

}  // namespace met::shower_list
