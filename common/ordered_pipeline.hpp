#pragma once
// Items computed ahead of their output on several threads and handed over in their order: the
// loop of a program over its showers or bodies computes on every CPU and writes in catalogue
// order, so that its output does not depend on the number of threads.

#include <sched.h>

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace met {

// Number of CPUs the process may run on (its affinity mask), at least 1.
unsigned usable_cpus();

// Moves the calling thread to a CPU of its affinity mask other than from_cpu: the index-th one
// after it, round the mask, and then gives the thread its whole mask back, so that it may
// still move later. Nothing happens when from_cpu is negative or the mask has one CPU.
//
// Notes: a thread starts on or near the CPU of the thread that started it, and when the mask
// is a small part of a large machine (taskset -c 0,1 on 15 CPUs) the scheduler may leave two
// busy threads on one CPU for tens of milliseconds before it balances them; starting them
// apart spares that.
void start_apart(int from_cpu, unsigned index);

// Computes item k as compute(k) for k = 0 .. count-1 on `threads` threads, the thread that
// takes the items among them, at most `window` items ahead of the one taken last; take(k)
// hands them over in order.
//
// Notes: the pipeline starts threads - 1 workers. The thread that calls take(k) computes too:
// when item k is not ready it computes the next item no thread has claimed yet (item k itself
// when nobody has), and waits only when every item within the window is claimed. So the
// workers and the taker share the CPUs without one of them idling while the taker writes,
// and when the system starts fewer workers (a memory limit, a thread limit) or none, the
// items are computed on the threads there are, the taker alone if need be, with the same
// outputs. An exception thrown by compute(k) is thrown again by take(k). Destroying the
// pipeline stops the workers after the items they are computing. compute must be safe to call
// from several threads at once (it reads only what it shares).
template <class Output>
class ordered_pipeline {
 public:
  ordered_pipeline(std::size_t count, std::function<Output(std::size_t)> compute, unsigned threads, std::size_t window)
      : count_(count), compute_(std::move(compute)), cells_(window < 1 ? 1 : window) {
    const unsigned workers = threads > 1 ? threads - 1 : 0;
    workers_.reserve(workers);
    try {
      const int taker_cpu = sched_getcpu();
      for (unsigned t = 0; t < workers; ++t) {
        workers_.emplace_back([this, taker_cpu, t] {
          start_apart(taker_cpu, t);
          work();
        });
      }
    } catch (const std::system_error&) {
      // No more threads could be started: the items run on those started and on the taker.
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

  // Worker threads that were started (threads - 1 unless the system refused some).
  std::size_t workers() const { return workers_.size(); }

  // The output of item k; k runs 0, 1, 2, ... in order.
  Output take(std::size_t k) {
    cell& c = cells_[k % cells_.size()];
    std::unique_lock lock(mutex_);
    while (!c.ready) {
      if (claimable()) {
        const std::size_t j = next_claim_++;
        lock.unlock();
        compute_into(j);
        lock.lock();
        continue;
      }
      wanted_ = k;
      taker_waiting_ = true;
      ready_.wait(lock);
      taker_waiting_ = false;
    }
    c.ready = false;
    next_output_ = k + 1;
    std::exception_ptr failure = std::exchange(c.failure, nullptr);
    Output output = std::move(c.output);
    // A cell is free again: a worker that waits for room may claim one more item.
    const bool wake = idle_workers_ > 0 && claimable();
    lock.unlock();
    if (wake) claimable_.notify_one();
    if (failure) std::rethrow_exception(failure);
    return output;
  }

 private:
  struct cell {
    bool ready = false;
    Output output{};
    std::exception_ptr failure;
  };

  // Whether the next unclaimed item exists and has a free cell (called with mutex_ held).
  bool claimable() const { return next_claim_ < count_ && next_claim_ < next_output_ + cells_.size(); }

  // Computes item j and stores it in its cell; true when the taker waits for it.
  bool compute_into(std::size_t j) {
    Output output{};
    std::exception_ptr failure;
    try {
      output = compute_(j);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    cell& c = cells_[j % cells_.size()];
    c.output = std::move(output);
    c.failure = failure;
    c.ready = true;
    return taker_waiting_ && wanted_ == j;
  }

  void work() {
    for (;;) {
      std::size_t k;
      {
        std::unique_lock lock(mutex_);
        while (!abort_ && next_claim_ < count_ && !claimable()) {
          ++idle_workers_;
          claimable_.wait(lock);
          --idle_workers_;
        }
        if (abort_ || next_claim_ >= count_) return;
        k = next_claim_++;
      }
      if (compute_into(k)) ready_.notify_one();
    }
  }

  std::size_t count_;
  std::function<Output(std::size_t)> compute_;
  std::vector<cell> cells_;
  std::mutex mutex_;
  std::condition_variable claimable_;  // a worker may claim the next item, or must stop
  std::condition_variable ready_;      // the item the taker waits for was stored
  std::size_t next_claim_ = 0;
  std::size_t next_output_ = 0;
  std::size_t wanted_ = 0;          // the item the taker waits for, while taker_waiting_
  bool taker_waiting_ = false;
  unsigned idle_workers_ = 0;       // workers waiting for a free cell
  bool abort_ = false;
  std::vector<std::thread> workers_;  // joined in the destructor, before the members they use go
};

}  // namespace met
