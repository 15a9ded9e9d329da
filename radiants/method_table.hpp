#pragma once
// The prediction methods of the radiants program in the order they run for every shower,
// each adapted to one calling shape over the shower's inputs. Adding or removing a method is
// one row of method_table; the shower loop, the log and the choice of the prediction follow
// the table.

#include <array>
#include <cstddef>
#include <string_view>

#include "common/earth.hpp"
#include "common/records.hpp"
#include "methods/methods.hpp"

namespace met {

// What the methods of one shower start from.
struct shower_input {
  double jd_ls = 0.0;                  // Julian date at which the Earth's mean longitude is LS + 180 deg
  orbit_elements eb{};                 // catalogue orbit
  const earth_window* win = nullptr;   // the run's Earth time window, shared read-only
  approach_result app1{};              // closest approach of the half after perihelion
  approach_result app2{};              // closest approach of the half before perihelion
};

// One method: the letter of the result table, the heading of its log block and the call.
// The call writes into the shared output slots and may throw consistency_stop.
struct method_entry {
  char letter;
  std::string_view heading;  // 12 characters
  void (*run)(const shower_input&, method_outputs&);
};

inline constexpr std::array method_table{
    method_entry{'Q', "   Q-method:", [](const shower_input& s, method_outputs& o) { qmeth(s.jd_ls, s.eb, o); }},
    method_entry{'B', "   B-method:", [](const shower_input& s, method_outputs& o) { bmeth(s.jd_ls, s.eb, o); }},
    method_entry{'W', "   W-method:", [](const shower_input& s, method_outputs& o) { wmeth(*s.win, s.eb, o); }},
    method_entry{'A', "   A-method:", [](const shower_input& s, method_outputs& o) { ameth(*s.win, s.eb, o); }},
    method_entry{'H', "   H-method:", [](const shower_input& s, method_outputs& o) { hmeth(*s.win, s.eb, o); }},
    method_entry{'P', "   P-method:", [](const shower_input& s, method_outputs& o) { pmeth(s.app1, s.app2, s.eb, o); }},
};

inline constexpr std::size_t method_count = method_table.size();

}  // namespace met
