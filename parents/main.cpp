// parents: predicts the meteor showers of comets and asteroids from their orbits and, given
// the published list of all meteor showers or a catalogue, the known showers each may feed.
#include <optional>

#include "common/command_line.hpp"
#include "common/program.hpp"
#include "parents/run_parents.hpp"

int main(int argc, char** argv) {
  int status = 0;
  const int stop = met::run_guarded("parents", [&](met::run_warnings& warnings) {
    const std::optional<met::command_line> given = met::take_command_line(met::parents::parents_interface(), argc, argv);
    if (given) status = met::parents::run_parents(met::parents::settings_from(*given), warnings);
  });
  return stop != 0 ? stop : status;
}
