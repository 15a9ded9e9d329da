#include "workers.hpp"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "common/ordered_pipeline.hpp"

namespace py = pybind11;

namespace met::python {

unsigned worker_count(unsigned threads) { return std::min(threads != 0 ? threads : usable_cpus(), MAX_WORKERS); }

void parallel_for(std::size_t n, unsigned threads, std::size_t block, const std::function<void(std::size_t)>& body) {
  if (n == 0) return;
  block = std::max<std::size_t>(block, 1);
  if (n <= block) {
    for (std::size_t k = 0; k < n; ++k) body(k);
    return;
  }
  const std::size_t blocks = (n + block - 1) / block;
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(worker_count(threads), blocks));

  std::atomic<std::size_t> next{0};
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::condition_variable finished_cv;
  unsigned finished = 0;
  std::exception_ptr fault;

  auto work = [&] {
    try {
      for (;;) {
        const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
        if (b >= blocks) break;
        const std::size_t end = std::min(n, (b + 1) * block);
        for (std::size_t k = b * block; k < end; ++k) {
          if (cancel.load(std::memory_order_relaxed)) break;
          body(k);
        }
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!fault) fault = std::current_exception();
      cancel = true;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    ++finished;
    finished_cv.notify_one();
  };

  std::vector<std::thread> pool;
  pool.reserve(workers);
  auto join_all = [&] {
    for (std::thread& t : pool) t.join();
  };
  try {
    for (unsigned t = 0; t < workers; ++t) pool.emplace_back(work);
  } catch (...) {
    // The system would start no more threads: the rows run on those it started.
    if (pool.empty()) throw;
  }
  const unsigned started = static_cast<unsigned>(pool.size());

  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (finished_cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished == started; })) break;
    }
    const py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) {
      cancel = true;
      {
        const py::gil_scoped_release nogil;
        join_all();
      }
      throw py::error_already_set();
    }
  }
  join_all();
  if (fault) std::rethrow_exception(fault);
}

}  // namespace met::python
