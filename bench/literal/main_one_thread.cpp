// The baseline radiants program: the same run on one thread, whatever the CPUs available.

#include "common/program.hpp"
#include "radiants/radiants.hpp"

int main() {
  return met::run_guarded("radiants", [](met::run_warnings& warnings) { met::run_radiants(met::run_settings{1}, warnings); });
}
