// The run-wide store of the fine grids around the coarse moments of a window: that both
// searches visit exactly its moments, that it holds the bits earthrv gives for them, that
// each grid is filled once, on first use, and the same whichever threads fill it, and that
// the searches give the literal searches' bits whatever the store already holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/window_search.hpp"
#include "reference_node_search.hpp"
#include "reference_search.hpp"

namespace met {
namespace {

using reference::earth_longitude_literal;
using reference::grid_steps_literal;

constexpr double JD_2000 = 2451544.5;  // 2000 January 1.0
constexpr double JD_2001 = 2451910.5;  // 2001 January 1.0

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The windows of the tests: the program's year, one whose ends carry fractions, and one of
// 365 days. The ends of a fine grid round the same way around every coarse moment of a
// window, so each window's grids have one length: 200 moments in the first two, 201 in
// the third.
struct window_ends {
  const char* name;
  double jd1, jd2;
  std::size_t fine_count;
};
constexpr window_ends WINDOWS[] = {{"year", JD_2000, JD_2001, 200},
                                   {"odd", 2451600.123456789, 2451960.987654321, 200},
                                   {"365 days", JD_2000, JD_2000 + 365.0, 201}};

// Dates of the fine pass of the literal node date search when its coarse pass ended on
// coarse moment j (the coarse date j*h + jd1 becomes res[5]; the fine pass runs over
// res[5] -+ h with step 0.01*h, its moments i*h' + ta).
std::vector<double> node_search_fine_dates(double jd1, double jd2, long long j) {
  const double h0 = (jd2 - jd1) / 365.25;
  const double centre = static_cast<double>(j) * h0 + jd1;
  const double ta = centre - h0, tb = centre + h0, h = 0.01 * h0;
  std::vector<double> dates;
  for (long long i = 0; i <= grid_steps_literal(ta, tb, h); ++i) dates.push_back(static_cast<double>(i) * h + ta);
  return dates;
}

// Dates of the first refinement pass of the literal closest-approach search when its
// coarse pass ended on date index j (t_b = s_t + j*k; the refinement runs over t_b -+ k
// with step 0.01*k, its moments s_t' + i*k').
std::vector<double> approach_first_refinement_dates(double jd1, double jd2, long long j) {
  const double k0 = (jd2 - jd1) / 365.25;
  const double t_b = jd1 + static_cast<double>(j) * k0;
  const double s_t = t_b - k0, e_t = t_b + k0, k = 0.01 * k0;
  std::vector<double> dates;
  for (long long i = 0; i <= grid_steps_literal(s_t, e_t, k); ++i) dates.push_back(s_t + static_cast<double>(i) * k);
  return dates;
}

// The grid of coarse moment j holds exactly the given dates, with each date's earthrv
// position and literal heliocentric longitude.
void expect_grid_holds(const fine_moments& g, const std::vector<double>& dates, const std::string& ctx) {
  ASSERT_EQ(g.count, static_cast<std::int32_t>(dates.size())) << ctx;
  for (std::int32_t i = 0; i < g.count; ++i) {
    const double t = g.start + static_cast<double>(i) * g.step;
    ASSERT_EQ(bits(t), bits(dates[static_cast<std::size_t>(i)])) << ctx << " moment " << i;
    const earth_state s = earthrv((t - 2451545.0) / 36525.0);
    ASSERT_EQ(bits(g.x[i]), bits(s.x)) << ctx << " moment " << i;
    ASSERT_EQ(bits(g.y[i]), bits(s.y)) << ctx << " moment " << i;
    ASSERT_EQ(bits(g.z[i]), bits(s.z)) << ctx << " moment " << i;
    ASSERT_EQ(bits(g.longitude[i]), bits(earth_longitude_literal(s.y, s.x))) << ctx << " moment " << i;
  }
}

// For every coarse moment of both windows the node date search and the closest-approach
// search visit the same dates in their pass after the coarse one, and the store holds
// those dates with their Earth states: the two searches may share it.
TEST(FineStore, BothSearchesFormTheStoredMomentsBitForBit) {
  for (const window_ends& we : WINDOWS) {
    const earth_window w = make_earth_window(we.jd1, we.jd2);
    const fine_store* store = w.fine_grids();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(w.coarse.size(), 366u) << we.name;
    fine_moments scratch;
    for (long long j = 0; j < static_cast<long long>(w.coarse.size()); ++j) {
      const std::string ctx = std::string(we.name) + " coarse moment " + std::to_string(j);
      const std::vector<double> node = node_search_fine_dates(we.jd1, we.jd2, j);
      const std::vector<double> app = approach_first_refinement_dates(we.jd1, we.jd2, j);
      ASSERT_EQ(node.size(), app.size()) << ctx;
      for (std::size_t i = 0; i < node.size(); ++i) ASSERT_EQ(bits(node[i]), bits(app[i])) << ctx << " moment " << i;
      const fine_moments* g = store->grid(static_cast<std::int32_t>(j), scratch);
      ASSERT_NE(g, nullptr) << ctx;
      EXPECT_EQ(node.size(), we.fine_count) << ctx;
      expect_grid_holds(*g, node, ctx);
    }
    EXPECT_EQ(store->stored(), 366);
  }
}

// A grid is computed on first use only, once; copies of a window share the store, a copy
// moved to other dates does not use it, and indexes outside the window give none.
TEST(FineStore, FilledOnceOnFirstUseAndOnlyForItsWindow) {
  const earth_window w = make_earth_window(JD_2000, JD_2001);
  const fine_store* store = w.fine_grids();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->stored(), 0);

