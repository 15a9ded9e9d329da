#pragma once
// The command line of the three programs: options in the usual GNU form, --help and
// --version answered by every program, and one way to reject a bad command line.
//
// A program describes its command line once (command_interface); parse_command_line turns
// the arguments into the options and operands given, or throws usage_error (common/run_stop.hpp),
// which run_guarded turns into a one-line message and the usage on standard error, exit 2.
// Nothing here opens a file, so a rejected command line touches none.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace met {

// One option besides --help and --version, which every program has.
struct command_option {
  std::string_view long_name;   // without the dashes: "skipped" for --skipped
  char short_name = 0;          // 'o' for -o; 0 when there is only the long form
  std::string_view value_name;  // "FILE" when the option takes a file name, another name
                                // ("S[,S...]") for another value; empty for a switch
  std::string_view help;        // what it does, in one line of the option list
};

// Whether the option's value is a file name (its value_name is "FILE").
bool takes_file(const command_option& o);

// What a program accepts and how its --help describes it.
struct command_interface {
  std::string_view program;       // "mdc-import"
  std::string_view operands;      // the operands in the usage line ("LIST"); empty for none
  std::size_t min_operands = 0;   // operands required
  std::size_t max_operands = 0;   // operands allowed
  std::string_view description;   // --help: what the program reads and writes, below the usage
  std::vector<command_option> options;
  std::string_view epilogue;      // --help: after the option list (exit statuses)
  // Files the program reads whatever the command line says ("inparams.rad"): a bad command
  // line is not told on standard error when that is one of them (run_program).
  std::vector<std::string_view> fixed_inputs = {};
};

// The command line as given.
struct command_line {
  enum class request { run, help, version };
  request wanted = request::run;  // help or version: answer it and do nothing else

  struct given_option {
    std::string long_name;
    std::string value;  // empty for a switch
  };
  std::vector<given_option> options;  // in the order given
  std::vector<std::string> operands;  // in the order given

  // Whether the option was given.
  bool has(std::string_view long_name) const;
  // Its value, or nothing when it was not given.
  std::optional<std::string> value(std::string_view long_name) const;
};

// Reads the arguments after the program name.
//
// Given:    the program's interface; the arguments (argv[1] .. argv[argc-1])
// Returned: the options and operands given; wanted is help or version as soon as --help or
//           --version is read, as GNU tools have it: what follows is then not judged (so
//           "--help --help" and "--version --csv" are answered), what came before is
//
// Notes: options and operands may come in any order; "--" ends the options. A long option
// may be shortened to any unambiguous prefix and takes its value as --name=VALUE or as the
// next argument; a short one as -oVALUE or -o VALUE. Each option may be given once. A file
// name (an option whose value_name is FILE) is never empty, and when it is the next
// argument it does not begin with '-': "--csv --report" is a --csv without its file, and a
// file whose name begins with '-' is written --csv=-name or ./-name. An unknown or
// ambiguous option, an option given twice, a missing value, a value given to a switch, and
// too few or too many operands throw usage_error with a one-line message. A known option is
// named there by its long name, however it was typed ("option '--output' needs a file name"
// for a -o at the end, as for -o -); an unknown one as typed. The environment has no say in
// the order rules.
// Uses the C library's getopt_long, whose position is process-wide: not for concurrent use.
command_line parse_command_line(const command_interface& interface, std::span<const std::string> args);

// The usage line and the option list: what a rejected command line shows on standard error.
std::string usage_text(const command_interface& interface);

// --help: the usage line, the description, the option list (with how a file name beginning
// with '-' is written, when an option takes a file) and the epilogue.
std::string help_text(const command_interface& interface);

// --version: "<program> <project version>".
std::string version_text(const command_interface& interface);

// What a program's main calls first: parses argv; answers --help or --version on standard
// output and returns nothing (the run then ends with status 0); otherwise returns the
// command line. A bad command line throws usage_error; a failed write to standard output
// is a file_fault.
std::optional<command_line> take_command_line(const command_interface& interface, int argc,
                                              const char* const* argv);

}  // namespace met
