// The closest pair of a pass against a row-by-row scan that weighs every pair: same pair,
// same bits, for clouds, exact ties, shallow bowls where the distances differ in their
// last bits, the 100 au cut at any place, and distances that are not numbers.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "geometry/closest_pair.hpp"

namespace met {
namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The scan of the closest-approach search, pair by pair: the best starts at 1111 au, a
// pair replaces it only when strictly closer, and a pair beyond 100 au ends the scan.
std::optional<closest_pair_result> scan(const grid_points& rows, const grid_points& cols) {
  std::optional<closest_pair_result> best;
  double best_d = 1111.0;
  for (std::int32_t r = 0; r < rows.count; ++r) {
    for (std::int32_t c = 0; c < cols.count; ++c) {
      const double dx = rows.x[r] - cols.x[c];
      const double dy = rows.y[r] - cols.y[c];
      const double dz = rows.z[r] - cols.z[c];
      const double d = std::sqrt((dx * dx + dy * dy) + dz * dz);
      if (d > 100) return best;
      if (d < best_d) {
        best_d = d;
        best = closest_pair_result{d, r, c};
      }
    }
  }
  return best;
}

using point_fn = std::function<void(std::int32_t, double&, double&, double&)>;

// The point sets are large; each case builds them on the heap.
struct grids {
  std::unique_ptr<grid_points> rows = std::make_unique<grid_points>();
  std::unique_ptr<grid_points> cols = std::make_unique<grid_points>();
};

grids make(std::int32_t n_rows, const point_fn& row, std::int32_t n_cols, const point_fn& col) {
  grids g;
  g.rows->count = n_rows;
  g.cols->count = n_cols;
  for (std::int32_t j = 0; j < n_rows; ++j) row(j, g.rows->x[j], g.rows->y[j], g.rows->z[j]);
  for (std::int32_t j = 0; j < n_cols; ++j) col(j, g.cols->x[j], g.cols->y[j], g.cols->z[j]);
  g.rows->pad();
  g.cols->pad();
  return g;
}

void expect_as_scan(const grids& g, const std::string& what) {
  const std::optional<closest_pair_result> want = scan(*g.rows, *g.cols);
  const std::optional<closest_pair_result> got = closest_pair(*g.rows, *g.cols);
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (!got) return;
  EXPECT_EQ(bits(got->dist), bits(want->dist)) << what << " dist " << got->dist << " want " << want->dist;
  EXPECT_EQ(got->row, want->row) << what;
  EXPECT_EQ(got->col, want->col) << what;
}

double uniform(std::mt19937_64& g, double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(g() >> 11) * 0x1.0p-53);
}

// Points on a straight segment through (cx, cy, cz) with spacing (dx, dy, dz), centred on
// the middle index, bent by a small curvature so that the segment is a piece of an orbit.
point_fn arc(double cx, double cy, double cz, double dx, double dy, double dz, std::int32_t n, double bend) {
  return [=](std::int32_t j, double& x, double& y, double& z) {
    const double t = static_cast<double>(j) - (n - 1) / 2.0;
    x = cx + t * dx + bend * t * t;
    y = cy + t * dy;
    z = cz + t * dz - bend * t * t;
  };
}

// Grid shapes of the passes: the coarse one (180 x 366), refinements (201 x 201, 201 x
// 200), and lengths that are no multiple of the tile side, down to single points.
TEST(ClosestPair, CloudsOfEveryShape) {
  std::mt19937_64 g(2024);
  const std::int32_t shapes[][2] = {{1, 1}, {1, 37}, {37, 1}, {15, 17}, {16, 16}, {17, 33}, {180, 366}, {201, 201},
                                    {201, 200}, {64, 1024}};
  for (const auto& sh : shapes) {
    for (double spread : {0.01, 1.0, 30.0}) {
      std::vector<double> v(3 * static_cast<std::size_t>(sh[0] + sh[1]));
      for (double& x : v) x = uniform(g, -spread, spread);
      const point_fn row = [&v](std::int32_t j, double& x, double& y, double& z) {
        x = v[3 * j];
        y = v[3 * j + 1];
        z = v[3 * j + 2];
      };
      const std::size_t off = 3 * static_cast<std::size_t>(sh[0]);
      const point_fn col = [&v, off](std::int32_t j, double& x, double& y, double& z) {
        x = v[off + 3 * j] + 1.0;
        y = v[off + 3 * j + 1];
        z = v[off + 3 * j + 2];
      };
      expect_as_scan(make(sh[0], row, sh[1], col),
                     std::to_string(sh[0]) + "x" + std::to_string(sh[1]) + " spread " + std::to_string(spread));
    }
  }
}