  fine_moments scratch;
  const fine_moments* first = store->grid(17, scratch);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &scratch);
  EXPECT_EQ(store->stored(), 1);
  EXPECT_EQ(store->grid(17, scratch), first);
  EXPECT_EQ(store->stored(), 1);

  node_date_search(w, w.coarse_longitude[200], true, 0.0);
  EXPECT_EQ(store->stored(), 2);

  const earth_window copy = w;
  EXPECT_EQ(copy.fine_grids(), store);
  earth_window moved = w;
  moved.jd1 += 1.0;
  EXPECT_EQ(moved.fine_grids(), nullptr);

  EXPECT_EQ(store->grid(-1, scratch), nullptr);
  EXPECT_EQ(store->grid(366, scratch), nullptr);
}

// A window whose coarse step is below the spacing of its Julian dates has fine grids far
// longer than the step suggests, since their ends round outwards: the store keeps none of
// those, and the searches compute such passes themselves.
TEST(FineStore, GridTooLongForTheStoreIsNotStored) {
  const double ulp = std::nextafter(JD_2000, 3e6) - JD_2000;
  const double jd1 = JD_2000, jd2 = JD_2000 + 365.25 * 0.6 * ulp;
  const earth_window w = make_earth_window(jd1, jd2);
  fine_moments scratch;
  int too_long = 0;
  for (long long j = 0; j < static_cast<long long>(w.coarse.size()); ++j) {
    if (node_search_fine_dates(jd1, jd2, j).size() <= static_cast<std::size_t>(FINE_CAPACITY)) continue;
    ++too_long;
    EXPECT_EQ(w.fine_grids()->grid(static_cast<std::int32_t>(j), scratch), nullptr) << j;
    for (bool keep_best : {true, false}) {
      const double target = w.coarse_longitude[static_cast<std::size_t>(j)];
      const node_capture f = node_date_search(w, target, keep_best, 0.0);
      const node_capture r = reference::node_date_search_literal(jd1, jd2, target, keep_best, 0.0);
      EXPECT_EQ(bits(f.r), bits(r.r)) << j;
      ASSERT_EQ(f.moment.has_value(), r.moment.has_value()) << j;
      if (f.moment) {
        EXPECT_EQ(bits(f.moment->jd), bits(r.moment->jd)) << j;
        EXPECT_EQ(bits(f.moment->earth_lon_deg), bits(r.moment->earth_lon_deg)) << j;
      }
    }
  }
  EXPECT_GT(too_long, 0);
}

