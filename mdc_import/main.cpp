// mdc-import: turns the published list of all meteor showers into a catalogue that
// radiants and elements read, one line per complete solution, in the order of the list.
#include "common/command_line.hpp"
#include "common/program.hpp"
#include "mdc_import/run_import.hpp"

int main(int argc, char** argv) {
  return met::run_program("mdc-import", met::mdc::import_interface, argc, argv,
                          [](const met::command_line& given, const met::command_interface&, met::run_warnings&) {
                            return met::mdc::run_import(given);
                          });
}
