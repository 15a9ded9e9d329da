// The window searches against a literal reference that calls earthrv once per visited
// moment, forming every date and every comparison as the searches are defined. The fast
// searches take the coarse and half-step moments from the window cache; the results must
// agree to the last bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/earth.hpp"
#include "common/records.hpp"
#include "methods/window_search.hpp"
#include "reference_node_search.hpp"
#include "tests/method_test_support.hpp"

namespace {


std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The literal reference searches (one earthrv call per visited moment) are in
// reference_node_search.hpp.
constexpr double ref_pi = met::reference::literal_pi;
using met::reference::distance_scan_literal;
using met::reference::earth_longitude_literal;
using met::reference::node_date_search_literal;

// ---- fixtures -----------------------------------------------------------------------------

using met::test_support::year_window;

// A window whose ends carry fractions, so that the fine-pass counts differ from the year's.
const met::earth_window& odd_window() {
  static const met::earth_window w = met::make_earth_window(2451600.123456789, 2451960.987654321);
  return w;
}

// The same year window with its caches and its fine store dropped: every moment then comes
// from earthrv.
const met::earth_window& uncached_window() {
  static const met::earth_window w = [] {
    met::earth_window u = met::year_2000_window();
    u.coarse.clear();
    u.coarse_longitude.clear();
    u.half.clear();
    u.fine.reset();
    return u;
  }();
  return w;
}

// Every output of two searches, to the bit.
void expect_same_capture(const met::node_capture& f, const met::node_capture& r, const std::string& ctx) {
  EXPECT_EQ(bits(f.r), bits(r.r)) << ctx;
  EXPECT_EQ(bits(f.vx), bits(r.vx)) << ctx;
  EXPECT_EQ(bits(f.vy), bits(r.vy)) << ctx;
  EXPECT_EQ(bits(f.vz), bits(r.vz)) << ctx;
  ASSERT_EQ(f.moment.has_value(), r.moment.has_value()) << ctx;
  if (f.moment) {
    EXPECT_EQ(bits(f.moment->earth_lon_deg), bits(r.moment->earth_lon_deg)) << ctx;
    EXPECT_EQ(bits(f.moment->jd), bits(r.moment->jd)) << ctx;
  }
}

// Runs the fast and the literal search with the same fallback date and compares every output bit.
void expect_same_search(const met::earth_window& w, double target, bool keep_best, double fallback_jd,
                        const std::string& what) {
  const met::node_capture f = met::node_date_search(w, target, keep_best, fallback_jd);
  const met::node_capture r = node_date_search_literal(w.jd1, w.jd2, target, keep_best, fallback_jd);
  expect_same_capture(f, r, what + " target=" + std::to_string(target) + " keep_best=" + std::to_string(keep_best));
}

// Whether the coarse pass of a search over w can accept a moment for target: some coarse
// longitude within 4*pi of it.
bool coarse_pass_reaches(const met::earth_window& w, double target) {
  for (double l : w.coarse_longitude) {
    if (std::abs(l - target) <= 4 * ref_pi) return true;
  }
  return false;
}

std::vector<double> sweep_targets() {
  const double two_pi = ref_pi + ref_pi;
  std::vector<double> t;
  for (int k = 0; k < 360; ++k) t.push_back(two_pi * (k + 0.37) / 360.0);
  // At and around the 0/2*pi cut, exactly on it, and just outside the range of longitudes.
  for (double x : {0.0, -0.0, 1e-12, 1e-6, 2e-3, two_pi - 2e-3, two_pi - 1e-6, two_pi - 1e-12, two_pi,
                   -1e-3, two_pi + 1e-3, ref_pi, ref_pi / 2.0})
    t.push_back(x);
  return t;
}

// ---- node date search -----------------------------------------------------------------

TEST(NodeDateSearch, MatchesLiteralSearchOverTargetsWindowsAndModes) {
  struct window_case {
    const char* name;
    const met::earth_window* w;
  };
  const window_case windows[] = {{"year", &year_window()}, {"odd", &odd_window()}};
  for (const window_case& wc : windows)
    for (bool keep_best : {true, false})
      for (double target : sweep_targets()) expect_same_search(*wc.w, target, keep_best, 2451700.25, wc.name);
}

TEST(NodeDateSearch, WindowWithoutCacheGivesSameBits) {
  for (bool keep_best : {true, false})
    for (double target : {0.001, 1.0, 3.0, 6.28}) {
      expect_same_capture(met::node_date_search(year_window(), target, keep_best, 0.0),
                          met::node_date_search(uncached_window(), target, keep_best, 0.0), "uncached");
    }
}

// A target no longitude can come within 4*pi of captures nothing: no moment, distance and
// velocity zero, and the fine pass is centred on the fallback date.
TEST(NodeDateSearch, TargetOutOfReachCapturesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double target : {7 * ref_pi, -5 * ref_pi, nan})
    for (bool keep_best : {true, false})
      for (double fallback_jd : {2451700.25, 2400000.0, nan}) {
        const met::node_capture c = met::node_date_search(year_window(), target, keep_best, fallback_jd);
        EXPECT_FALSE(c.moment.has_value());
        EXPECT_EQ(bits(c.r), bits(0.0));
        EXPECT_EQ(bits(c.vx) | bits(c.vy) | bits(c.vz), 0u);
        expect_same_search(year_window(), target, keep_best, fallback_jd, "out of reach");
      }
}

