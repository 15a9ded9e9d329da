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

#include "common/earth.hpp"
#include "common/inputs.hpp"
#include "common/program.hpp"
#include "common/textio.hpp"
#include "radiants/method_table.hpp"
#include "radiants/prediction.hpp"
#include "radiants/report_rows.hpp"
#include "radiants/reports.hpp"
#include "radiants/shower_compute.hpp"
#include "radiants/year_2000_window.hpp"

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

std::vector<textio::run_file> outputs_of(const radiants_parameters& par, const extra_request& extras) {
  std::vector<textio::run_file> outputs = {{"the result table", par.table_file},
                                           {"the deviation list", par.deviation_file}};
  if (par.debug_flag == 1) outputs.push_back({"the detailed log", LOG_FILE});
  add_extra_outputs(outputs, extras);
  return outputs;
}

// The output files, opened together in the order table, deviation list, log, CSV file,
// report.
struct report_files {
  report_files(const radiants_parameters& par, const extra_request& extras)
      : all(inputs_of(par), outputs_of(par, extras)),
        table(all[0]),
        deviations(all[1]),
        log(all.find("the detailed log")),
        csv(all.find(CSV_ROLE)),
        report(all.find(REPORT_ROLE)) {}
  void close_all() { all.close_all(); }
  textio::run_outputs all;
  textio::output_file& table;
  textio::output_file& deviations;
  textio::output_file* log;     // only when the log switch is 1
  textio::output_file* csv;     // only when asked for
  textio::output_file* report;  // only when asked for
};

// Writes everything of shower `serial` that follows its progress line, in the order a run
// in catalogue order produces it. At a recorded consistency stop the log keeps the blocks of
// the methods that completed, the report is written as that of an incomplete run, the files
// are closed and the stop is thrown on.
void write_shower(std::int32_t serial, const shower_record& s, const shower_outcome& o,
                  const radiants_parameters& par, report_files& files, radiants_extras& extras) {
  if (files.log) {
    std::string text = log_heading(s) + moid_line(o.app1, o.app2);
    for (std::size_t m = 0; m < o.completed; ++m) text += method_block(method_table[m].heading, s, o.after[m]);
    if (!o.stop) text += log_end();
    files.log->write(text);
  }
  if (o.stop) {
    extras.finish(o.stop->lines());
    files.close_all();
    throw *o.stop;
  }
  const prediction p = choose_prediction(o.after);
  const char letter = p.row < 0 ? '-' : method_table[static_cast<std::size_t>(p.row)].letter;
  files.table.write(table_lines(serial, s, p, letter));
  files.deviations.write(deviation_lines(s, p, par));
  if (extras.wanted()) extras.add(make_report_row(serial, s, o, p, par));
}

// Computes showers ahead of the output on worker threads. Each shower starts from slots
// marked unwritten, so it depends on nothing but its catalogue entry; take() hands the
// outcomes over in catalogue order. At most `window` showers are in flight or waiting.
class shower_pipeline {
 public:
  shower_pipeline(const std::vector<shower_record>& catalogue, const earth_window& win, unsigned threads,
                  std::size_t window)
      : catalogue_(catalogue), win_(win), cells_(window) {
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

  // The outcome of shower k (0-based); k runs 0, 1, 2, ... in order.
  shower_outcome take(std::size_t k) {
    cell& c = cells_[k % cells_.size()];
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return c.ready; });
    c.ready = false;
    next_output_ = k + 1;
    std::exception_ptr failure = std::exchange(c.failure, nullptr);
    shower_outcome outcome = c.outcome;
    lock.unlock();
    claimable_.notify_all();
    if (failure) std::rethrow_exception(failure);
    return outcome;
  }

 private:
  struct cell {
    bool ready = false;
    shower_outcome outcome;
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
      shower_outcome outcome;
      std::exception_ptr failure;
      try {
        method_outputs slots = unwritten_slots();
        outcome = compute_shower(catalogue_[k], win_, slots);
      } catch (...) {
        failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        cell& c = cells_[k % cells_.size()];
        c.outcome = std::move(outcome);
        c.failure = failure;
        c.ready = true;
      }
      ready_.notify_all();
    }
  }

  const std::vector<shower_record>& catalogue_;
  const earth_window& win_;
  std::vector<cell> cells_;
  std::mutex mutex_;
  std::condition_variable claimable_;  // a worker may claim the next shower, or must stop
  std::condition_variable ready_;      // an outcome was stored
  std::size_t next_claim_ = 0;
  std::size_t next_output_ = 0;
  bool abort_ = false;
  std::vector<std::thread> workers_;  // joined in the destructor, before the members they use go
};

}  // namespace

void run_radiants(const run_settings& settings, run_warnings& warnings,
                  const extra_request& extra_request) {
  const radiants_parameters par = read_radiants_parameters(PARAMETER_FILE, warnings);
  const std::vector<shower_record> catalogue = load_catalogue(par.catalogue_file, warnings);

  report_files files(par, extra_request);
  radiants_extras extras(files.csv, files.report, radiants_extra_format(), make_run_info(par, catalogue.size()));
  files.table.write(table_header());

  // The Earth time window, shared read-only by all showers.
  const earth_window win = year_2000_window();

  // The output slots carry over from method to method and from shower to shower; they hold
  // zeros before the first method writes them.
  method_outputs carried{};

  unsigned threads = settings.threads != 0 ? settings.threads : usable_cpus();
  if (catalogue.size() < threads) threads = static_cast<unsigned>(catalogue.size());

  if (threads <= 1) {
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
      textio::write_stdout(progress_line(catalogue[k]));
      const shower_outcome o = compute_shower(catalogue[k], win, carried);
      write_shower(static_cast<std::int32_t>(k + 1), catalogue[k], o, par, files, extras);
    }
  } else {
    const std::size_t window = threads * std::max<std::size_t>(1, settings.showers_per_thread);
    shower_pipeline pipeline(catalogue, win, threads, window);
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
      textio::write_stdout(progress_line(catalogue[k]));
      shower_outcome o = pipeline.take(k);
      settle_outcome(o, catalogue[k], win, carried);
      write_shower(static_cast<std::int32_t>(k + 1), catalogue[k], o, par, files, extras);
    }
  }

  extras.finish();
  files.close_all();
  textio::write_stdout(closing_line());
}

void run_radiants(const run_settings& settings, const extra_request& extra_request) {
  run_warnings dropped(0);
  run_radiants(settings, dropped, extra_request);
}

}  // namespace met
