#pragma once
// The closest pair of one pass of the closest-approach search: shower-orbit points against
// Earth positions, with the tie rule and the 100 au cut of a row-by-row scan.

#include <array>
#include <cstdint>
#include <optional>

namespace met {

// Largest number of points on either side of a pass that closest_pair takes.
inline constexpr std::int32_t PAIR_GRID_CAPACITY = 1024;

// Heliocentric ecliptic points (au) of one side of a pass, in grid order, as three arrays.
// After pad(), the positions from count up to the next multiple of 16 repeat the last point.
struct grid_points {
  std::int32_t count = 0;
  alignas(16) std::array<double, PAIR_GRID_CAPACITY> x, y, z;

  void set(std::int32_t j, double px, double py, double pz) {
    x[j] = px;
    y[j] = py;
    z[j] = pz;
  }
  void pad() {
    for (std::int32_t j = count; j % 16 != 0; ++j) set(j, x[count - 1], y[count - 1], z[count - 1]);
  }
};

struct closest_pair_result {
  double dist = 0.0;  // distance of the pair, au
  std::int32_t row = 0;
  std::int32_t col = 0;
};

// Closest pair of a grid of rows (shower-orbit points) by columns (Earth positions).
//
// Given:    rows, cols  padded point sets, 1 <= count <= PAIR_GRID_CAPACITY each
// Returned: the pair that a scan row by row, and within a row column by column, ends with
//           when it keeps the first pair of strictly smallest distance and stops at the
//           first pair farther than 100 au: its distance d = sqrt((dx*dx + dy*dy) + dz*dz)
//           with dx = row.x - col.x (likewise y, z), its row and column; none when no pair
//           before the cut has a distance that is a number. Pairs whose distance is not a
//           number are never taken and never stop the scan.
std::optional<closest_pair_result> closest_pair(const grid_points& rows, const grid_points& cols);

}  // namespace met
