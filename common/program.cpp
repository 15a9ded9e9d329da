#include "common/program.hpp"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"

namespace met {

std::string closing_line() { return textio::list_line().text("Program successfully terminated.").str(); }

namespace {

// One line on standard error: "<program>: <text>", control bytes written as \xNN.
void write_error_line(std::string_view program_name, std::string_view text) {
  const std::string line = std::string(program_name) + ": " +
                           textio::hex_escaped(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; }) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void write_warnings(std::string_view program_name, const run_warnings& warnings) {
  const std::vector<std::string> shown = warnings.kept();
  for (const std::string& w : shown) write_error_line(program_name, w);
  if (warnings.count() > shown.size()) {
    write_error_line(program_name, std::to_string(warnings.count()) + " warnings in all; only " +
                                       std::to_string(shown.size()) + " are shown");
  }
}

// The lines of a consistency check on standard output; false when they could not be written.
bool write_stop_lines(const consistency_stop& stop) {
  for (const std::string& line : stop.lines()) {
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF) {
      return false;
    }
  }
  return std::fflush(stdout) == 0;
}

}  // namespace

int run_guarded(std::string_view program_name, const std::function<void(run_warnings&)>& body) {
  run_warnings warnings;
  try {
    body(warnings);
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    return 0;
  } catch (const consistency_stop& stop) {
    errno = 0;
    const bool written = write_stop_lines(stop);
    const int err = errno;
    write_warnings(program_name, warnings);
    if (!written) write_error_line(program_name, "standard output: write failed" + textio::reason(err));
    if (!stop.write_fault().empty()) write_error_line(program_name, stop.write_fault());
    return written && stop.write_fault().empty() ? EXIT_CONSISTENCY_STOP : EXIT_FILE_FAULT;
  } catch (const usage_error& bad) {
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    write_error_line(program_name, bad.what());
    std::fwrite(bad.usage().data(), 1, bad.usage().size(), stderr);
    return EXIT_USAGE;
  } catch (const file_fault& fault) {
    std::fflush(stdout);
    write_warnings(program_name, warnings);
    write_error_line(program_name, fault.what());
    return EXIT_FILE_FAULT;
  } catch (const std::bad_alloc&) {
    // Whatever the run held is released by now; the line is written without taking memory.
    std::fflush(stdout);
    const std::string_view text = ": not enough memory to go on\n";
    std::fwrite(program_name.data(), 1, program_name.size(), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return EXIT_FILE_FAULT;
  }
}

int run_guarded(std::string_view program_name, const std::function<void()>& body) {
  return run_guarded(program_name, std::function<void(run_warnings&)>([&body](run_warnings&) { body(); }));
}

}  // namespace met
