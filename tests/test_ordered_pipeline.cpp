// The ordered pipeline: items handed over in their order whatever the number of threads and
// the look-ahead, the taker computing when no worker could be started, a failing item
// reported at its own place, and a pipeline left early. Run under ThreadSanitizer (label
// threads).

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/ordered_pipeline.hpp"

namespace {

using met::ordered_pipeline;

// An item's output, built from k alone, of a size that moves through the cells.
std::string output_of(std::size_t k) { return std::to_string(k) + ":" + std::string(k % 7, 'x'); }

// Items of uneven cost (some take a little longer), so that the threads finish out of order.
std::string compute_slowly(std::size_t k) {
  if (k % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  return output_of(k);
}

TEST(OrderedPipeline, HandsItemsOverInOrderForEveryThreadCountAndWindow) {
  struct row {
    unsigned threads;
    std::size_t window;
  };
  const row rows[] = {{1, 1}, {1, 4}, {2, 1}, {2, 64}, {3, 1}, {3, 2}, {8, 3}, {8, 100}};
  const std::size_t count = 150;
  for (const row& r : rows) {
    SCOPED_TRACE("threads " + std::to_string(r.threads) + ", window " + std::to_string(r.window));
    ordered_pipeline<std::string> pipeline(count, compute_slowly, r.threads, r.window);
    EXPECT_EQ(pipeline.workers(), r.threads - 1);
    for (std::size_t k = 0; k < count; ++k) ASSERT_EQ(pipeline.take(k), output_of(k));
  }
}

// With no worker (one thread, or a system that would start none) the thread that takes the
// items computes every one of them itself, each once, in order.
TEST(OrderedPipeline, TakerAloneComputesEveryItemOnceInOrder) {
  std::vector<std::size_t> computed;
  std::set<std::thread::id> threads;
  ordered_pipeline<std::string> pipeline(
      40,
      [&](std::size_t k) {
        computed.push_back(k);
        threads.insert(std::this_thread::get_id());
        return output_of(k);
      },
      1, 8);
  ASSERT_EQ(pipeline.workers(), 0u);
  for (std::size_t k = 0; k < 40; ++k) ASSERT_EQ(pipeline.take(k), output_of(k));
  std::vector<std::size_t> in_order(40);
  for (std::size_t k = 0; k < 40; ++k) in_order[k] = k;
  EXPECT_EQ(computed, in_order);
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

// The taker computes while a worker is busy: with one worker stuck on item 0 until the taker
// has computed items of its own, the run still moves on, and every item is computed once.
TEST(OrderedPipeline, TakerComputesWhileTheWorkerIsBusy) {
  const std::size_t count = 30;
  std::atomic<int> by_taker{0};
  std::vector<std::atomic<int>> times(count);
  const std::thread::id taker = std::this_thread::get_id();
  ordered_pipeline<std::string> pipeline(
      count,
      [&](std::size_t k) {
        ++times[k];
        if (std::this_thread::get_id() == taker) {
          ++by_taker;
        } else if (k == 0) {
          // The worker holds item 0 until the taker has computed at least one item itself.
          const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (by_taker.load() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
        }
        return output_of(k);
      },
      2, 10);
  ASSERT_EQ(pipeline.workers(), 1u);
  for (std::size_t k = 0; k < count; ++k) ASSERT_EQ(pipeline.take(k), output_of(k));
  EXPECT_GT(by_taker.load(), 0);
  for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(times[k].load(), 1) << "item " << k;
}

// An item that throws is reported where it stands: the items before it come out as computed,
// the same exception comes out of its take, on every thread count.
TEST(OrderedPipeline, FailureComesOutOfTheFailingItemsTake) {
  for (unsigned threads : {1u, 2u, 4u}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    ordered_pipeline<std::string> pipeline(
        50,
        [](std::size_t k) {
          if (k == 17) throw std::runtime_error("item 17 failed");
          return compute_slowly(k);
        },
        threads, 4);
    for (std::size_t k = 0; k < 17; ++k) ASSERT_EQ(pipeline.take(k), output_of(k));
    try {
      pipeline.take(17);
      ADD_FAILURE() << "item 17 did not throw";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 17 failed");
    }
  }
}

// A pipeline destroyed before all its items were taken (a run ended at a fault) stops its
// workers after the items they hold, without computing the rest.
TEST(OrderedPipeline, DestroyedEarlyStopsItsWorkers) {
  std::atomic<std::size_t> computed{0};
  {
    ordered_pipeline<std::string> pipeline(
        100000,
        [&](std::size_t k) {
          ++computed;
          return output_of(k);
        },
        4, 8);
    for (std::size_t k = 0; k < 5; ++k) ASSERT_EQ(pipeline.take(k), output_of(k));
  }
  EXPECT_LE(computed.load(), 5u + 8u + 4u);
}

// A worker is started apart from the taker but never left pinned: afterwards its affinity
// mask is the one it had, whatever CPU it was moved to.
TEST(OrderedPipeline, WorkerStartedApartKeepsItsWholeMask) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  for (const int from : {-1, 0, sched_getcpu()}) {
    for (unsigned index : {0u, 1u, 5u}) {
      std::thread t([&] {
        met::start_apart(from, index);
        cpu_set_t after;
        CPU_ZERO(&after);
        ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
        EXPECT_TRUE(CPU_EQUAL(&before, &after)) << "from " << from << ", index " << index;
      });
      t.join();
    }
  }
}

TEST(OrderedPipeline, NoItems) {
  ordered_pipeline<std::string> pipeline(0, output_of, 3, 4);
  SUCCEED();
}

}  // namespace
