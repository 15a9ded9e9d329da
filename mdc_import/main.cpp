// mdc-import: turns the published list of all meteor showers into a catalogue that
// radiants and elements read, one line per complete solution, in the order of the list.
#include <optional>

#include "common/command_line.hpp"
#include "common/program.hpp"
#include "mdc_import/run_import.hpp"

int main(int argc, char** argv) {
  int status = 0;
  const int stop = met::run_guarded("mdc-import", [&] {
    const std::optional<met::command_line> given = met::take_command_line(met::mdc::import_interface(), argc, argv);
    if (given) status = met::mdc::run_import(*given);
  });
  return stop != 0 ? stop : status;
}
