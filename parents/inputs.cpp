#include "parents/inputs.hpp"

#include <iterator>
#include <utility>

#include "bodies/orbit_file.hpp"
#include "common/inputs.hpp"
#include "common/textio_messages.hpp"
#include "shower_list/list_showers.hpp"

namespace met::parents {

namespace {

// Messages of each input shown; the others are counted, so that a file with a fault on every
// line neither floods the terminal nor fills the memory.
constexpr std::size_t MESSAGES_SHOWN = run_warnings::DEFAULT_KEPT;

}  // namespace

void add_shown_messages(std::vector<std::string>& out, const run_warnings& messages, const std::string& file) {
  const std::vector<std::string> kept = messages.kept();
  out.insert(out.end(), kept.begin(), kept.end());
  if (messages.count() > kept.size()) {
    out.push_back(file + ": " + textio::counted(messages.count() - kept.size(), "more message", "more messages") +
                  ", not shown (only the first " + std::to_string(kept.size()) + " are)");
  }
}

orbit_inputs read_orbit_files(const std::vector<std::string>& files, std::optional<bodies::orbit_format> format) {
  orbit_inputs in;
  for (const std::string& file : files) {
    bodies::orbit_file_result r = bodies::read_orbit_file(file, format, MESSAGES_SHOWN);
    add_shown_messages(in.messages, r.messages, textio::shown_name(file));
    in.faults += r.faults.count();
    in.skipped += r.skipped.count();
    std::move(r.bodies.begin(), r.bodies.end(), std::back_inserter(in.bodies));
  }
  return in;
}

shower_inputs read_list_showers(const std::string& file) {
  shower_inputs in;
  in.showers.file = file;
  in.showers.from_list = true;
  const shower_list::list_contents list = shower_list::read_list_file(file, shower_list::list_rules{}, MESSAGES_SHOWN);
  add_shown_messages(in.messages, list.faults, textio::shown_name(file));
  in.faults = list.faults.count();
  for (const shower_list::listed_solution& l : list.solutions) {
    if (!l.record) continue;
    in.showers.records.push_back(*l.record);
    in.showers.identity.push_back({l.code, l.name, l.status, l.parent});
  }
  return in;
}

shower_inputs read_catalogue_showers(const std::string& file) {
  shower_inputs in;
  in.showers.file = file;
  run_warnings warnings(MESSAGES_SHOWN);
  in.showers.records = load_catalogue(file, warnings);
  add_shown_messages(in.messages, warnings, textio::shown_name(file));
  in.showers.identity.resize(in.showers.records.size());
  return in;
}

}  // namespace met::parents
