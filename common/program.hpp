#pragma once
// How a program's run ends: the one place that turns the two run-ending exceptions into
// what the user sees and into the exit status, and that writes the run's warnings.

#include <functional>
#include <string>
#include <string_view>

#include "common/command_line.hpp"
#include "common/run_warnings.hpp"

namespace met {

inline constexpr int EXIT_CONSISTENCY_STOP = 1;  // a consistency check ended the run
inline constexpr int EXIT_FILE_FAULT = 2;        // a fault in the input or output files
inline constexpr int EXIT_USAGE = 2;             // a command line the program does not accept

// Runs body and returns the exit status: 0 when it returns normally; after a
// consistency_stop its lines go to standard output and the status is 1, or 2 when a file
// fault came with it (its line on standard error after the check's lines) or the lines
// could not be written; after a file_fault one line "<program>: <message>" goes to standard
// error and the status is 2; after a usage_error that line and the usage go to standard
// error and the status is 2; when the memory runs out (std::bad_alloc) one line says so and
// the status is 2; any other exception that reaches it (a std::system_error of a resource the
// system refused, any std::exception, anything else thrown) ends the run with one line
// "<program>: the run could not go on: <what it says>" and status 2.
//
// It also makes the end of a run that cannot even throw (the memory too short for the
// exception itself, which the C++ runtime answers with std::terminate) one line and status 2
// instead of an abort: "<program>: not enough memory to go on" when the memory is short, or
// "<program>: the run could not go on: ..." naming what was in flight. That handler stays
// in place for the rest of the process.
//
// The warnings body gives go to standard error when it has ended, however it ended (before
// the fault's line), one line each as "<program>: <warning>", in the order of the files and
// their lines. When more were given than the list keeps (run_warnings::DEFAULT_KEPT, 20,
// and those always shown), one more line says how many there were in all. Control bytes in
// any of these lines are written as \xNN, so that nothing read from a file reaches the
// terminal raw.
int run_guarded(std::string_view program_name, const std::function<void(run_warnings&)>& body);

// The same for a body that gives no warnings.
int run_guarded(std::string_view program_name, const std::function<void()>& body);

// The whole of a program's main, the same for every program: under run_guarded, builds the
// program's command-line interface, reads the command line (answering --help and --version
// on standard output, which ends the run with status 0) and runs body on it.
//
// Given:    program_name  as messages name the program (a string that lives as long as the
//                         process, a literal)
//           interface     builds the program's command_interface; called inside the guard,
//                         so that a program builds nothing before main (where a fault
//                         could only abort)
//           argc, argv    main's arguments
//           body          the run: given the command line read, the interface and the
//                         run's warnings, it returns the run's own exit status (0 for a
//                         complete run) or throws as run_guarded describes
// Returned: the exit status for main: body's, or run_guarded's when the run ended by an
//           exception or a bad command line
//
// A new program's main is then this, and its run reads each input with
// textio::read_input_file (the bounded read, which also keeps standard error out of the
// inputs) and opens its outputs together with textio::run_outputs (the identity rules):
//
//   int main(int argc, char** argv) {
//     return met::run_program("name", name_interface, argc, argv,
//                             [](const met::command_line& given, const met::command_interface&,
//                                met::run_warnings& warnings) { return run_name(given, warnings); });
//   }
int run_program(std::string_view program_name, const std::function<command_interface()>& interface, int argc,
                const char* const* argv,
                const std::function<int(const command_line&, const command_interface&, run_warnings&)>& body);

// One line on standard error, "<program>: <text>", control bytes written as \xNN: how every
// program names a fault or a warning there.
void write_error_line(std::string_view program_name, std::string_view text);

// The line that ends a complete run on standard output: the text "Program successfully
// terminated." written free format (one blank before it), with its line feed.
std::string closing_line();

}  // namespace met
