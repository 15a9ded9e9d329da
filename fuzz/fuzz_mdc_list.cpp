// The importer of the published list of meteor showers over arbitrary bytes. The first byte
// picks the options (accept uncertain values, derive e, keep status 1 only); the rest is the
// list. Besides the sanitizers this checks that every catalogue line written has twelve
// values and reads back through the catalogue loader as finite numbers, one record per line;
// that every solution is either written or left out, once; that the quick look for the list's
// layout agrees with the whole read; that every message and every line of the skipped
// list is one line of printable text; and that the list read whole (shower_list's
// read_list_contents) gives the records the catalogue loader reads, bit for bit.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/inputs.hpp"
#include "tests/input_readers.hpp"
#include "common/run_stop.hpp"
#include "shower_list/list_showers.hpp"
#include "tests/list_import_support.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

std::size_t count_lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

bool printable_lines(const std::string& text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u != '\n' && (u < 0x20 || u >= 0x7f)) return false;
  }
  return text.empty() || text.back() == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  met::shower_list::list_rules rules;
  rules.accept_uncertain = (data[0] & 1) != 0;
  rules.derive_e = (data[0] & 2) != 0;
  if ((data[0] & 4) != 0) rules.statuses = std::vector<std::int32_t>{1};
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const met::test_support::collected_import r = met::test_support::import_text("fuzz.csv", text, rules);
  const met::mdc::import_counts& n = r.counts;

  check(count_lines(r.catalogue) == n.written);
  check(count_lines(r.skipped) == n.left_out_total());
  check(n.written + n.left_out_total() <= n.lines_read);
  check(n.e_derived <= n.written && (rules.derive_e || n.e_derived == 0));
  check(n.faults + n.e_derived == r.messages.size());
  check(n.has_list_layout == met::shower_list::has_list_layout(text));
  check(printable_lines(r.catalogue) && printable_lines(r.skipped));
  std::size_t blanks = 0;  // eleven single blanks between the twelve values of each line
  for (std::size_t k = 0; k < r.catalogue.size(); ++k) {
    const char c = r.catalogue[k];
    if (c == ' ') {
      check(k > 0 && r.catalogue[k - 1] != ' ' && r.catalogue[k - 1] != '\n');
      ++blanks;
    } else if (c == '\n') {
      check(blanks == 11 && k > 0 && r.catalogue[k - 1] != ' ');
      blanks = 0;
    }
  }
  for (const std::string& m : r.messages) {
    check(m.rfind("fuzz.csv: line ", 0) == 0);
    check(printable_lines(m + "\n"));
  }

  met::textio::record_reader in("fuzz.cat", r.catalogue);
  try {
    const std::vector<met::shower_record> records = met::test_support::load_catalogue(in);
    check(records.size() == n.written);
    for (const met::shower_record& s : records) {
      check(std::isfinite(s.ls) && std::isfinite(s.ra) && std::isfinite(s.dec) && std::isfinite(s.vg));
      for (double v : s.orbit) check(std::isfinite(v));
    }
    const met::shower_list::list_contents whole = met::shower_list::read_list_contents("fuzz.csv", text, rules);
    check(whole.counts.written == n.written && whole.counts.faults == n.faults &&
          whole.counts.left_out == n.left_out && whole.faults.count() == n.faults);
    std::size_t k = 0;
    const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    for (const met::shower_list::listed_solution& l : whole.solutions) {
      if (!l.record) continue;
      check(k < records.size());
      const met::shower_record& a = *l.record;
      const met::shower_record& b = records[k++];
      check(a.iau == b.iau && a.adno == b.adno && a.trailing_int == b.trailing_int && same(a.ls, b.ls) &&
            same(a.ra, b.ra) && same(a.dec, b.dec) && same(a.vg, b.vg));
      for (std::size_t j = 0; j < a.orbit.size(); ++j) check(same(a.orbit[j], b.orbit[j]));
    }
    check(k == records.size());
  } catch (const met::file_fault&) {
    check(false);  // a catalogue the importer wrote always loads
  }
  return 0;
}
