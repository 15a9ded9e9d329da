#pragma once
// The prediction of a shower's radiant from its orbit: the closest approaches of the orbit
// to the Earth's, the six methods in the order Q, B, W, A, H, P, and the choice of the
// solution that needed the smallest change. Every program and the Python package predict
// through these routines, so the same orbit gives the same bits everywhere.

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>

#include "common/records.hpp"
#include "common/run_stop.hpp"
#include "geometry/earth_window.hpp"
#include "geometry/geometry.hpp"
#include "methods/method_result.hpp"

namespace met {

// What the methods of one orbit start from.
struct method_inputs {
  orbit_elements orbit{};                // the catalogue orbit
  node_dates qb_dates{};                 // when the Q- and B-methods take the Earth, per solution
  const earth_window* win = nullptr;     // the Earth time window, shared read-only
  closest_approaches approaches{};       // of both halves of the orbit (the P-method)
};

// One method: its letter and its call. fallback: the dates its node date searches fall back on.
struct method_entry {
  char letter;
  method_result (*run)(const method_inputs&, const node_dates& fallback);
};

// The methods in the order they run. With one date for both solutions, Q and B are called
// once; with two, once per date, solution k taken from the call at date k.
extern const std::array<method_entry, 6> method_table;
inline constexpr std::size_t method_count = 6;

// Everything the methods gave for one orbit.
struct method_runs {
  closest_approaches approaches;
  std::array<method_result, method_count> results{};  // in method order; those of `completed` methods
  std::size_t completed = 0;                          // methods that returned normally
  std::optional<consistency_stop> stop;               // the check that ended method `completed`
};

// Julian date at which the Earth's mean longitude equals the catalogue solar longitude + 180 deg.
//
// Given:    ls_deg  catalogue solar longitude (deg)
// Returned: Julian date: JD2000 + m*365250 with m the Julian millennia from J2000.0
//
// Notes: LS + 180 is brought below 360 by one subtraction only, so values far outside
// [0, 360) are not reduced.
double jd_of_solar_longitude(double ls_deg);

// The dates at which the Earth passes the heliocentric longitudes of an orbit's two nodes:
// the dates of the Q- and B-methods for an orbit without an observed solar longitude.
//
// Given:    orbit  q (au), e, arg, node, incl (deg); win  the Earth time window
// Returned: for solution 1 and solution 2 the date of the node date search over the window
//           (as the W-method searches, best difference kept) for the longitude of that
//           solution's node, brought into [0, 360) deg first; for a node longitude that is
//           not a number, not a number
//
// Notes: solution 1 is the node after perihelion: the descending node (longitude node + 180)
// of an orbit with arg <= 180 deg and the ascending node (node) of one with arg > 180 deg;
// solution 2 is the other node.
node_dates node_passage_dates(const orbit_elements& orbit, const earth_window& win);

// The closest approaches and all methods, in order, for one orbit.
//
// Given:    orbit  q (au), e, arg, node, incl (deg); qb_dates  the dates at which Q and B
//           take the Earth (the radiants program: the date of the catalogue solar longitude
//           for both); win  the Earth time window of the searches
// Returned: the approaches and each method's result; a consistency_stop of a method is
//           caught and recorded with the number of methods that completed before it
//
// Notes: the node date searches of W, A and H fall back on the date that the earlier methods
// of this orbit last gave each solution's radiant record, starting from qb_dates. Nothing
// else passes from one method to the next, and nothing from one orbit to the next.
method_runs run_methods(const orbit_elements& orbit, const node_dates& qb_dates, const earth_window& win);
// The same with the closest approaches of the orbit already found (approach(win, orbit)).
method_runs run_methods(const orbit_elements& orbit, const node_dates& qb_dates, const earth_window& win,
                        const closest_approaches& approaches);

// Any change measure at or above this counts as no solution in the choice.
inline constexpr double NO_SOLUTION_THRESHOLD = 99.999;

// The predicted radiant: one solution of one method.
struct prediction {
  double ls = 0.0;        // solar longitude, deg
  double ra = 0.0;        // right ascension, deg
  double dec = 0.0;       // declination, deg
  double vg = 0.0;        // geocentric speed, km/s
  std::size_t row = 0;    // method row (0-based, in method order) it was taken from
  int solution = 1;       // 1 or 2: the solution of that row
  double change = 0.0;    // its change measure
};

// The change measure of a solution as the choice compares it: a solution that does not
// exist compares above every change measure.
inline double compared_change(const method_solution& s) {
  return s.change.value_or(std::numeric_limits<double>::infinity());
}

// The solution with the smallest change measure over all methods and both nodes.
//
// Given:    results  each method's result, in method order (at least one)
// Returned: the prediction; none when no change measure of either column is below 99.999
//
// Notes: the smallest of each column is found with a strict comparison, so of equal values
// the earlier method wins; a NaN never becomes the smallest unless it stands in the first
// row, where it then stays. Solution 2 is taken only when the smallest of column 1 is
// strictly greater than that of column 2, so equal minima take solution 1. A solution
// taken always has its radiant.
std::optional<prediction> choose_prediction(std::span<const method_result> results);

// The solution of one node with the smallest change measure over all methods, by the same
// rule: the predicted shower of that node alone.
//
// Given:    results  each method's result, in method order (at least one); solution  1 (the
//           node after perihelion) or 2
// Returned: the solution; none when the smallest change measure is not below 99.999
std::optional<prediction> choose_solution(std::span<const method_result> results, int solution);

}  // namespace met
