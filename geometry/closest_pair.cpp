// Closest pair of one pass of the closest-approach search.
//
// Notes:
// - What a row-by-row scan keeps does not depend on the order in which the pairs are
//   looked at: it is the pair of smallest distance, the first in scan order among equal
//   distances, over the pairs before the first one farther than 100 au (a distance that is
//   not a number neither replaces the best nor stops the scan). So the first pair beyond
//   100 au is found first, by a scan that only looks at pairs whose bounding boxes allow
//   such a distance; then the pairs before it are searched in tiles of 16 rows by 16
//   columns, the tile with the smallest bound first, and a tile, or a row of a tile, is
//   passed over when a bound shows each of its pairs to be farther than the best pair so
//   far. Ties are settled by scan position, so the order of the tiles does not matter.
// - Two bounds from below: the distance between the boxes that bound a tile's rows and its
//   columns, and the projection onto the line between the centres of those boxes. Near the
//   closest approach both orbits run almost square to that line, so the distances of a
//   refinement pass differ by far less than the extent of the boxes, and only the
//   projection, which loses only terms of second order, tells the tiles apart. The boxes
//   also bound the distances from above, which shows where no pair can be beyond 100 au.
// - Every bound is a bound of the distances as they are computed, rounding included (see
//   box_bounds and squared_lower). A pair that is not passed over is weighed with its
//   squared distance formed exactly as the scan forms it, two pairs at a time (lane_pair:
//   SSE2 where the target has it, else two scalars with the same rules), whose element-wise
//   operations round as the scalar ones do.

#include "geometry/closest_pair.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__) && !defined(MET_NO_SIMD)
#define MET_PAIR_SSE2 1
#include <emmintrin.h>
#endif

#include "common/constants.hpp"

