// parents: predicts the meteor showers of comets and asteroids from their orbits and, given
// the published list of all meteor showers or a catalogue, the known showers each may feed.
#include "common/command_line.hpp"
#include "common/program.hpp"
#include "parents/run_parents.hpp"

int main(int argc, char** argv) {
  return met::run_program("parents", met::parents::parents_interface, argc, argv,
                          [](const met::command_line& given, const met::command_interface&, met::run_warnings&) {
                            return met::parents::run_parents(met::parents::settings_from(given));
                          });
}
