#pragma once
// The two ways a run ends early. The computations never print and never exit: they throw
// one of these, and each program's main decides what to write and which status to return.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace met {

// A consistency check failed inside a computation (the messages that begin "ERROR IN").
// lines are written to standard output as they stand, each followed by a line feed; the
// files keep every line written so far and the run exits with status 1.
class consistency_stop : public std::exception {
 public:
  explicit consistency_stop(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  const std::vector<std::string>& lines() const noexcept { return lines_; }
  const char* what() const noexcept override { return lines_.empty() ? "" : lines_.back().c_str(); }

 private:
  std::vector<std::string> lines_;
};

// A fault in the input or output files: a missing or unreadable file, a bad value, an end of
// file in a plain read, a file that cannot be created, a failed write or close. The message
// names the file (and, for a bad value, the line, the item's position and the text found);
// it goes to standard error as one line and the run exits with status 2.
class file_fault : public std::runtime_error {
 public:
  explicit file_fault(const std::string& message) : std::runtime_error(message) {}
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

}  // namespace met
