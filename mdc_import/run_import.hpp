#pragma once
// The mdc-import run: its command line, and reading the list, writing the catalogue and the
// list of solutions left out, and the messages on standard error.

#include "common/command_line.hpp"
#include "mdc_import/import_list.hpp"

namespace met::mdc {

// Options, operand and --help text of mdc-import.
command_interface import_interface();

// The import options of a command line; a --status value that is not a comma-separated list
// of integers, or an empty file name, is a usage_error.
import_options options_of(const command_line& given);

// Runs the import of a command line.
//
// Given:    the command line (one operand, the list)
// Returned: 0 when every line of the list read; 2 when some line was faulty (each named on
//           standard error, the run having gone on without it)
//
// Notes: a list that cannot be read or has no line of the list's layout, and an output that
// cannot be written or would overwrite the list, the other output or standard output, is a
// file_fault; the catalogue file is then not written.
int run_import(const command_line& given);

}  // namespace met::mdc
