#pragma once
// The detailed log debug.d of the radiants program: per shower a heading, the line of the
// closest-approach distances, one block per method and a line holding one blank.
//
// A method block shows the method output slots as the method left them: every position of
// both solutions' radiant records, adjusted orbits and change measures. The slots are one
// record handed from method to method and from shower to shower, so a position that a method
// did not write shows what the last method that wrote it put there, also a method of an
// earlier shower; before any method has written a position it shows 0. A shower's log is
// formatted where the shower is computed, except the few lines that show a position no method
// of this shower has written yet: those wait for the slots as the previous shower left them.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/method_result.hpp"

namespace met {

// The change measure the log shows for a solution that does not exist; too wide for its field,
// it is written as asterisks.
inline constexpr double NO_SOLUTION = 9.99e98;

// The distance the log shows for a half of an orbit without a closest approach within
// APPROACH_LIMIT_AU; too wide for its field, it is written as asterisks.
inline constexpr double NO_APPROACH_AU = 1111.0;

// The slots, position by position: radiant record (6), orbit (5) and change measure of
// solution 1, then the same of solution 2.
inline constexpr std::size_t SLOT_POSITIONS = 24;
using log_slots = std::array<double, SLOT_POSITIONS>;

// The log of one shower.
class shower_log {
 public:
  // Given:    s  catalogue entry; approaches  both closest approaches;
  //           results  the results of the methods that completed, in method order;
  //           letters  their letters; complete  false when a consistency check ended the
  //           next method (the line holding one blank is then not written)
  shower_log(const shower_record& s, const closest_approaches& approaches, std::span<const method_result> results,
             std::span<const char> letters, bool complete);

  // Given:    slots  the slots as the previous shower left them (zeros before the first)
  // Returned: the shower's log text; slots as this shower leaves them
  std::string resolve(log_slots& slots) const;

 private:
  // A line of "(a11,3f8.3)" or "(a11,8x,2f8.3)" waiting for a position of the slots.
  struct pending_line {
    std::size_t at;                 // where it stands in text_
    std::size_t label;              // index into the log's labels
    std::optional<double> catalogue;  // the catalogue value, absent on a line without one
    std::size_t slot1, slot2;       // the positions of solution 1 and solution 2 it shows
    std::optional<double> value1, value2;  // their values when this shower wrote them
  };

  std::string text_;
  std::vector<pending_line> pending_;
  std::array<std::optional<double>, SLOT_POSITIONS> written_{};  // what this shower's methods wrote last
};

// Log heading of a shower (IAU in 4 columns, AdNo in 3).
std::string log_heading(const shower_record& s);

// Log line of the two closest-approach distances (au); a half without one shows
// NO_APPROACH_AU.
std::string moid_line(const closest_approaches& approaches);

}  // namespace met
