#include "common/program.hpp"
#include "radiants/radiants.hpp"

int main() {
  return met::run_guarded("radiants", [](met::run_warnings& warnings) { met::run_radiants({}, warnings); });
}
