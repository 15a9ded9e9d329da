#pragma once
// Items computed ahead of their output on worker threads and handed over in their order: the
// loop of a program over its showers or bodies computes on every CPU and writes in catalogue
// order, so that its output does not depend on the number of threads.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace met {

// Number of CPUs the process may run on (its affinity mask), at least 1.
unsigned usable_cpus();

// Computes item k as compute(k) for k = 0 .. count-1 on `threads` worker threads, at most
// `window` items ahead of the one taken last; take(k) hands them over in order.
//
// Notes: an exception thrown by compute(k) is thrown again by take(k). Destroying the
// pipeline stops the workers after the items they are computing. compute must be safe to call
// from several threads at once (it reads only what it shares).
template <class Output>
class ordered_pipeline {
 public:
  ordered_pipeline(std::size_t count, std::function<Output(std::size_t)> compute, unsigned threads, std::size_t window)
      : count_(count), compute_(std::move(compute)), cells_(window < 1 ? 1 : window) {
    try {
      for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
    } catch (...) {
      if (workers_.empty()) throw;  // with at least one worker the pipeline still runs
    }
  }
  ~ordered_pipeline() {
    {
      std::lock_guard lock(mutex_);
      abort_ = true;
    }
    claimable_.notify_all();
    for (std::thread& w : workers_) w.join();
  }
  ordered_pipeline(const ordered_pipeline&) = delete;
  ordered_pipeline& operator=(const ordered_pipeline&) = delete;

  // The output of item k; k runs 0, 1, 2, ... in order.
  Output take(std::size_t k) {
    cell& c = cells_[k % cells_.size()];
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return c.ready; });
    c.ready = false;
    next_output_ = k + 1;
    std::exception_ptr failure = std::exchange(c.failure, nullptr);
    Output output = std::move(c.output);
    lock.unlock();
    claimable_.notify_all();
    if (failure) std::rethrow_exception(failure);
    return output;
  }

 private:
  struct cell {
    bool ready = false;
    Output output{};
    std::exception_ptr failure;
  };

  void work() {
    for (;;) {
      std::size_t k;
      {
        std::unique_lock lock(mutex_);
        claimable_.wait(lock, [&] { return abort_ || next_claim_ >= count_ || next_claim_ < next_output_ + cells_.size(); });
        if (abort_ || next_claim_ >= count_) return;
        k = next_claim_++;
      }
      Output output{};
      std::exception_ptr failure;
      try {
        output = compute_(k);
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

  std::size_t count_;
  std::function<Output(std::size_t)> compute_;
  std::vector<cell> cells_;
  std::mutex mutex_;
  std::condition_variable claimable_;  // a worker may claim the next item, or must stop
  std::condition_variable ready_;      // an output was stored
  std::size_t next_claim_ = 0;
  std::size_t next_output_ = 0;
  bool abort_ = false;
  std::vector<std::thread> workers_;  // joined in the destructor, before the members they use go
};

}  // namespace met
