#pragma once
// The Earth states on the fixed time grids of one search window, computed once per run and
// shared by every shower and every search: the closest approach of an orbit to the Earth's
// orbit and the node date searches of the W-, A- and H-methods.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/earth.hpp"
#include "common/records.hpp"

namespace met {

// Earth positions of the fine grid around one coarse moment of a search window.
//
// The fine pass of the node date search and the first refinement pass of the
// closest-approach search both run over +-step around the best moment c of their coarse
// pass with step/100: the moments start + i*fine_step, start = c - step, fine_step =
// 0.01*step, i = 0 .. grid_steps(start, c + step, fine_step). They depend only on which
// coarse moment c is, never on the shower, the node or the method, so a run computes each
// such grid at most once.
inline constexpr std::int32_t FINE_CAPACITY = 208;  // moments kept per grid; a grid has about 201

//
// No member initializers: the store allocates a grid for every coarse moment at once, and
// the memory of a grid is touched only when it is filled.
struct fine_moments {
  double start;        // first moment, Julian date
  double step;         // fine step, days
  std::int32_t count;  // moments in the grid (at most FINE_CAPACITY)
  std::array<double, FINE_CAPACITY> x, y, z;    // heliocentric ecliptic position, au
  std::array<double, FINE_CAPACITY> longitude;  // heliocentric longitude, quadrant angle of y over x, rad
};

// The fine grids of every coarse moment of one window, filled on first use. Safe to share
// between threads: a grid is written by the one thread that claims it and read by any
// thread once it is published; a thread that finds a grid being filled by another computes
// its own copy instead of waiting, so no thread ever blocks.
class fine_store {
 public:
  // Given: jd1  start of the window (Julian date); step  its coarse step (days);
  //        coarse_count  number of coarse moments jd1 + j*step
  fine_store(double jd1, double step, std::int32_t coarse_count);

  // The fine grid around coarse moment j (0-based), computed now if no thread has stored it
  // yet; when another thread is storing it at this moment the grid is computed into scratch
  // and scratch is returned. nullptr when j is not a coarse moment of the window or its grid
  // holds more than FINE_CAPACITY moments (only for a step at the rounding of the dates).
  const fine_moments* grid(std::int32_t j, fine_moments& scratch) const;

  // The window this store belongs to: the searches use it only when these match their own.
  double jd1() const { return jd1_; }
  double step() const { return step_; }

  // Grids stored so far (for tests and benchmarks); a grid too large to keep is not stored.
  std::int32_t stored() const;

 private:
  bool fill(std::int32_t j, fine_moments& out) const;

  double jd1_;
  double step_;
  std::int32_t coarse_count_;
  std::unique_ptr<fine_moments[]> grids_;                  // coarse_count_ entries, written once each
  std::unique_ptr<std::atomic<std::uint8_t>[]> state_;   // per entry: empty, being filled, ready, too large
};

// Earth states on the two grids over one search window [jd1, jd2] that are the same for
// every shower and every method: the coarse grid jd1 + j*step with step = (jd2 - jd1)/365.25
// (the first pass of the closest-approach search and of the node/date searches), and the
// half-step grid jd1 + j*(step/2) (the distance scans); the heliocentric longitude of every
// coarse moment (the node date searches); and the store of the fine grids around the coarse
// moments. Dates are formed exactly as the searches form them, so a cached state is
// bit-identical to a fresh earthrv call. A copy of a window shares its fine store.
struct earth_window {
  double jd1 = 0.0;
  double jd2 = 0.0;
  double step = 0.0;       // (jd2 - jd1)/365.25, days
  double half_step = 0.0;  // step/2, days
  std::vector<earth_state> coarse;        // j = 0 .. grid_steps(jd1, jd2, step)
  std::vector<double> coarse_longitude;   // quadrant angle of y over x of coarse[j], rad
  std::vector<earth_state> half;          // j = 0 .. grid_steps(jd1, jd2, half_step)
  std::shared_ptr<const fine_store> fine;  // fine grids around the coarse moments

  // The store of this window's fine grids, or nullptr when there is none or it belongs to
  // other dates (a copy whose jd1 or step was changed afterwards).
  const fine_store* fine_grids() const {
    return fine && fine->jd1() == jd1 && fine->step() == step ? fine.get() : nullptr;
  }
};

// Given:    jd1, jd2  start and end of the window, Julian dates
// Returned: the window with its two grids of Earth states and an empty fine store
earth_window make_earth_window(double jd1, double jd2);

// The window of every shower's searches in the radiants program (the closest approach and
// the node dates of the W-, A- and H-methods): the calendar year 2000, from 2000 January 1.0
// to 2001 January 1.0, its two ends the Julian dates of those calendar dates (julian).
earth_window year_2000_window();

}  // namespace met
