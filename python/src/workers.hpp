#pragma once
// The worker threads of the Python package: every vectorised call runs its rows on them with
// the interpreter's lock released. Each row is a pure computation of its own inputs, written
// to its own slot of the result, so the result is the same for every number of threads.

#include <cstddef>
#include <functional>

namespace met::python {

// More worker threads than this are not started, whatever a call asks for.
inline constexpr unsigned MAX_WORKERS = 1024;

// Worker threads for a call: the count asked for, or with 0 the CPUs this process may run on.
//
// Given:    threads  as the caller gave it (0: all usable CPUs)
// Returned: at least 1, at most MAX_WORKERS
unsigned worker_count(unsigned threads);

// Runs body(k) for every k in [0, n), each exactly once.
//
// Given:    n  rows; threads  worker threads (0: all usable CPUs); block  rows a worker takes
//           at a time (a call of at most one block runs on the calling thread)
//           body  the computation of one row; it must not touch Python objects
// Returned: nothing; the rows are computed
//
// Notes: the caller has released the interpreter's lock. While the workers run, the calling
// thread takes the lock back every 50 ms to let Python handle its signals: an interrupt
// (Ctrl-C) stops the workers after their current row and is raised, as is the first
// exception a body throws. A call starts no more threads than it has blocks, and runs on
// fewer when the system will not start as many as asked.
void parallel_for(std::size_t n, unsigned threads, std::size_t block, const std::function<void(std::size_t)>& body);

}  // namespace met::python
