#pragma once
// The two ways a run ends early. The computations never print and never exit: they throw
// one of these, and each program's main decides what to write and which status to return.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace met {

// A consistency check failed inside a computation (the messages that begin "ERROR IN").
// lines are written to standard output as they stand, each followed by a line feed; the
// files keep every line written so far and the run exits with status 1.
//
// A fault met while the run completed its outputs after the check (a report that could not
// be written) travels with the stop, so that both are reported: write_fault holds its
// message, and the run then exits with status 2.
class consistency_stop : public std::exception {
 public:
  explicit consistency_stop(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  const std::vector<std::string>& lines() const noexcept { return lines_; }
  const char* what() const noexcept override { return lines_.empty() ? "" : lines_.back().c_str(); }

  // The message of the file fault met after the check; empty when there was none.
  const std::string& write_fault() const noexcept { return write_fault_; }
  consistency_stop with_write_fault(std::string message) const {
    consistency_stop s(*this);
    s.write_fault_ = std::move(message);
    return s;
  }

 private:
  std::vector<std::string> lines_;
  std::string write_fault_;
};

// A fault in the input or output files: a missing or unreadable file, a bad value, an end of
// file in a plain read, a file that cannot be created, a failed write or close. The message
// names the file (and, for a bad value, the line, the item's position and the text found);
// it goes to standard error as one line and the run exits with status 2.
class file_fault : public std::runtime_error {
 public:
  explicit file_fault(const std::string& message) : std::runtime_error(message) {}
};

// An input of the run is the very file that standard error goes to (radiants 2>> showers.cat):
// any message would change the input, so the run ends with status 2 and writes nothing to
// standard error. The message is for callers in process (tests).
class input_is_standard_error : public file_fault {
 public:
  using file_fault::file_fault;
};

// A command line the program does not accept: an unknown option, a missing value, a wrong
// number of operands. The message is one line; usage is the text shown after it. Both go to
// standard error before any file is opened, and the run exits with status 2.
class usage_error : public std::runtime_error {
 public:
  usage_error(const std::string& message, std::string usage) : std::runtime_error(message), usage_(std::move(usage)) {}
  const std::string& usage() const noexcept { return usage_; }

 private:
  std::string usage_;
};

// Ends a run at a consistency check: runs complete, which writes what the outputs keep of
// the incomplete run and closes them, then throws the stop, carrying the message of a
// file_fault that complete met.
[[noreturn]] inline void end_at_stop(const consistency_stop& stop, const std::function<void()>& complete) {
  try {
    complete();
  } catch (const file_fault& fault) {
    throw stop.with_write_fault(fault.what());
  }
  throw stop;
}

}  // namespace met
