#pragma once
// The computation of one shower: the closest approach of its orbit to the Earth's orbit and
// the runs of all prediction methods, kept apart from every output so that showers can be
// computed on worker threads and written in catalogue order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/earth.hpp"
#include "common/records.hpp"
#include "common/run_stop.hpp"
#include "radiants/method_table.hpp"

namespace met {

// What one shower's computation produced.
struct shower_outcome {
  approach_result app1{};
  approach_result app2{};
  std::array<method_outputs, method_count> after{};  // copy of the slots right after each method
  std::size_t completed = 0;                          // methods that returned normally
  std::optional<consistency_stop> stop;               // the check that ended the run inside method `completed`
  bool read_prior_contents = false;                   // a method read a slot position before writing it
};

// Julian date at which the Earth's mean longitude equals the catalogue solar longitude + 180 deg.
//
// Given:    ls_deg  catalogue solar longitude (deg)
// Returned: Julian date: JD2000 + m*365250 with m the Julian millennia from J2000.0
//
// Notes: LS + 180 is brought below 360 by one subtraction only, so values far outside
// [0, 360) are not reduced.
double jd_of_solar_longitude(double ls_deg);

// Closest approach and all methods, in method order, for one shower.
//
// Given:    s  catalogue entry; win  the run's Earth time window;
//           slots  the output slots as the previous shower left them
// Returned: the outcome; slots as the last method left them
//
// Notes: the slots are not cleared; a method that finds no solution leaves what was there.
// A consistency_stop from a method is caught and recorded with the number of methods that
// completed before it; the slots then hold what the stopping method had written.
// The two closest-approach records start from zeros for every shower: the positions that
// approach leaves untouched are never read (the P-method reads the date and the anomaly of
// a half only when its distance is within 100 au, and approach wrote them then).
shower_outcome compute_shower(const shower_record& s, const earth_window& win, method_outputs& slots);

// Bit pattern of a quiet NaN that no arithmetic produces by itself: marks the slot positions
// a speculative computation has not written.
inline constexpr std::uint64_t UNWRITTEN_BITS = 0x7ff8'5ca1'ab1e'0d0dULL;

// Output slots with every position marked unwritten.
method_outputs unwritten_slots();

// Replaces, in every snapshot of a speculatively computed outcome, each position still
// marked unwritten by the value the previous shower left there.
//
// Given:    outcome  computed from unwritten_slots() without reading any prior position;
//           carried  the slots as the previous shower left them
// Returned: outcome with the snapshots they would have had in a run in catalogue order
void resolve_outcome(shower_outcome& outcome, const method_outputs& carried);

// The slots as a shower left them: its last snapshot, or carried when no method completed.
const method_outputs& final_slots(const shower_outcome& outcome, const method_outputs& carried);

// Turns a speculatively computed outcome into the one a run in catalogue order gives.
//
// Given:    outcome  computed from unwritten_slots(); s, win  its shower and the window;
//           carried  the slots as the previous shower left them
// Returned: outcome resolved against carried, or computed again from carried when a method
//           read a slot position before writing it; carried advanced to the slots as this
//           shower leaves them
void settle_outcome(shower_outcome& outcome, const shower_record& s, const earth_window& win,
                    method_outputs& carried);

}  // namespace met