namespace met {

namespace {

// Two doubles handled side by side, the search's only vector operations: SSE2 registers where
// the target has them (and MET_NO_SIMD is not defined), else two scalars that give the same
// bits. Both follow SSE2's rules: each lane rounds as a scalar operation does; lane_min(a, b)
// is a < b ? a : b and lane_max(a, b) is a > b ? a : b, so that either yields b when a or b
// is not a number, and b of two zeros of either sign; lane 0 holds the even positions of a
// load, lane 1 the odd ones.
#ifdef MET_PAIR_SSE2
struct lane_pair {
  __m128d v;
};
struct lane_mask {
  __m128d v;
};
inline lane_pair splat(double a) { return {_mm_set1_pd(a)}; }
inline lane_pair load(const double* p) { return {_mm_load_pd(p)}; }  // p 16-byte aligned
inline void store(double* p, lane_pair a) { _mm_storeu_pd(p, a.v); }
inline lane_pair operator+(lane_pair a, lane_pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline lane_pair operator-(lane_pair a, lane_pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline lane_pair operator*(lane_pair a, lane_pair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline lane_pair lane_min(lane_pair a, lane_pair b) { return {_mm_min_pd(a.v, b.v)}; }
inline lane_pair lane_max(lane_pair a, lane_pair b) { return {_mm_max_pd(a.v, b.v)}; }
inline double lane0(lane_pair a) { return _mm_cvtsd_f64(a.v); }
inline double lane1(lane_pair a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v)); }
inline lane_mask no_lanes() { return {_mm_setzero_pd()}; }
inline lane_mask less_equal(lane_pair a, lane_pair b) { return {_mm_cmple_pd(a.v, b.v)}; }
inline lane_mask operator|(lane_mask m, lane_mask n) { return {_mm_or_pd(m.v, n.v)}; }
inline bool any(lane_mask m) { return _mm_movemask_pd(m.v) != 0; }
#else
struct lane_pair {
  double v0, v1;
};
struct lane_mask {
  bool v0, v1;
};
inline lane_pair splat(double a) { return {a, a}; }
inline lane_pair load(const double* p) { return {p[0], p[1]}; }
inline void store(double* p, lane_pair a) {
  p[0] = a.v0;
  p[1] = a.v1;
}
inline lane_pair operator+(lane_pair a, lane_pair b) { return {a.v0 + b.v0, a.v1 + b.v1}; }
inline lane_pair operator-(lane_pair a, lane_pair b) { return {a.v0 - b.v0, a.v1 - b.v1}; }
inline lane_pair operator*(lane_pair a, lane_pair b) { return {a.v0 * b.v0, a.v1 * b.v1}; }
inline lane_pair lane_min(lane_pair a, lane_pair b) { return {a.v0 < b.v0 ? a.v0 : b.v0, a.v1 < b.v1 ? a.v1 : b.v1}; }
inline lane_pair lane_max(lane_pair a, lane_pair b) { return {a.v0 > b.v0 ? a.v0 : b.v0, a.v1 > b.v1 ? a.v1 : b.v1}; }
inline double lane0(lane_pair a) { return a.v0; }
inline double lane1(lane_pair a) { return a.v1; }
inline lane_mask no_lanes() { return {false, false}; }
inline lane_mask less_equal(lane_pair a, lane_pair b) { return {a.v0 <= b.v0, a.v1 <= b.v1}; }
inline lane_mask operator|(lane_mask m, lane_mask n) { return {m.v0 || n.v0, m.v1 || n.v1}; }
inline bool any(lane_mask m) { return m.v0 || m.v1; }
#endif

constexpr double CUT_AU = APPROACH_LIMIT_AU;         // a pair farther than this ends the scan
constexpr double CUT_AU_SQUARED = CUT_AU * CUT_AU;  // exact: 10000, whose square root is 100 exactly
constexpr std::int32_t TILE = 16;           // rows and columns per tile; columns are padded to it
constexpr std::int32_t MAX_TILES = PAIR_GRID_CAPACITY / TILE;
constexpr std::int64_t NO_POSITION = std::numeric_limits<std::int64_t>::max();
constexpr double INF = std::numeric_limits<double>::infinity();

struct box {
  double lo[3], hi[3];
};

// Box of the 16 points of block b (padded positions repeat a real point). Coordinates that
// are not a number are left out; a block with none that is a number gets the empty box
// lo = +inf, hi = -inf, whose bounds pass over every pair and rule out none beyond 100 au.
// lane_min(c, lo) gives c < lo ? c : lo, which keeps lo when c is not a number.
box block_box(const grid_points& p, std::int32_t b) {
  const double* coords[3] = {&p.x[b * TILE], &p.y[b * TILE], &p.z[b * TILE]};
  box out;
  for (int k = 0; k < 3; ++k) {
    lane_pair lo = splat(INF), hi = splat(-INF);
    for (std::int32_t j = 0; j < TILE; j += 2) {
      const lane_pair c = load(coords[k] + j);
      lo = lane_min(c, lo);
      hi = lane_max(c, hi);
    }
    out.lo[k] = std::min(lane0(lo), lane1(lo));
    out.hi[k] = std::max(lane0(hi), lane1(hi));
  }
  return out;
}

box merge(const box& a, const box& b) {
  box out;
  for (int k = 0; k < 3; ++k) {
    out.lo[k] = std::min(a.lo[k], b.lo[k]);
    out.hi[k] = std::max(a.hi[k], b.hi[k]);
  }
  return out;
}

// Squared distance of row r and column c, formed as the scan forms it.
inline double squared_distance(const grid_points& rows, std::int32_t r, const grid_points& cols, std::int32_t c) {
  const double dx = rows.x[r] - cols.x[c];
  const double dy = rows.y[r] - cols.y[c];
  const double dz = rows.z[r] - cols.z[c];
  return (dx * dx + dy * dy) + dz * dz;
}

// Bounds of the computed squared distances between any point of box a and any of box b.
// Subtraction is monotone in each operand under rounding, and so are the squaring of a
// magnitude and the sum of non-negative terms, so the nearest and the farthest offsets of
// the two boxes, carried through the same operations, bound every computed squared
// distance from below and above. (The boxes hold no NaN; an empty box gives the lower
// bound +inf and the upper bound +inf.)
struct bounds {
  double lower, upper;
};

bounds box_bounds(const box& a, const box& b) {
  double lower = 0, upper = 0;
  for (int k = 0; k < 3; ++k) {
    double near = 0;
    if (a.lo[k] > b.hi[k]) near = a.lo[k] - b.hi[k];
    if (b.lo[k] > a.hi[k]) near = b.lo[k] - a.hi[k];
    const double far = std::max(a.hi[k] - b.lo[k], b.hi[k] - a.lo[k]);
    // ((x*x + y*y) + z*z), as the pairs are summed
    lower = k == 0 ? near * near : lower + near * near;
    upper = k == 0 ? far * far : upper + far * far;
  }
  return {lower, upper};
}

// Lower bound of the computed squared distances of a tile from its projection onto the
// line between the centres of its two boxes, n (see search::weigh_tile), given the bound
// l = (alpha_min - beta_max)/|n| - 1e-12 (X + 1) on the distances.
//
// For any vector n, |P - E| >= n.(P - E)/|n| = (n.P - n.E)/|n|. With alpha = n.P and
// beta = n.E formed in floating point, each is off by at most 3u (|n_x P_x| + |n_y P_y| +
// |n_z P_z|) <= 3u sqrt(3) |n| X, u = 2^-53 and X the largest coordinate magnitude in the
// tile; the difference, the quotient and the computed |n| add a relative 4u of a value of
// at most 2 sqrt(3) X. Both together stay below 4e-15 X, so l bounds every distance of the
// tile from below. A computed squared distance is at least the true square times (1 - 5u),
// and l*l times (1 - 1e-12) lies below that. The margins are more than two hundred times
// the rounding, and still far below the depth of the bowl that a refinement pass searches
// (about 1e-11 au in the third pass for an orbit 0.1 au from the Earth's path). Where l is
// not well inside the range of normal numbers, the relative rounding does not hold, and
// there is no bound (0).
inline double squared_lower(double l) {
  if (!(l > 1e-100)) return 0;
  return (l * l) * (1 - 1e-12);
}

double largest_magnitude(const box& b) {
  double m = 0;
  for (int k = 0; k < 3; ++k) m = std::max(m, std::max(std::abs(b.lo[k]), std::abs(b.hi[k])));
  return m;
}

// Largest squared distance whose root does not exceed d, starting from s = d*d as
// computed for d (sqrt(s) = d). A pair is a candidate when its squared distance is at most
// this, and passed over when a bound shows all of its squared distances to lie above it.
double squared_limit(double d, double s) {
  double t = s;
  for (int k = 0; k < 8; ++k) {
    const double next = std::nextafter(t, INF);
    if (!(std::sqrt(next) <= d)) break;
    t = next;
  }
  return t;
}

// Smallest (or largest, as chosen) of n.P over the 16 points of block b, formed as
// (nx*x + ny*y) + nz*z. Values that are not a number are left out (+inf or -inf when none
// is a number). Inline, so that each call site has `largest` fixed: without it g++ calls it
// out of line, and the closest-pair search takes 6% more instructions.
inline double dot_extreme(const grid_points& p, std::int32_t b, double nx, double ny, double nz, bool largest,
                          double* each) {
  const double* x = &p.x[b * TILE];
  const double* y = &p.y[b * TILE];
  const double* z = &p.z[b * TILE];
  const lane_pair vx = splat(nx), vy = splat(ny), vz = splat(nz);
  lane_pair ext = splat(largest ? -INF : INF);
  for (std::int32_t j = 0; j < TILE; j += 2) {
    const lane_pair d = (vx * load(x + j) + vy * load(y + j)) + vz * load(z + j);
    if (each != nullptr) store(each + j, d);
    ext = largest ? lane_max(d, ext) : lane_min(d, ext);
  }
  return largest ? std::max(lane0(ext), lane1(ext)) : std::min(lane0(ext), lane1(ext));
}

struct search {
  const grid_points& rows;
  const grid_points& cols;
  std::int32_t n_row_blocks = 0;
  std::int32_t n_col_blocks = 0;
  std::array<box, MAX_TILES> row_boxes;
  std::array<box, MAX_TILES> col_boxes;

  std::int64_t cut = NO_POSITION;  // scan position of the first pair beyond 100 au
  std::int32_t row_count = 0;      // rows up to and including the one of the cut
  double best_d = INF;
  double limit = INF;              // squared_limit of best_d
  std::int64_t best_pos = NO_POSITION;

  search(const grid_points& r, const grid_points& c) : rows(r), cols(c) {
    n_row_blocks = (rows.count + TILE - 1) / TILE;
    n_col_blocks = (cols.count + TILE - 1) / TILE;
    for (std::int32_t b = 0; b < n_row_blocks; ++b) row_boxes[b] = block_box(rows, b);
    for (std::int32_t b = 0; b < n_col_blocks; ++b) col_boxes[b] = block_box(cols, b);
    row_count = rows.count;
  }

  std::int64_t position(std::int32_t r, std::int32_t c) const {
    return static_cast<std::int64_t>(r) * cols.count + c;
  }

  // The first pair beyond 100 au in scan order. Only the tiles, and in them the blocks of
  // columns of one row, whose boxes allow a squared distance above 10000 are looked at,
  // pair by pair.
  void find_cut() {
    box all_rows = row_boxes[0], all_cols = col_boxes[0];
    for (std::int32_t b = 1; b < n_row_blocks; ++b) all_rows = merge(all_rows, row_boxes[b]);
    for (std::int32_t b = 1; b < n_col_blocks; ++b) all_cols = merge(all_cols, col_boxes[b]);
    if (box_bounds(all_rows, all_cols).upper <= CUT_AU_SQUARED) return;

    std::array<bool, MAX_TILES> may_cut;
    for (std::int32_t rb = 0; rb < n_row_blocks; ++rb) {
      bool any = false;
      for (std::int32_t cb = 0; cb < n_col_blocks; ++cb) {
        may_cut[cb] = !(box_bounds(row_boxes[rb], col_boxes[cb]).upper <= CUT_AU_SQUARED);
        any = any || may_cut[cb];
      }
      if (!any) continue;
      const std::int32_t r1 = std::min(rows.count, (rb + 1) * TILE);
      for (std::int32_t r = rb * TILE; r < r1; ++r) {
        const box point{{rows.x[r], rows.y[r], rows.z[r]}, {rows.x[r], rows.y[r], rows.z[r]}};
        for (std::int32_t cb = 0; cb < n_col_blocks; ++cb) {
          if (!may_cut[cb] || box_bounds(point, col_boxes[cb]).upper <= CUT_AU_SQUARED) continue;
          const std::int32_t c1 = std::min(cols.count, (cb + 1) * TILE);
          for (std::int32_t c = cb * TILE; c < c1; ++c) {
            const double s = squared_distance(rows, r, cols, c);
            if (!(s <= CUT_AU_SQUARED) && std::sqrt(s) > CUT_AU) {
              cut = position(r, c);
              row_count = r + 1;
              return;
            }
          }
        }
      }
    }
  }

  // Weighs the pairs of row r with the 16 columns of block b that come before the cut.
  void weigh_block(std::int32_t r, std::int32_t b) {
    const double* x = &cols.x[b * TILE];
    const double* y = &cols.y[b * TILE];
    const double* z = &cols.z[b * TILE];
    const lane_pair px = splat(rows.x[r]), py = splat(rows.y[r]), pz = splat(rows.z[r]);
    const lane_pair lim = splat(limit);
    lane_mask within = no_lanes();
    for (std::int32_t k = 0; k < TILE; k += 2) {
      const lane_pair dx = px - load(x + k);
      const lane_pair dy = py - load(y + k);
      const lane_pair dz = pz - load(z + k);
      const lane_pair s = (dx * dx + dy * dy) + dz * dz;
      within = within | less_equal(s, lim);
    }
    if (!any(within)) return;  // (padded columns repeat the last real one)

    const std::int32_t end = std::min(cols.count, (b + 1) * TILE);
    for (std::int32_t c = b * TILE; c < end; ++c) {
      const std::int64_t pos = position(r, c);
      if (pos >= cut) return;
      const double s = squared_distance(rows, r, cols, c);
      if (!(s <= limit)) continue;
      const double d = std::sqrt(s);
      if (d < best_d || (d == best_d && pos < best_pos)) {
        best_d = d;
        best_pos = pos;
        limit = squared_limit(d, s);
      }
    }
  }

  // Weighs tile (rb, cb), passing it over, or single rows of it, when a lower bound of the
  // squared distances lies above the limit.
  void weigh_tile(std::int32_t rb, std::int32_t cb, double box_lower) {
    const std::int32_t r0 = rb * TILE, r1 = std::min(row_count, r0 + TILE);
    if (position(r0, cb * TILE) >= cut || box_lower > limit) return;

    // Projection onto the line between the box centres.
    const box& rbx = row_boxes[rb];
    const box& cbx = col_boxes[cb];
    const double nx = (rbx.lo[0] + rbx.hi[0]) / 2 - (cbx.lo[0] + cbx.hi[0]) / 2;
    const double ny = (rbx.lo[1] + rbx.hi[1]) / 2 - (cbx.lo[1] + cbx.hi[1]) / 2;
    const double nz = (rbx.lo[2] + rbx.hi[2]) / 2 - (cbx.lo[2] + cbx.hi[2]) / 2;
    const double norm = std::sqrt((nx * nx + ny * ny) + nz * nz);
    alignas(16) std::array<double, TILE> alpha;
    double beta_max = 0, margin = INF;
    if (norm > 0 && norm < INF) {
      margin = 1e-12 * (std::max(largest_magnitude(rbx), largest_magnitude(cbx)) + 1);
      beta_max = dot_extreme(cols, cb, nx, ny, nz, true, nullptr);
      const double alpha_min = dot_extreme(rows, rb, nx, ny, nz, false, alpha.data());
      if (squared_lower((alpha_min - beta_max) / norm - margin) > limit) return;
    }

    for (std::int32_t r = r0; r < r1; ++r) {
      if (margin < INF && squared_lower((alpha[r - r0] - beta_max) / norm - margin) > limit) continue;
      weigh_block(r, cb);
      if (position(r + 1, cb * TILE) >= cut) return;
    }
  }
};

}  // namespace

std::optional<closest_pair_result> closest_pair(const grid_points& rows, const grid_points& cols) {
  search s(rows, cols);
  s.find_cut();

  // Tiles up to the cut, with the box bound of each; the one with the smallest bound first.
  const std::int32_t n_row_blocks = (s.row_count + TILE - 1) / TILE;
  const std::int32_t n_col_blocks = s.n_col_blocks;
  std::array<double, MAX_TILES * MAX_TILES> lower;
  std::int32_t first = 0;
  for (std::int32_t rb = 0; rb < n_row_blocks; ++rb) {
    for (std::int32_t cb = 0; cb < n_col_blocks; ++cb) {
      const std::int32_t t = rb * n_col_blocks + cb;
      lower[t] = box_bounds(s.row_boxes[rb], s.col_boxes[cb]).lower;
      if (lower[t] < lower[first]) first = t;
    }
  }
  s.weigh_tile(first / n_col_blocks, first % n_col_blocks, lower[first]);
  for (std::int32_t t = 0; t < n_row_blocks * n_col_blocks; ++t) {
    if (t != first) s.weigh_tile(t / n_col_blocks, t % n_col_blocks, lower[t]);
  }

  if (s.best_pos == NO_POSITION) return std::nullopt;
  return closest_pair_result{s.best_d, static_cast<std::int32_t>(s.best_pos / cols.count),
                             static_cast<std::int32_t>(s.best_pos % cols.count)};
}

}  // namespace met
