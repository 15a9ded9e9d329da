#pragma once
// How a program's run ends: the one place that turns the two run-ending exceptions into
// what the user sees and into the exit status, and that writes the run's warnings.

#include <functional>
#include <string>
#include <string_view>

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
// the status is 2.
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

// The line that ends a complete run on standard output: the text "Program successfully
// terminated." written free format (one blank before it), with its line feed.
std::string closing_line();

}  // namespace met
