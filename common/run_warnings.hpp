#pragma once
// Warnings of a run: things the run carries on with but the user must hear of, such as
// values the reader passed over. The readers add them here; the program writes them.

#include <cstddef>
#include <string>
#include <vector>

namespace met {

// Where a warning belongs: the file it is about, counted in the order the run reads its
// files (run_warnings::new_source), and the line, so that warnings are shown in the order
// of the files and their lines, whatever the order in which the readers found them.
struct warning_place {
  std::size_t source = 0;
  int line = 0;
};

// Warnings, each one line without the program's name ("showers.cat: line 7: 3 values after
// the record were ignored"), in the order of their places (warnings of one place in the
// order given). Only the first `kept_limit` warnings are kept, so that a catalogue with a
// warning on every line cannot fill the memory; the others are counted. A warning given as
// always shown (values that moved from one record to another, which make a catalogue
// wrong) is kept beyond the limit and does not count against it; a reader gives few of
// them (one per file).
class run_warnings {
 public:
  static constexpr std::size_t DEFAULT_KEPT = 20;
  enum class showing { within_limit, always };

  explicit run_warnings(std::size_t kept_limit = DEFAULT_KEPT) : kept_limit_(kept_limit) {}

  // A place for the warnings of one more file, after those of the files before it.
  std::size_t new_source() { return next_source_++; }

  void add(warning_place place, std::string line, showing how = showing::within_limit);
  // A warning about no particular file: placed after those given so far.
  void add(std::string line) { add({new_source(), 0}, std::move(line)); }

  // Every warning given, kept or not.
  std::size_t count() const { return count_; }
  // The warnings to show, in the order of their places.
  std::vector<std::string> kept() const;

 private:
  struct entry {
    warning_place place;
    std::size_t order;  // of arrival, among warnings of one place
    bool always;
    std::string line;
    bool before(const entry& other) const;
  };

  std::size_t kept_limit_;
  std::size_t count_ = 0;
  std::size_t next_source_ = 0;
  std::size_t kept_within_limit_ = 0;
  std::vector<entry> entries_;  // sorted by place
};

}  // namespace met
