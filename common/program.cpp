#include "common/program.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"

namespace met {

std::string closing_line() { return textio::list_line().text("Program successfully terminated.").str(); }

void write_error_line(std::string_view program_name, std::string_view text) {
  const std::string line = std::string(program_name) + ": " +
                           textio::hex_escaped(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; }) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

namespace {

// The same without taking memory (the memory may be what ran out): the line is built in a
// buffer on the stack, cut at its size.
void write_error_line_unallocated(std::string_view program_name, std::string_view text, std::string_view more = {}) {
  char line[512];
  std::size_t n = 0;
  const auto put = [&](std::string_view part, bool escape) {
    for (const char ch : part) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (escape && (c < 0x20 || c == 0x7f)) {
        if (n + 4 > sizeof line - 1) return;
        const char* digits = "0123456789abcdef";
        line[n++] = '\\';
        line[n++] = 'x';
        line[n++] = digits[c >> 4];
        line[n++] = digits[c & 0xf];
      } else {
        if (n + 1 > sizeof line - 1) return;
        line[n++] = ch;
      }
    }
  };
  put(program_name, true);
  put(": ", false);
  put(text, true);
  put(more, true);
  line[n++] = '\n';
  std::fwrite(line, 1, n, stderr);
}

// The program that run_guarded runs, for the last-resort handler below.
std::string_view guarded_program = "program";

// What std::terminate does while a guarded run is on: one line and status 2, never an abort.
// The C++ runtime calls it when it cannot even allocate an exception (the memory ran out at
// a throw), when an exception leaves a thread or a noexcept function, and for a thread never
// joined; the first is the one a sound program meets, so a terminate without an exception
// in flight is put down to the memory when a modest allocation fails now.
[[noreturn]] void end_at_terminate() noexcept {
  static std::atomic<bool> entered{false};  // a second terminate while one classifies: memory
  const bool first = !entered.exchange(true);
  bool memory = !first;
  const char* what = "an internal fault (std::terminate)";
  if (first) {
    if (const std::exception_ptr in_flight = std::current_exception()) {
      try {
        std::rethrow_exception(in_flight);
      } catch (const std::bad_alloc&) {
        memory = true;
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
        what = "an exception of unknown type";
      }
    } else {
      void* probe = std::malloc(std::size_t{1} << 16);
      memory = probe == nullptr;
      std::free(probe);
    }
  }
  std::fflush(stdout);
  if (memory) {
    write_error_line_unallocated(guarded_program, "not enough memory to go on");
  } else {
    write_error_line_unallocated(guarded_program, "the run could not go on: ", what);
  }
  std::_Exit(EXIT_FILE_FAULT);
}

void write_warnings(std::string_view program_name, const run_warnings& warnings) {
  const std::vector<std::string> shown = warnings.kept();
  for (const std::string& w : shown) write_error_line(program_name, w);
  if (warnings.count() > shown.size()) {
    write_error_line(program_name, std::to_string(warnings.count()) + " warnings in all; only " +
                                       std::to_string(shown.size()) + " are shown");
  }
}

// The warnings of a run that ends for a reason that may be the memory: a failure to write
// them is not reported over that reason.
void write_warnings_if_possible(std::string_view program_name, const run_warnings& warnings) noexcept {
  try {
    write_warnings(program_name, warnings);
  } catch (...) {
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

// Makes std::terminate end the run of program_name with one line and status 2.
void install_last_resort(std::string_view program_name) noexcept {
  guarded_program = program_name;
  std::set_terminate(end_at_terminate);
}

}  // namespace

int run_guarded(std::string_view program_name, const std::function<void(run_warnings&)>& body) {
  install_last_resort(program_name);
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
  } catch (const input_is_standard_error&) {
    // Standard error is an input: a line there would change it.
    std::fflush(stdout);
    return EXIT_FILE_FAULT;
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
  } catch (const std::exception& e) {
    // A resource the system refused (std::system_error) or a fault of the program itself.
    std::fflush(stdout);
    write_warnings_if_possible(program_name, warnings);
    write_error_line_unallocated(program_name, "the run could not go on: ", e.what());
    return EXIT_FILE_FAULT;
  } catch (...) {
    std::fflush(stdout);
    write_warnings_if_possible(program_name, warnings);
    write_error_line_unallocated(program_name, "the run could not go on: an exception of unknown type");
    return EXIT_FILE_FAULT;
  }
}

int run_guarded(std::string_view program_name, const std::function<void()>& body) {
  return run_guarded(program_name, std::function<void(run_warnings&)>([&body](run_warnings&) { body(); }));
}

int run_program(std::string_view program_name, const std::function<command_interface()>& interface, int argc,
                const char* const* argv,
                const std::function<int(const command_line&, const command_interface&, run_warnings&)>& body) {
  install_last_resort(program_name);  // before anything here takes memory
  int status = 0;
  const int stop = run_guarded(program_name, [&](run_warnings& warnings) {
    const command_interface program = interface();
    std::optional<command_line> given;
    try {
      given = take_command_line(program, argc, argv);
    } catch (const usage_error&) {
      // No input has been read yet: the usage goes to standard error unless that is a file
      // the program reads whatever its command line, or one the command line names.
      bool named = false;
      for (const std::string_view input : program.fixed_inputs) {
        named = named || textio::is_standard_error(std::string(input));
      }
      for (int k = 1; k < argc && !named; ++k) {
        const std::string_view arg = argv[k];
        const std::size_t eq = arg.find('=');
        named = textio::is_standard_error(std::string(arg)) ||
                (eq != std::string_view::npos && textio::is_standard_error(std::string(arg.substr(eq + 1))));
      }
      if (named) throw input_is_standard_error("standard error is a file the command line names");
      throw;
    }
    if (given) status = body(*given, program, warnings);
  });
  return stop != 0 ? stop : status;
}

}  // namespace met