// A target just below 6*pi is reached only by longitudes just below 2*pi. When no coarse
// moment comes that close, the fine pass around the fallback date decides: centred half a
// day after the Earth passes 2*pi it still reaches back to it and captures.
TEST(NodeDateSearch, FinePassAroundFallbackDateCanCaptureAfterEmptyCoarsePass) {
  const double two_pi = ref_pi + ref_pi;
  const double jd_near_cut = met::node_date_search(year_window(), two_pi - 2e-4, true, 0.0).moment.value().jd;
  const double fallback_jd = jd_near_cut + 0.5;

  int checked = 0;
  for (double gap : {3e-4, 6e-4, 1e-3}) {
    const double target = 3 * two_pi - gap;
    if (coarse_pass_reaches(year_window(), target)) continue;  // a coarse longitude fell inside the gap
    for (bool keep_best : {true, false}) {
      const met::node_capture c = met::node_date_search(year_window(), target, keep_best, fallback_jd);
      ++checked;
      EXPECT_GT(c.r, 0.9) << gap;
      ASSERT_TRUE(c.moment.has_value()) << gap;
      EXPECT_NEAR(c.moment->jd, jd_near_cut, 0.02) << gap;
      EXPECT_GT(c.moment->earth_lon_deg, 359.9) << gap;
      expect_same_search(year_window(), target, keep_best, fallback_jd, "fine only");
    }
  }
  EXPECT_GT(checked, 0);
}

// Two fine moments at exactly the same distance from the target, on either side of it:
// the later one wins. The earlier of the two is the best coarse moment itself, so with the
// coarse bound kept the tie is against the coarse pass's own best difference.
TEST(NodeDateSearch, TieTakesTheLaterMoment) {
  const met::earth_window& w = year_window();
  int ties = 0;
  for (std::size_t j = 3; j + 3 < w.coarse.size() && ties < 6; j += 7) {
    const double t_coarse = static_cast<double>(j) * w.step + w.jd1;
    const double ta = t_coarse - w.step;
    const double hf = 0.01 * w.step;
    const double t_next = 101.0 * hf + ta;
    const met::earth_state sa = met::earthrv((t_coarse - 2451545.0) / 36525.0);
    const met::earth_state sb = met::earthrv((t_next - 2451545.0) / 36525.0);
    const double la = earth_longitude_literal(sa.y, sa.x), lb = earth_longitude_literal(sb.y, sb.x);
    if (!(lb > la)) continue;  // the Earth crosses the 0/2*pi cut here
    const double target = la + (lb - la) * 0.5;
    if (target - la != lb - target) continue;  // the midpoint was rounded
    ++ties;
    for (bool keep_best : {true, false}) {
      const met::node_capture c = met::node_date_search(w, target, keep_best, 0.0);
      ASSERT_TRUE(c.moment.has_value());
      EXPECT_EQ(bits(c.moment->jd), bits(t_next)) << "j=" << j << " keep_best=" << keep_best;
      EXPECT_EQ(bits(c.moment->earth_lon_deg), bits(lb / (ref_pi / 180))) << "j=" << j;
      expect_same_search(w, target, keep_best, 0.0, "tie");
    }
  }
  EXPECT_GT(ties, 0);
}

// ---- distance scan --------------------------------------------------------------------

TEST(DistanceScan, MatchesLiteralScanOverOrbits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double es[] = {0.0, 1e-13, 1e-3, 0.0167, 0.1, 0.5, 0.9, 0.999, 1.0, 1.5, 3.0};
  std::vector<double> qs;
  for (int k = 0; k <= 140; ++k) qs.push_back(k * 0.01);
  for (double q : {0.98329, 0.9833, 1.0167, 1.01671, 1.5, nan}) qs.push_back(q);
  int found = 0, missed = 0;
  for (const met::earth_window* w : {&year_window(), &odd_window(), &uncached_window()})
    for (double e : es)
      for (double q : qs) {
        const std::optional<met::distance_point> f = met::distance_scan(*w, q, e);
        const std::optional<met::distance_point> r = distance_scan_literal(w->jd1, w->jd2, q, e);
        ASSERT_EQ(f.has_value(), r.has_value()) << "q=" << q << " e=" << e;
        if (f) {
          EXPECT_EQ(bits(f->r), bits(r->r)) << "q=" << q << " e=" << e;
          EXPECT_EQ(bits(f->c), bits(r->c)) << "q=" << q << " e=" << e;
        }
        (f ? found : missed)++;
      }
  EXPECT_GT(found, 0);
  EXPECT_GT(missed, 0);
}

TEST(DistanceScan, EdgeOrbits) {
  struct edge_case {
    const char* name;
    double q, e;
    bool found;
  };
  const edge_case cases[] = {
      {"circular orbit at the Earth's mean distance", 1.0, 0.0, false},
      {"perihelion beyond the Earth's aphelion", 1.5, 0.5, false},
      {"aphelion inside the Earth's perihelion", 0.3, 0.5, false},
      {"orbit crossing the Earth's distance", 0.5, 0.8, true},
  };
  for (const edge_case& c : cases) {
    const std::optional<met::distance_point> r = met::distance_scan(year_window(), c.q, c.e);
    EXPECT_EQ(r.has_value(), c.found) << c.name;
    if (r) {
      EXPECT_LE(std::abs(r->c), 1.0) << c.name;
      EXPECT_GT(r->r, 0.98) << c.name;
      EXPECT_LT(r->r, 1.02) << c.name;
    }
  }
}

}  // namespace