// Many pairs at exactly the smallest distance: the first of them in scan order is taken.
TEST(ClosestPair, TiesGoToTheFirstPairInScanOrder) {
  struct tie_case {
    const char* name;
    std::int32_t n_rows, n_cols;
    point_fn row, col;
  };
  const tie_case cases[] = {
      // Rows and columns on the same integer lattice line: every row meets a column at 0.
      {"coincident lattice", 40, 40, [](std::int32_t j, double& x, double& y, double& z) { x = j % 7, y = 0, z = 0; },
       [](std::int32_t j, double& x, double& y, double& z) { x = j % 5 + 3, y = 0, z = 0; }},
      // Two crossing lines 0.5 apart, symmetric about the crossing: the distances come in
      // equal pairs on both sides of the centre, the smallest four times.
      {"symmetric cross", 201, 201, arc(0, 0, 0.5, 0.25, 0, 0, 201, 0), arc(0, 0, 0, 0, 0.25, 0, 201, 0)},
      // The same cross with its centre between two rows and two columns.
      {"cross between points", 200, 200, arc(0, 0, 0.5, 0.25, 0, 0, 200, 0), arc(0, 0, 0, 0, 0.25, 0, 200, 0)},
      // Rows on the axis of a ring of columns at the four exact quarter points: every
      // column is equally far from a row.
      {"rows on the axis of a ring", 3, 64,
       [](std::int32_t j, double& x, double& y, double& z) { x = 0, y = 0, z = 3.0 - j; },
       [](std::int32_t j, double& x, double& y, double& z) {
         const double c[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
         x = c[j % 4][0], y = c[j % 4][1], z = 0;
       }},
  };
  for (const tie_case& c : cases) expect_as_scan(make(c.n_rows, c.row, c.n_cols, c.col), c.name);
}

// Two squared distances that differ yet have the same root: the pairs are equally far, so
// the earlier one in scan order is taken, even when the later one, in a tile with a
// smaller bound, is weighed first.
TEST(ClosestPair, EqualDistancesFromDifferentSquares) {
  // Points (x, y, 0) near the circle of radius 0.7 around the origin, until two of them
  // give different x*x + y*y with the same square root.
  double a[2] = {0, 0}, b[2] = {0, 0};
  bool found = false;
  std::mt19937_64 g(11);
  for (int n = 0; n < 100000 && !found; ++n) {
    const double x = uniform(g, 0.1, 0.6);
    const double y0 = std::sqrt(0.49 - x * x);
    for (int k = -3; k <= 3 && !found; ++k) {
      const double y = y0 + k * 1e-16;
      const double s = x * x + y * y, s0 = x * x + y0 * y0;
      if (s != s0 && std::sqrt(s) == std::sqrt(s0)) {
        const bool s_larger = s > s0;
        a[0] = x, a[1] = s_larger ? y : y0;  // the larger square
        b[0] = x, b[1] = s_larger ? y0 : y;
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  // Columns 0..15 at the point of the larger square, 16..31 at that of the smaller one.
  const point_fn row = [](std::int32_t, double& x, double& y, double& z) { x = 0, y = 0, z = 0; };
  const point_fn col = [&](std::int32_t j, double& x, double& y, double& z) {
    const double* p = j < 16 ? a : b;
    x = p[0], y = p[1], z = 0;
  };
  const grids gr = make(3, row, 32, col);
  expect_as_scan(gr, "equal roots");
  EXPECT_EQ(closest_pair(*gr.rows, *gr.cols).value().col, 0);
}

// A refinement pass near the closest approach of two orbits that pass 0.1 au (or 1e-6 au)
// apart: over the pass the distances vary by less than a millionth of an au, down to the
// last bits, in a bowl or along a valley when the orbits run nearly side by side. The
// bounds that pass tiles over must never drop the pair the scan keeps.
TEST(ClosestPair, ShallowBowlsAndValleys) {
  struct bowl_case {
    const char* name;
    double gap, step, bend, skew;
  };
  const bowl_case cases[] = {
      {"pass 2 at 0.1 au", 0.1, 1.7e-6, 1e-12, 0.7},  {"pass 3 at 0.1 au", 0.1, 1.7e-8, 1e-16, 0.7},
      {"pass 4 at 0.1 au", 0.1, 1.7e-10, 0, 0.7},     {"pass 2 at 1e-6 au", 1e-6, 1.7e-6, 1e-12, 0.3},
      {"nearly parallel", 0.05, 1.7e-6, 1e-12, 1e-3}, {"parallel", 0.02, 1.7e-6, 0, 0},
      {"far apart", 3.0, 1.7e-4, 1e-9, 0.5},
  };
  for (const bowl_case& c : cases) {
    for (double shift : {0.0, 37.3, -81.9}) {
      // The rows' line crosses the columns' at an angle whose sine is about skew; the
      // closest pair lies `shift` steps away from the centre of the rows.
      const point_fn row = arc(1.0 + shift * c.step, 0.2, c.gap, c.step, c.skew * c.step, 0, 201, c.bend);
      const point_fn col = arc(1.0, 0.2, 0, c.step, 0, 0, 200, -c.bend);
      expect_as_scan(make(201, row, 200, col), std::string(c.name) + " shift " + std::to_string(shift));
    }
  }
}

// The first pair beyond 100 au ends the scan wherever it lies: only the pairs before it
// count, even a closer one after it. A distance that rounds to exactly 100 au does not end
// the scan. Rows lie on a line whose point nearest to the columns is row 80; one far row
// moves away along x, and the columns spread along -x so that the far row's distance
// passes 100 au part of the way along its row. A column may sit on the far row's point,
// later in its row than the cut.
TEST(ClosestPair, HundredAuCutAnywhere) {
  struct cut_case {
    const char* name;
    std::int32_t far_row;
    double far_x;     // the far row's x (au)
    double col_step;  // columns at x = -col_step*j
    std::int32_t on_far_row = -1;  // this column at the far row's point
  };
  const cut_case cases[] = {
      {"first pair", 0, 150.0, 0.01},
      {"inside the first tile", 3, 99.95, 0.01},
      {"inside the first tile, a pair at 0 au after it", 3, 99.95, 0.01, 10},
      {"start of a later row", 40, 1e6, 0.01},
      {"late in the last row, after the closest pair", 99, 99.7, 0.01},
      {"exactly 100 au", 20, 100.0, 0.0},
      {"next double above 100 au", 20, std::nextafter(100.0, 200.0), 0.0},
      {"no far row", -1, 0.0, 0.01},
  };
  for (const cut_case& c : cases) {
    const point_fn row = [&c](std::int32_t j, double& x, double& y, double& z) {
      x = 0, y = 0, z = 0.5 + std::abs(j - 80) * 0.01;
      if (j == c.far_row) x = c.far_x, z = 0;
    };
    const point_fn col = [&c](std::int32_t j, double& x, double& y, double& z) {
      x = j == c.on_far_row ? c.far_x : -c.col_step * j, y = 0, z = 0;
    };
    expect_as_scan(make(100, row, 37, col), c.name);
  }
}

// Pairs whose distance is not a number are never taken and never end the scan, wherever
// they lie; with nothing else, there is no pair.
TEST(ClosestPair, DistancesThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct nan_case {
    const char* name;
    std::int32_t nan_row, nan_col;  // -2: every one
  };
  const nan_case cases[] = {{"first row", 0, -1},        {"a middle row", 21, -1},     {"last row of a tile", 15, -1},
                            {"first column", -1, 0},     {"a middle column", -1, 19}, {"last column of a tile", -1, 31},
                            {"every row", -2, -1},       {"every column", -1, -2}};
  for (const nan_case& c : cases) {
    const point_fn row = [&c, nan](std::int32_t j, double& x, double& y, double& z) {
      x = 1.0 + 0.01 * j, y = 0.3, z = 0.0;
      if (c.nan_row == -2 || j == c.nan_row) y = nan;
    };
    const point_fn col = [&c, nan](std::int32_t j, double& x, double& y, double& z) {
      x = 1.2 - 0.02 * j, y = 0.0, z = 0.01;
      if (c.nan_col == -2 || j == c.nan_col) z = nan;
    };
    expect_as_scan(make(45, row, 40, col), c.name);
  }
}

}  // namespace
}  // namespace met
