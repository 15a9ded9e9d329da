#pragma once
// Warnings of a run: things the run carries on with but the user must hear of, such as
// values the reader passed over. The readers add them here; the program writes them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace met {

// Warnings in the order they were given, each one line without the program's name
// ("showers.cat: line 7: 3 values after the record were ignored"). Only the first
// `kept_limit` lines are kept; the others are counted, so that a catalogue with a warning
// on every line cannot fill the memory.
class run_warnings {
 public:
  static constexpr std::size_t DEFAULT_KEPT = 20;

  explicit run_warnings(std::size_t kept_limit = DEFAULT_KEPT) : kept_limit_(kept_limit) {}

  void add(std::string line) {
    ++count_;
    if (kept_.size() < kept_limit_) kept_.push_back(std::move(line));
  }
  // Every warning given, kept or not.
  std::size_t count() const { return count_; }
  // The first ones, at most kept_limit.
  const std::vector<std::string>& kept() const { return kept_; }

 private:
  std::size_t kept_limit_;
  std::size_t count_ = 0;
  std::vector<std::string> kept_;
};

}  // namespace met
