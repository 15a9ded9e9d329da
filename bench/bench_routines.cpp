// Google Benchmark cases of the routines that dominate a radiants run:
//   earthrv                        one Earth state
//   earth_window                   the Earth states of the shared window grids (once per run)
//   fine_grid                      one fine grid of the run's store: 200 Earth states and
//                                  longitudes around a coarse moment (at most 366 per run)
//   approach/literal, /fast        closest approach of both halves, on representative orbits;
//                                  literal = one earthrv call per (anomaly, date) pair
//   node_date_search/..., distance_scan/...   the window searches of W, A and H, both ways
//   method/<letter>                each method alone, on the same orbits
//   shower                         one shower as the loop runs it: approach, then Q, B, W, A, H, P
//
// Run: build-dir/bench/met_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N]

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "methods/window_search.hpp"
#include "methods/prediction.hpp"
#include "radiants/shower_compute.hpp"
#include "geometry/earth_window.hpp"
#include "reference_node_search.hpp"
#include "reference_search.hpp"

namespace {

// The radiants program's window: 2000 January 1.0 to 2001 January 1.0.
const met::earth_window& year_window() {
  static const met::earth_window w = met::year_2000_window();
  return w;
}

struct sample_orbit {
  const char* name;
  double ls;  // catalogue solar longitude (deg), for the Q- and B-methods
  met::orbit_elements eb;
};

// Orbits of the kinds a catalogue holds; the first three are entries of examples/showers.cat.
const std::array<sample_orbit, 6> orbits{{
    {"short-period", 261.6, {{0.141, 0.898, 324.2, 261.6, 23.5}}},
    {"long-period-retrograde", 140.19, {{0.949, 0.96, 150.4, 139.7, 113.0}}},
    {"low-e-near-1au", 203.9, {{0.995, 0.584, 178.2, 203.9, 25.5}}},
    {"near-parabolic", 40.0, {{0.3, 0.999, 150.0, 10.0, 140.0}}},
    {"hyperbolic", 100.0, {{0.6, 1.03, 300.0, 280.0, 60.0}}},
    {"beyond-earth", 10.0, {{1.5, 0.5, 90.0, 190.0, 10.0}}},
}};

void args_orbits(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < orbits.size(); ++k) b->Arg(static_cast<int>(k));
}

const sample_orbit& orbit_of(const benchmark::State& state) {
  return orbits[static_cast<std::size_t>(state.range(0))];
}

// ---- Earth ---------------------------------------------------------------------------

void BM_earthrv(benchmark::State& state) {
  const met::earth_window& w = year_window();
  double jd = w.jd1;
  for (auto _ : state) {
    met::earth_state s = met::earthrv(met::centuries_since_j2000(jd));
    benchmark::DoNotOptimize(s);
    jd += 0.37;
    if (jd > w.jd2) jd = w.jd1;
  }
}
BENCHMARK(BM_earthrv);

void BM_earth_window(benchmark::State& state) {
  for (auto _ : state) {
    met::earth_window w = met::year_2000_window();
    benchmark::DoNotOptimize(w.half.data());
  }
}
BENCHMARK(BM_earth_window)->Unit(benchmark::kMicrosecond);

// Filling one grid of the store, as the first search that ends its coarse pass on that
// moment does; a fresh store for each, so that every iteration fills.
void BM_fine_grid(benchmark::State& state) {
  const met::earth_window& w = year_window();
  met::fine_moments scratch;
  std::int32_t j = 0;
  for (auto _ : state) {
    const met::fine_store store(w.jd1, w.step, static_cast<std::int32_t>(w.coarse.size()));
    const met::fine_moments* g = store.grid(j, scratch);
    benchmark::DoNotOptimize(g);
    j = (j + 37) % 366;
  }
}
BENCHMARK(BM_fine_grid)->Unit(benchmark::kMicrosecond);

// ---- closest approach ----------------------------------------------------------------

void BM_approach_literal(benchmark::State& state) {
  const sample_orbit& o = orbit_of(state);
  const met::earth_window& w = year_window();
  for (auto _ : state) {
    met::closest_approaches a = met::reference::approach_literal(w.jd1, w.jd2, o.eb);
    benchmark::DoNotOptimize(a);
  }
  state.SetLabel(o.name);
}
BENCHMARK(BM_approach_literal)->Apply(args_orbits)->Unit(benchmark::kMillisecond);

