// Catalogue loading over arbitrary bytes, from memory. Loading either gives the records or
// throws file_fault; besides the sanitizers this checks that every loaded value is finite,
// that no record shares a line with another, and that every warning is one line naming the
// file and a line of it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/inputs.hpp"
#include "common/run_stop.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  met::textio::record_reader in("fuzz.cat", text);
  met::run_warnings warnings;
  try {
    const std::vector<met::shower_record> catalogue = met::load_catalogue(in, warnings);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    check(catalogue.size() <= lines);
    for (const std::string& w : warnings.kept()) {
      check(w.compare(0, 15, "fuzz.cat: line ") == 0);
      check(w.find('\n') == std::string::npos);
      check(std::strtoul(w.c_str() + 15, nullptr, 10) <= lines);
    }
    for (const met::shower_record& r : catalogue) {
      check(std::isfinite(r.ls) && std::isfinite(r.ra) && std::isfinite(r.dec) && std::isfinite(r.vg));
      for (double v : r.orbit) check(std::isfinite(v));
    }
  } catch (const met::file_fault& fault) {
    check(std::strncmp(fault.what(), "fuzz.cat: ", 10) == 0);  // the message names the file
    check(std::strchr(fault.what(), '\n') == nullptr);
  }
  return 0;
}