// ---- searches sharing one store ---------------------------------------------------------

// The work of a run in small: node date searches for many targets (both modes) and closest
// approaches of a few orbits, each with its literal result.
struct search_job {
  bool is_approach;
  double target;  // node date search
  bool keep_best;
  orbit_elements eb;  // closest approach
};

std::vector<search_job> jobs_of_a_run() {
  std::vector<search_job> jobs;
  std::mt19937_64 g(20250101);
  auto uniform = [&g](double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(g() >> 11) * 0x1.0p-53); };
  const double two_pi = reference::literal_pi + reference::literal_pi;
  for (int n = 0; n < 120; ++n) jobs.push_back({false, uniform(0, two_pi), n % 3 != 0, {}});
  // Several searches ending on the same coarse moments, and a target outside the range.
  for (int n = 0; n < 8; ++n) jobs.push_back({false, 1.0 + 1e-7 * n, n % 2 == 0, {}});
  jobs.push_back({false, 7 * reference::literal_pi, true, {}});
  jobs.push_back({true, 0, false, {{0.141, 0.898, 324.2, 261.6, 23.5}}});
  jobs.push_back({true, 0, false, {{0.949, 0.96, 150.4, 139.7, 113.0}}});
  jobs.push_back({true, 0, false, {{0.995, 0.584, 178.2, 203.9, 25.5}}});
  jobs.push_back({true, 0, false, {{0.6, 1.03, 300.0, 280.0, 60.0}}});
  return jobs;
}

struct job_result {
  node_capture cap{};
  closest_approaches app{};
};

constexpr double FALLBACK_JD = 2451700.25;

job_result run_job(const earth_window& w, const search_job& job) {
  job_result out;
  if (job.is_approach) {
    out.app = approach(w, job.eb);
  } else {
    out.cap = node_date_search(w, job.target, job.keep_best, FALLBACK_JD);
  }
  return out;
}

job_result run_literal(const search_job& job) {
  job_result out;
  if (job.is_approach) {
    out.app = reference::approach_literal(JD_2000, JD_2001, job.eb);
  } else {
    out.cap = reference::node_date_search_literal(JD_2000, JD_2001, job.target, job.keep_best, FALLBACK_JD);
  }
  return out;
}

// The bits of an optional value, with absence told apart from every value.
template <typename T>
std::string bits_of(const std::optional<T>& v) {
  if (!v) return "none";
  std::string b(sizeof(T), '\0');
  std::memcpy(b.data(), &*v, sizeof(T));
  return b;
}

void expect_same(const job_result& a, const job_result& b, const std::string& ctx) {
  EXPECT_EQ(bits(a.cap.r), bits(b.cap.r)) << ctx;
  EXPECT_EQ(bits(a.cap.vx), bits(b.cap.vx)) << ctx;
  EXPECT_EQ(bits(a.cap.vy), bits(b.cap.vy)) << ctx;
  EXPECT_EQ(bits(a.cap.vz), bits(b.cap.vz)) << ctx;
  EXPECT_EQ(bits_of(a.cap.moment), bits_of(b.cap.moment)) << ctx;
  EXPECT_EQ(bits_of(a.app.after_perihelion), bits_of(b.app.after_perihelion)) << ctx;
  EXPECT_EQ(bits_of(a.app.before_perihelion), bits_of(b.app.before_perihelion)) << ctx;
}

const std::vector<job_result>& literal_results() {
  static const std::vector<job_result> results = [] {
    std::vector<job_result> r;
    for (const search_job& job : jobs_of_a_run()) r.push_back(run_literal(job));
    return r;
  }();
  return results;
}