void BM_approach_fast(benchmark::State& state) {
  const sample_orbit& o = orbit_of(state);
  const met::earth_window& w = year_window();
  for (auto _ : state) {
    met::closest_approaches a = met::approach(w, o.eb);
    benchmark::DoNotOptimize(a);
  }
  state.SetLabel(o.name);
}
BENCHMARK(BM_approach_fast)->Apply(args_orbits)->Unit(benchmark::kMillisecond);

// ---- window searches of the W-, A- and H-methods --------------------------------------

constexpr double TARGET_RAD = 2.5;  // a node longitude, rad

void BM_node_date_search_literal(benchmark::State& state) {
  const met::earth_window& w = year_window();
  for (auto _ : state) {
    met::node_capture c = met::reference::node_date_search_literal(w.jd1, w.jd2, TARGET_RAD, true, w.jd1);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_node_date_search_literal)->Unit(benchmark::kMicrosecond);

void BM_node_date_search_fast(benchmark::State& state) {
  const met::earth_window& w = year_window();
  for (auto _ : state) {
    met::node_capture c = met::node_date_search(w, TARGET_RAD, true, w.jd1);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_node_date_search_fast)->Unit(benchmark::kMicrosecond);

// An orbit that reaches the Earth's distance only late in the year, so the scan runs long.
constexpr double SCAN_Q = 1.0166, SCAN_E = 0.3;

void BM_distance_scan_literal(benchmark::State& state) {
  const met::earth_window& w = year_window();
  for (auto _ : state) {
    std::optional<met::distance_point> r = met::reference::distance_scan_literal(w.jd1, w.jd2, SCAN_Q, SCAN_E);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_distance_scan_literal)->Unit(benchmark::kMicrosecond);

void BM_distance_scan_fast(benchmark::State& state) {
  const met::earth_window& w = year_window();
  for (auto _ : state) {
    std::optional<met::distance_point> r = met::distance_scan(w, SCAN_Q, SCAN_E);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_distance_scan_fast)->Unit(benchmark::kMicrosecond);

// ---- methods and one whole shower -----------------------------------------------------

met::method_inputs input_of(const sample_orbit& o) {
  met::method_inputs in;
  in.orbit = o.eb;
  in.win = &year_window();
  const double jd_ls = met::jd_of_solar_longitude(o.ls);
  in.qb_dates = {jd_ls, jd_ls};
  in.approaches = met::approach(year_window(), in.orbit);
  return in;
}

// Each method alone, with the fallback dates the earlier methods of the same shower give it.
void BM_method(benchmark::State& state) {
  const std::size_t m = static_cast<std::size_t>(state.range(0));
  const sample_orbit& o = orbits[static_cast<std::size_t>(state.range(1))];
  const met::method_inputs in = input_of(o);
  met::node_dates fallback = in.qb_dates;
  for (std::size_t k = 0; k < m; ++k) {
    const met::method_result r = met::method_table[k].run(in, fallback);
    fallback.after_perihelion = r.after_perihelion.radiant[met::radiant_field::jd].value_or(fallback.after_perihelion);
    fallback.before_perihelion =
        r.before_perihelion.radiant[met::radiant_field::jd].value_or(fallback.before_perihelion);
  }
  for (auto _ : state) {
    met::method_result r = met::method_table[m].run(in, fallback);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(std::string(1, met::method_table[m].letter) + " " + o.name);
}
BENCHMARK(BM_method)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(met::method_count) - 1, 1),
                   benchmark::CreateDenseRange(0, static_cast<int>(orbits.size()) - 1, 1)})
    ->Unit(benchmark::kMicrosecond);

// One shower as the loop computes it: closest approach, all methods, the choice.
void BM_shower(benchmark::State& state) {
  const sample_orbit& o = orbit_of(state);
  const double jd_ls = met::jd_of_solar_longitude(o.ls);
  for (auto _ : state) {
    met::method_runs runs = met::run_methods(o.eb, {jd_ls, jd_ls}, year_window());
    std::optional<met::prediction> p = met::choose_prediction(runs.results);
    benchmark::DoNotOptimize(runs);
    benchmark::DoNotOptimize(p);
  }
  state.SetLabel(o.name);
}
BENCHMARK(BM_shower)->Apply(args_orbits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
