/*
 * Turns the way a program's body ends into an exit status, with results on standard output and
 * diagnostics on standard error. The body fills one list of warnings, written once it has returned
 * or thrown a handled exception. Standard output is flushed before that, which keeps the order
 * when both streams share a destination.
 */
#include "common/program.hpp"

#include <cstdio>
#include <string>

#include "common/run_stop.hpp"
#include "common/textio.hpp"

namespace met {

std::string closing_line() { return textio::list_line().text("Program successfully terminated.").str(); }

namespace {

// One line on standard error: "<program>: <text>", control bytes written as \xNN.
void write_error_line(std::string_view program_name, std::string_view text) {
  std::string line(program_name);
  line += ": ";
  for (const char ch : text) {
    // Where char is signed, a byte from 0x80 up would be negative and index hex out of bounds; as
    // unsigned it passes unchanged.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      // The high half-byte comes first: a line feed, 0x0a, becomes \x0a, so the message stays on
      // one line.
      line += "\\x";
      line += hex[c >> 4];
      line += hex[c & 15];
    } else {
      line += ch;
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void write_warnings(std::string_view program_name, const run_warnings& warnings) {
  for (const std::string& w : warnings.kept()) write_error_line(program_name, w);
  // With 25 given and 20 kept, the extra line reports 25 and 20.
  if (warnings.count() > warnings.kept().size()) {
    write_error_line(program_name, std::to_string(warnings.count()) + " warnings in all; only the first " +
                                       std::to_string(warnings.kept().size()) + " are shown");
  }
}

}  // namespace

int run_guarded(std::string_view program_name, const std::function<void(run_warnings&)>& body) {
  // Declared outside the try so that the handlers can still read it.
  run_warnings warnings;
  try {
    body(warnings);
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    return 0;
  } catch (const consistency_stop& stop) {
    for (const std::string& line : stop.lines()) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    return EXIT_CONSISTENCY_STOP;
  } catch (const usage_error& bad) {
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    write_error_line(program_name, bad.what());
    // Written without escaping, so its line feeds survive.
    std::fwrite(bad.usage().data(), 1, bad.usage().size(), stderr);
    return EXIT_USAGE;
  } catch (const file_fault& fault) {
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    write_error_line(program_name, fault.what());
    return EXIT_FILE_FAULT;
  }
}

int run_guarded(std::string_view program_name, const std::function<void()>& body) {
  return run_guarded(program_name, std::function<void(run_warnings&)>([&body](run_warnings&) { body(); }));
}

}  // namespace met
