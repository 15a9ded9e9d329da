#pragma once
// The outputs a run writes on request beside its classic files, as the command line asks for
// them: --csv FILE and --report FILE, and their place among the run's outputs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.hpp"
#include "common/textio.hpp"

namespace met {

// File names given on the command line; an empty optional asks for no such output.
struct extra_request {
  std::optional<std::string> csv_file;
  std::optional<std::string> report_file;
};

// The options --csv FILE and --report FILE as a program's command line lists them.
std::vector<command_option> extra_options(std::string_view report_contents);

// The files the command line asks for. An empty file name is a usage_error with the
// program's usage.
extra_request requested_extras(const command_line& given, const command_interface& interface);

// The parts the two files play among a run's outputs, in the words of the messages.
inline constexpr std::string_view CSV_ROLE = "the CSV file";
inline constexpr std::string_view REPORT_ROLE = "the HTML report";

// Appends the files asked for to a run's outputs, the CSV file first, so that they are
// opened together with the others (textio::run_outputs).
void add_extra_outputs(std::vector<textio::run_file>& outputs, const extra_request& request);

}  // namespace met
