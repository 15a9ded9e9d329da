// The shared command-line parser over arbitrary arguments. The first byte picks the
// interface (a program with every kind of option, or mdc-import's own); the rest is the
// arguments, separated by NUL bytes. Parsing either gives a command line or throws
// usage_error; besides the sanitizers this checks that the result is what the rules allow
// (known options, each once, file names that are not empty and that begin with '-' only
// when written attached to their option, operands within their count), that a refusal is
// one printable line with the program's usage, and that a second parse of the same
// arguments gives the same (the C library's option scanner keeps its place process-wide).

#include <cstdint>
#include <string>
#include <vector>

#include "common/command_line.hpp"
#include "common/run_stop.hpp"
#include "mdc_import/run_import.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Every kind of option: a file with a short and a long name, a file with a long name only,
// another value, switches with and without a short name.
const met::command_interface every_kind{
    "tool",
    "LIST [MORE]",
    1,
    2,
    "",
    {
        {"output", 'o', "FILE", "write the table to FILE"},
        {"csv", 0, "FILE", "also write a CSV file"},
        {"status", 0, "S[,S...]", "keep only these flags"},
        {"accept", 0, "", "take uncertain values"},
        {"verbose", 'v', "", "say more"},
    },
    "",
};

// The command line as one text, for comparing two parses.
std::string outcome(const met::command_interface& interface, const std::vector<std::string>& args) {
  try {
    const met::command_line c = met::parse_command_line(interface, args);
    std::string s = std::to_string(static_cast<int>(c.wanted));
    for (const auto& o : c.options) s += "|" + o.long_name + "=" + o.value;
    for (const auto& op : c.operands) s += "|" + op;
    return s;
  } catch (const met::usage_error& e) {
    return std::string("refused: ") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const met::command_interface interface = data[0] % 2 == 0 ? every_kind : met::mdc::import_interface();
  std::vector<std::string> args;
  std::string current;
  for (std::size_t k = 1; k < size; ++k) {
    if (data[k] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[k]);
    }
  }
  if (size > 1) args.push_back(current);

  try {
    const met::command_line c = met::parse_command_line(interface, args);
    if (c.wanted == met::command_line::request::run) {
      check(c.operands.size() >= interface.min_operands && c.operands.size() <= interface.max_operands);
    }
    for (std::size_t k = 0; k < c.options.size(); ++k) {
      const met::command_option* o = nullptr;
      for (const met::command_option& known : interface.options) {
        if (known.long_name == c.options[k].long_name) o = &known;
      }
      check(o != nullptr);
      for (std::size_t j = 0; j < k; ++j) check(c.options[j].long_name != c.options[k].long_name);
      const std::string& v = c.options[k].value;
      if (met::takes_file(*o)) {
        check(!v.empty());
        if (v[0] == '-') {
          // Attached to its option ("--csv=-x", "-o-x"): some other argument ends with it.
          bool attached = false;
          for (const std::string& a : args) attached |= a.size() > v.size() && a.ends_with(v);
          check(attached);
        }
      } else if (o->value_name.empty()) {
        check(v.empty());
      }
    }
  } catch (const met::usage_error& e) {
    const std::string message = e.what();
    check(!message.empty());
    for (const char ch : message) check(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f);
    check(e.usage() == met::usage_text(interface));
  }
  check(outcome(interface, args) == outcome(interface, args));
  return 0;
}
