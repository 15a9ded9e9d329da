#include "common/run_warnings.hpp"

#include <algorithm>
#include <utility>

namespace met {

bool run_warnings::entry::before(const entry& other) const {
  if (place.source != other.place.source) return place.source < other.place.source;
  if (place.line != other.place.line) return place.line < other.place.line;
  return order < other.order;
}

void run_warnings::add(warning_place place, std::string line, showing how) {
  ++count_;
  entry e{place, count_, how == showing::always, std::move(line)};
  if (!e.always && kept_within_limit_ >= kept_limit_) {
    // Full: the new warning takes the place of the last one kept within the limit when it
    // comes before it, and is only counted otherwise.
    const auto last = std::find_if(entries_.rbegin(), entries_.rend(), [](const entry& k) { return !k.always; });
    if (last == entries_.rend() || !e.before(*last)) return;
    entries_.erase(std::next(last).base());
    --kept_within_limit_;
  }
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), e,
                                   [](const entry& a, const entry& b) { return a.before(b); });
  entries_.insert(at, std::move(e));
  if (how == showing::within_limit) ++kept_within_limit_;
}

std::vector<std::string> run_warnings::kept() const {
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  for (const entry& e : entries_) lines.push_back(e.line);
  return lines;
}

}  // namespace met
