#pragma once
// What the command line of radiants and elements asks for beside the classic run: --csv FILE
// and --report FILE, outputs written beside the classic files, and --list FILE, the
// published list of all meteor showers that names the showers in them; the files of such a
// run opened together; and the programs' main.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.hpp"
#include "common/run_warnings.hpp"
#include "common/textio.hpp"

namespace met {

// File names given on the command line; an empty optional asks for no such file.
struct extra_request {
  std::optional<std::string> csv_file;
  std::optional<std::string> report_file;
  std::optional<std::string> list_file;  // the published list, read for the showers' codes and names
};

// The options --csv FILE, --report FILE and --list FILE as a program's command line lists
// them.
std::vector<command_option> extra_options(std::string_view report_contents);

// The files the command line asks for. An empty file name is a usage_error with the
// program's usage.
extra_request requested_extras(const command_line& given, const command_interface& interface);

// The parts the files play among a run's files, in the words of the messages.
inline constexpr std::string_view CSV_ROLE = "the CSV file";
inline constexpr std::string_view REPORT_ROLE = "the HTML report";
inline constexpr std::string_view LIST_ROLE = "the list";

// The command line of radiants or elements: no operands, the options of extra_options, and
// the exit statuses after the option list; description and report_contents (the help line
// of --report) are the program's and must outlive the interface (string literals), as must
// parameter_file, the parameter file the program reads whatever the command line says.
command_interface program_interface(std::string_view program, std::string_view description,
                                    std::string_view report_contents, std::string_view parameter_file);

// The files of one run of radiants or elements: its outputs opened together
// (textio::run_outputs), each checked against the inputs, standard output and the others.
//
// Given:    inputs   the parameter file and the catalogue; the list is added when asked for
//           outputs  the classic outputs, the result table first and the deviation list
//                    second, in the order of opening; the CSV file and the report asked for
//                    are opened after them
//           extras   what the command line asks for
struct run_files {
  run_files(std::vector<textio::run_file> inputs, std::vector<textio::run_file> outputs, const extra_request& extras);
  void close_all() { all.close_all(); }

  textio::run_outputs all;
  textio::output_file& table;
  textio::output_file& deviations;
  textio::output_file* csv;     // only when asked for
  textio::output_file* report;  // only when asked for
};

// The main of both programs, through run_program: builds the interface inside the run's
// guard, reads the command line, answers --help and --version, and otherwise hands run the
// warnings of the run and the files the command line asks for. Returns the exit status.
int run_catalogue_program(std::string_view program, std::string_view description, std::string_view report_contents,
                          std::string_view parameter_file, int argc, const char* const* argv,
                          const std::function<void(run_warnings&, const extra_request&)>& run);

}  // namespace met
