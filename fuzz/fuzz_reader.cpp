// Free-format reader over arbitrary bytes. The first byte picks a layout of items and
// whether the reads are plain or end-aware; the rest is the file. Every read either fills its
// items, reports the end of the file or throws file_fault; besides the sanitizers this
// checks that reads always move on through the file, that a real read is always finite,
// that a text never holds a line end, that a lone number reads as the C library reads it,
// and that what a read reports of itself (its lines, the items it filled) fits the file.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/run_stop.hpp"
#include "common/textio.hpp"

namespace {

using met::textio::record_reader;

// 'i' integer, 'r' real, 't' text.
const char* const layouts[] = {
    "iirrrrrrrrri",  // a catalogue record
    "t",             // a comment line or a file name
    "r",             // a tolerance
    "i",             // a switch
    "trit",
    "rrr",
    "",              // a read of no items passes over one line
};
constexpr std::size_t layout_count = sizeof layouts / sizeof layouts[0];

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '/'; }

// The first value of the text when it is a bare token of number characters, else "".
std::string lone_token(const std::string& text, const char* allowed) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  std::size_t j = i;
  while (j < text.size() && std::strchr(allowed, text[j]) != nullptr && text[j] != '\0') ++j;
  if (j == i || (j < text.size() && !separator(text[j]))) return "";
  return text.substr(i, j - i);
}

// A lone real or integer as the C library converts it, when it takes the whole token.
void compare_with_c_library(const std::string& text, char kind, bool read_ok, double real, std::int32_t integer) {
  if (kind == 'r') {
    std::string token = lone_token(text, "0123456789+-.eEdD");
    if (token.empty()) return;
    for (char& c : token)
      if (c == 'd' || c == 'D') c = 'e';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(token.c_str(), &end);
    if (end != token.c_str() + token.size()) return;  // outside the grammar for the C library too
    if (errno == ERANGE && std::isinf(v)) {
      check(!read_ok);  // beyond the range of a double
      return;
    }
    check(read_ok);
    check(std::memcmp(&v, &real, sizeof v) == 0);  // the same double, sign of zero included
  } else {
    const std::string token = lone_token(text, "0123456789+-");
    if (token.empty()) return;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(token.c_str(), &end, 10);
    if (end != token.c_str() + token.size()) return;
    const bool fits = errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
    check(read_ok == fits);
    if (fits) check(integer == v);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string layout = layouts[data[0] % layout_count];
  const bool end_aware = (data[0] / layout_count) % 2 == 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<std::int32_t> ints(layout.size(), 0);
  std::vector<double> reals(layout.size(), 0.0);
  std::vector<std::string> texts(layout.size());
  std::vector<record_reader::item> items;
  for (std::size_t k = 0; k < layout.size(); ++k) {
    if (layout[k] == 'i') items.emplace_back(&ints[k]);
    if (layout[k] == 'r') items.emplace_back(&reals[k]);
    if (layout[k] == 't') items.emplace_back(record_reader::text_item{&texts[k]});
  }

  record_reader in("fuzz.txt", text);
  std::size_t line_ends = 0;
  for (char c : text) line_ends += c == '\n';

  // Every read that ends normally consumes at least one line, so the reads are bounded.
  std::size_t reads = 0;
  for (;; ++reads) {
    check(reads <= line_ends + 1);
    bool ok = false;
    try {
      if (end_aware) {
        if (!in.read_or_end(items)) break;
      } else {
        in.read(items);
      }
      ok = true;
    } catch (const met::file_fault& fault) {
      check(std::strlen(fault.what()) > 0);
      check(std::strchr(fault.what(), '\n') == nullptr);  // one line on standard error
    }
    if (reads == 0 && layout.size() == 1 && layout[0] != 't') {
      compare_with_c_library(text, layout[0], ok, reals[0], ints[0]);
    }
    if (!ok) break;
    const record_reader::read_extent& ex = in.last_read();
    check(ex.start_line >= 1 && ex.last_line >= ex.start_line);
    check(ex.first_line == 0 || (ex.first_line >= ex.start_line && ex.first_line <= ex.last_line));
    check(static_cast<std::size_t>(ex.last_line) <= line_ends + 1);
    check(ex.filled <= layout.size() && ex.item_lines.size() == layout.size());
    for (int line : ex.item_lines) check(line == 0 || (line >= ex.first_line && line <= ex.last_line));
    for (std::size_t k = 0; k < layout.size(); ++k) {
      if (layout[k] == 'r') check(std::isfinite(reals[k]));
      if (layout[k] == 't') check(texts[k].find('\n') == std::string::npos);
    }
  }
  return 0;
}
