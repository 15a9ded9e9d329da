#pragma once
// What a prediction method returns: for each of its two solutions the radiant record, the
// adjusted orbit and the change measure, each position present only where the method wrote
// it in this call.

#include <array>
#include <cstddef>
#include <optional>

#include "common/records.hpp"

namespace met {

// Positions of a record of which a routine may have written only some; a position it did not
// reach is absent.
template <std::size_t N>
using partial_record = std::array<std::optional<double>, N>;

// One solution of a method.
//
// change is the method's measure of how much it had to alter the catalogue orbit (the
// D-criterion, or a distance in q or in the (q, e) plane, as each method says); it is
// present exactly when the solution exists. radiant (positions as radiant_result) and orbit
// (positions as orbit_elements) hold what the method computed on its way, also for a
// solution that does not exist: a method may have taken the Earth's longitude and the date
// of a node, or adjusted some elements, before it found that the node cannot be reached.
// Of a solution that exists, positions ls, ra, dec, vg and vh of the radiant are present.
struct method_solution {
  std::optional<double> change;
  partial_record<6> radiant;
  partial_record<5> orbit;

  bool exists() const { return change.has_value(); }
  // Writes every position of an orbit or of a radiant record.
  void set_orbit(const orbit_elements& o) {
    for (std::size_t k = 0; k < o.size(); ++k) orbit[k] = o[k];
  }
  void set_radiant(const radiant_result& r) {
    for (std::size_t k = 0; k < r.size(); ++k) radiant[k] = r[k];
  }
};

// Both solutions of a method: solution 1 at the node after perihelion (true anomaly in
// [0, 180] deg), solution 2 at the node before it.
struct method_result {
  method_solution after_perihelion;
  method_solution before_perihelion;
};

// A Julian date for each solution: the dates at which the Q- and B-methods take the Earth,
// or those on which the W-, A- and H-methods centre the fine pass of a node date search when
// its coarse pass finds no moment (only a target longitude far outside [0, 2*pi), or not a
// number, finds none).
struct node_dates {
  double after_perihelion = 0.0;
  double before_perihelion = 0.0;
};

}  // namespace met
