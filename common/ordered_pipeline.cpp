#include "common/ordered_pipeline.hpp"

#include <sched.h>

#include <algorithm>
#include <vector>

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

void start_apart(int from_cpu, unsigned index) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (from_cpu < 0 || sched_getaffinity(0, sizeof mask, &mask) != 0) return;
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &mask)) cpus.push_back(c);
  }
  if (cpus.size() < 2) return;
  const auto from = std::find(cpus.begin(), cpus.end(), from_cpu);
  const std::size_t base = from == cpus.end() ? 0 : static_cast<std::size_t>(from - cpus.begin());
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpus[(base + 1 + index) % cpus.size()], &one);
  // The move happens before the call returns; the whole mask back, the thread stays where it
  // is until the scheduler has a reason to move it.
  if (sched_setaffinity(0, sizeof one, &one) == 0) sched_setaffinity(0, sizeof mask, &mask);
}

}  // namespace met