// Whichever searches fill a grid first, in whatever order, every search gives the literal
// bits: forwards, backwards and shuffled, each on a fresh window, and once more on a window
// whose store is already full.
TEST(FineStore, SearchesSharingTheStoreInAnyOrderGiveLiteralBits) {
  const std::vector<search_job> jobs = jobs_of_a_run();
  std::vector<std::size_t> order(jobs.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::vector<std::vector<std::size_t>> orders{order};
  std::reverse(order.begin(), order.end());
  orders.push_back(order);
  std::shuffle(order.begin(), order.end(), std::mt19937_64(7));
  orders.push_back(order);

  const earth_window full = make_earth_window(JD_2000, JD_2001);
  fine_moments scratch;
  for (std::int32_t j = 0; j < 366; ++j) full.fine_grids()->grid(j, scratch);

  for (std::size_t o = 0; o <= orders.size(); ++o) {
    const earth_window fresh = make_earth_window(JD_2000, JD_2001);
    const earth_window& w = o < orders.size() ? fresh : full;
    const std::vector<std::size_t>& ord = o < orders.size() ? orders[o] : orders[0];
    for (std::size_t k : ord) expect_same(run_job(w, jobs[k]), literal_results()[k], "order " + std::to_string(o) + " job " + std::to_string(k));
  }
}

// Several threads fill the grids of one store at once, each asking for every grid in its
// own order: every thread sees the same bits as a store filled by one thread, and the
// searches run on the shared window from several threads give the literal bits.
TEST(FineStore, FilledFromSeveralThreadsAtOnce) {
  const earth_window single = make_earth_window(JD_2000, JD_2001);
  const earth_window shared = make_earth_window(JD_2000, JD_2001);
  constexpr int THREADS = 4;
  std::vector<int> mismatches(THREADS, 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < THREADS; ++t) {
    pool.emplace_back([&, t] {
      fine_moments scratch, own;
      for (std::int32_t n = 0; n < 366; ++n) {
        const std::int32_t j = (t % 2 == 0) ? (n * (2 * t + 1)) % 366 : 365 - (n * 7 + t) % 366;
        const fine_moments* g = shared.fine_grids()->grid(j, scratch);
        const fine_moments* r = single.fine_grids()->grid(j, own);
        if (g == nullptr || r == nullptr || g->count != r->count || bits(g->start) != bits(r->start) ||
            bits(g->step) != bits(r->step) ||
            std::memcmp(g->x.data(), r->x.data(), sizeof(double) * static_cast<std::size_t>(g->count)) != 0 ||
            std::memcmp(g->y.data(), r->y.data(), sizeof(double) * static_cast<std::size_t>(g->count)) != 0 ||
            std::memcmp(g->z.data(), r->z.data(), sizeof(double) * static_cast<std::size_t>(g->count)) != 0 ||
            std::memcmp(g->longitude.data(), r->longitude.data(), sizeof(double) * static_cast<std::size_t>(g->count)) != 0) {
          ++mismatches[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread& th : pool) th.join();
  for (int t = 0; t < THREADS; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_EQ(shared.fine_grids()->stored(), 366);

  const earth_window w = make_earth_window(JD_2000, JD_2001);
  const std::vector<search_job> jobs = jobs_of_a_run();
  std::vector<job_result> got(jobs.size());
  pool.clear();
  for (int t = 0; t < THREADS; ++t) {
    pool.emplace_back([&, t] {
      for (std::size_t k = static_cast<std::size_t>(t); k < jobs.size(); k += THREADS) got[k] = run_job(w, jobs[k]);
    });
  }
  for (std::thread& th : pool) th.join();
  for (std::size_t k = 0; k < jobs.size(); ++k) expect_same(got[k], literal_results()[k], "job " + std::to_string(k));
}

}  // namespace
}  // namespace met
