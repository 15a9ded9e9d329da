#pragma once
// The mdc-import run: its command line, and reading the list, writing the catalogue and the
// list of solutions left out, and the messages on standard error.

#include "common/command_line.hpp"
#include "mdc_import/import_list.hpp"
#include "shower_list/list_rules.hpp"

namespace met::mdc {

// Options, operand and --help text of mdc-import.
command_interface import_interface();

// The rules a command line chooses; a --status value that is not a comma-separated list of
// integers, or an empty name of the list, is a usage_error.
shower_list::list_rules options_of(const command_line& given);

// Runs the import of a command line.
//
// Given:    the command line (one operand, the list)
// Returned: 0 when every line of the list read; 2 when some line was faulty (the first 20 of
//           each kind named on standard error, the run having gone on without them)
//
// Notes: a list that cannot be read or has no line of the list's layout, and an output that
// cannot be opened or clashes with the list, the other output or the catalogue on standard
// output (textio::run_outputs), is a file_fault before anything is written. The catalogue
// and the list of solutions left out are written as the list is read, so that the memory
// holds the list and little more.
int run_import(const command_line& given);

}  // namespace met::mdc
