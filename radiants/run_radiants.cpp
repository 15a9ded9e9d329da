#include "radiants/radiants.hpp"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/inputs.hpp"
#include "common/program.hpp"
#include "common/textio.hpp"
#include "geometry/earth_window.hpp"
#include "radiants/log_text.hpp"
#include "radiants/report_rows.hpp"
#include "radiants/shower_compute.hpp"
#include "radiants/table_text.hpp"

namespace met {

unsigned usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

constexpr const char* PARAMETER_FILE = "inparams.rad";
constexpr const char* LOG_FILE = "debug.d";

std::vector<textio::run_file> inputs_of(const radiants_parameters& par) {
  return {{"the parameter file", PARAMETER_FILE}, {"the catalogue", par.catalogue_file}};
}

std::vector<textio::run_file> outputs_of(const radiants_parameters& par, const report::extra_request& extras) {
  std::vector<textio::run_file> outputs = {{"the result table", par.table_file},
                                           {"the deviation list", par.deviation_file}};
  if (par.debug_flag == 1) outputs.push_back({"the detailed log", LOG_FILE});
  report::add_extra_outputs(outputs, extras);
  return outputs;
}

// The output files, opened together in the order table, deviation list, log, CSV file,
// report.
struct report_files {
  report_files(const radiants_parameters& par, const report::extra_request& extras)
      : all(inputs_of(par), outputs_of(par, extras)),
        table(all[0]),
        deviations(all[1]),
        log(all.find("the detailed log")),
        csv(all.find(report::CSV_ROLE)),
        report(all.find(report::REPORT_ROLE)) {}
  void close_all() { all.close_all(); }
  textio::run_outputs all;
  textio::output_file& table;
  textio::output_file& deviations;
  textio::output_file* log;     // only when the log switch is 1
  textio::output_file* csv;     // only when asked for
  textio::output_file* report;  // only when asked for
};

// Writes everything of one shower in the order a run in catalogue order produces it: the
// progress line, the log blocks, then the table, the deviation list and the extra outputs.
// At a recorded consistency stop the log keeps the blocks of the methods that completed,
// the report is written as that of an incomplete run, the files are closed and the stop is
// thrown on.
void write_shower(const shower_output& o, log_slots& slots, report_files& files, radiants_extras& extras) {
  textio::write_stdout(o.progress);
  if (files.log) files.log->write(o.log->resolve(slots));
  if (o.stop) end_at_stop(*o.stop, [&] { extras.finish(o.stop->lines()); files.close_all(); });
  files.table.write(o.table);
  files.deviations.write(o.deviations);
  if (extras.wanted()) extras.add(o.csv, o.row);
}

// Computes showers ahead of the output on worker threads; take() hands the outputs over in
// catalogue order. At most `window` showers are in flight or waiting.
class shower_pipeline {
 public:
  shower_pipeline(const std::vector<shower_record>& catalogue, const shower_settings& settings, unsigned threads,
                  std::size_t window)
      : catalogue_(catalogue), settings_(settings), cells_(window) {
    try {
      for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
    } catch (...) {
      if (workers_.empty()) throw;  // with at least one worker the pipeline still runs
    }
  }
  ~shower_pipeline() {
    {
      std::lock_guard lock(mutex_);
      abort_ = true;
    }
    claimable_.notify_all();
    for (std::thread& w : workers_) w.join();
  }
  shower_pipeline(const shower_pipeline&) = delete;
  shower_pipeline& operator=(const shower_pipeline&) = delete;

  // The output of shower k (0-based); k runs 0, 1, 2, ... in order.
  shower_output take(std::size_t k) {
    cell& c = cells_[k % cells_.size()];
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return c.ready; });
    c.ready = false;
    next_output_ = k + 1;
    std::exception_ptr failure = std::exchange(c.failure, nullptr);
    shower_output output = std::move(c.output);
    lock.unlock();
    claimable_.notify_all();
    if (failure) std::rethrow_exception(failure);
    return output;
  }

 private:
  struct cell {
    bool ready = false;
    shower_output output;
    std::exception_ptr failure;
  };

  void work() {
    for (;;) {
      std::size_t k;
      {
        std::unique_lock lock(mutex_);
        claimable_.wait(lock, [&] {
          return abort_ || next_claim_ >= catalogue_.size() || next_claim_ < next_output_ + cells_.size();
        });
        if (abort_ || next_claim_ >= catalogue_.size()) return;
        k = next_claim_++;
      }
      shower_output output;
      std::exception_ptr failure;
      try {
        output = compute_shower(static_cast<std::int32_t>(k + 1), catalogue_[k], settings_);
      } catch (...) {
        failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        cell& c = cells_[k % cells_.size()];
        c.output = std::move(output);
        c.failure = failure;
        c.ready = true;
      }
      ready_.notify_all();
    }
  }

  const std::vector<shower_record>& catalogue_;
  const shower_settings& settings_;
  std::vector<cell> cells_;
  std::mutex mutex_;
  std::condition_variable claimable_;  // a worker may claim the next shower, or must stop
  std::condition_variable ready_;      // an output was stored
  std::size_t next_claim_ = 0;
  std::size_t next_output_ = 0;
  bool abort_ = false;
  std::vector<std::thread> workers_;  // joined in the destructor, before the members they use go
};

}  // namespace

void run_radiants(const run_settings& run, run_warnings& warnings, const report::extra_request& extra_request) {
  const radiants_parameters par = read_radiants_parameters(PARAMETER_FILE, warnings);
  const std::vector<shower_record> catalogue = load_catalogue(par.catalogue_file, warnings);

  report_files files(par, extra_request);
  radiants_extras extras(files.csv, files.report, radiants_extra_format(), make_run_info(par, catalogue.size()));
  files.table.write(table_header());

  // The Earth time window, shared read-only by all showers.
  const earth_window win = year_2000_window();
  const shower_settings settings{&win, &par, files.log != nullptr, extras.wants_csv(), extras.wants_report()};

  // The method output slots as the log shows them; zeros before the first method writes them.
  log_slots slots{};

  unsigned threads = run.threads != 0 ? run.threads : usable_cpus();
  if (catalogue.size() < threads) threads = static_cast<unsigned>(catalogue.size());

  if (threads <= 1) {
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
      write_shower(compute_shower(static_cast<std::int32_t>(k + 1), catalogue[k], settings), slots, files, extras);
    }
  } else {
    const std::size_t window = threads * std::max<std::size_t>(1, run.showers_per_thread);
    shower_pipeline pipeline(catalogue, settings, threads, window);
    for (std::size_t k = 0; k < catalogue.size(); ++k) write_shower(pipeline.take(k), slots, files, extras);
  }

  extras.finish();
  files.close_all();
  textio::write_stdout(closing_line());
}

void run_radiants(const run_settings& run, const report::extra_request& extra_request) {
  run_warnings dropped(0);
  run_radiants(run, dropped, extra_request);
}

}  // namespace met
