#include "geometry/earth_window.hpp"

#include <cstddef>

#include "common/angles.hpp"
#include "common/calendar.hpp"

namespace met {

namespace {

// The state of a grid of the store: not yet filled, being filled by one thread, stored, or
// known to hold more moments than a grid keeps (then never stored).
constexpr std::uint8_t GRID_EMPTY = 0, GRID_FILLING = 1, GRID_READY = 2, GRID_DOES_NOT_FIT = 3;

}  // namespace

fine_store::fine_store(double jd1, double step, std::int32_t coarse_count)
    : jd1_(jd1),
      step_(step),
      coarse_count_(coarse_count > 0 ? coarse_count : 0),
      grids_(new fine_moments[static_cast<std::size_t>(coarse_count_)]),
      state_(new std::atomic<std::uint8_t>[static_cast<std::size_t>(coarse_count_)]) {
  for (std::int32_t j = 0; j < coarse_count_; ++j) state_[j].store(GRID_EMPTY, std::memory_order_relaxed);
}

// Fine grid around coarse moment j.
//
// Given:    j  index of the coarse moment c = jd1 + j*step
// Returned: out  the moments start + i*fine_step, start = c - step, fine_step = 0.01*step,
//           i = 0 .. grid_steps(start, c + step, fine_step), with the Earth's position and
//           heliocentric longitude at each; false (out then not filled) when there are more
//           than FINE_CAPACITY of them
//
// Notes: the dates are formed as both searches form them (the coarse moment as jd1 + j*step,
// which is the same sum as j*step + jd1), so each position has the bits of the earthrv call
// that the search would make.
bool fine_store::fill(std::int32_t j, fine_moments& out) const {
  const double c = jd1_ + static_cast<double>(j) * step_;
  const double start = c - step_;
  const double step = 0.01 * step_;
  const std::int32_t n = grid_steps(start, c + step_, step);
  if (n < 0 || n >= FINE_CAPACITY) return false;
  out.start = start;
  out.step = step;
  out.count = n + 1;
  for (std::int32_t i = 0; i <= n; ++i) {
    const earth_state s = earthrv(centuries_since_j2000(out.start + static_cast<double>(i) * out.step));
    out.x[i] = s.x;
    out.y[i] = s.y;
    out.z[i] = s.z;
    out.longitude[i] = quadrant_angle(s.y, s.x);
  }
  return true;
}

const fine_moments* fine_store::grid(std::int32_t j, fine_moments& scratch) const {
  if (j < 0 || j >= coarse_count_) return nullptr;
  std::atomic<std::uint8_t>& state = state_[j];
  fine_moments& stored = grids_[j];
  std::uint8_t seen = state.load(std::memory_order_acquire);
  if (seen == GRID_EMPTY && state.compare_exchange_strong(seen, GRID_FILLING, std::memory_order_acquire)) {
    seen = fill(j, stored) ? GRID_READY : GRID_DOES_NOT_FIT;
    state.store(seen, std::memory_order_release);
  }
  if (seen == GRID_READY) return &stored;
  if (seen == GRID_DOES_NOT_FIT) return nullptr;
  // Another thread is filling this grid right now: compute the same moments here.
  return fill(j, scratch) ? &scratch : nullptr;
}

std::int32_t fine_store::stored() const {
  std::int32_t n = 0;
  for (std::int32_t j = 0; j < coarse_count_; ++j) n += state_[j].load(std::memory_order_acquire) == GRID_READY;
  return n;
}

earth_window make_earth_window(double jd1, double jd2) {
  earth_window w;
  w.jd1 = jd1;
  w.jd2 = jd2;
  w.step = (jd2 - jd1) / YEAR_STEPS;
  w.half_step = w.step / 2;
  const std::int32_t n = grid_steps(jd1, jd2, w.step);
  for (std::int32_t j = 0; j <= n; ++j) {
    w.coarse.push_back(earthrv(centuries_since_j2000(jd1 + static_cast<double>(j) * w.step)));
    w.coarse_longitude.push_back(quadrant_angle(w.coarse.back().y, w.coarse.back().x));
  }
  const std::int32_t nh = grid_steps(jd1, jd2, w.half_step);
  for (std::int32_t j = 0; j <= nh; ++j) {
    w.half.push_back(earthrv(centuries_since_j2000(jd1 + static_cast<double>(j) * w.half_step)));
  }
  w.fine = std::make_shared<const fine_store>(jd1, w.step, n + 1);
  return w;
}

earth_window year_2000_window() { return make_earth_window(julian(2000, 1, 1.0).jd, julian(2001, 1, 1.0).jd); }

}  // namespace met
