#pragma once
// How a program's run ends: the one place that turns the two run-ending exceptions into
// what the user sees and into the exit status.

#include <functional>
#include <string>
#include <string_view>

namespace met {

inline constexpr int EXIT_CONSISTENCY_STOP = 1;  // a consistency check ended the run
inline constexpr int EXIT_FILE_FAULT = 2;        // a fault in the input or output files
inline constexpr int EXIT_USAGE = 2;             // a command line the program does not accept

// Runs body and returns the exit status: 0 when it returns normally; after a
// consistency_stop its lines go to standard output and the status is 1; after a file_fault
// one line "<program>: <message>" goes to standard error and the status is 2; after a
// usage_error that line and the usage go to standard error and the status is 2.
int run_guarded(std::string_view program_name, const std::function<void()>& body);

// The line that ends a complete run on standard output: the text "Program successfully
// terminated." written free format (one blank before it), with its line feed.
std::string closing_line();

}  // namespace met
