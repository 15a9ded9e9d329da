// elements: rebuilds every catalogue shower's orbit from its observed radiant and lists the
// elements that depart from the catalogue orbit by more than the tolerances of inparams.ele.
#include "common/program.hpp"
#include "elements/elements.hpp"

int main() {
  return met::run_guarded("elements",
                          [](met::run_warnings& warnings) { met::run_elements("inparams.ele", warnings); });
}
