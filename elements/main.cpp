// elements: rebuilds every catalogue shower's orbit from its observed radiant and lists the
// elements that depart from the catalogue orbit by more than the tolerances of inparams.ele.
#include "common/command_line.hpp"
#include "common/program.hpp"
#include "elements/elements.hpp"
#include "common/extra_request.hpp"

namespace {

// Built inside the run's guard (run_program), not before main.
met::command_interface elements_command() {
  return met::command_interface{
      "elements",
      "",
      0,
      0,
      "Reads inparams.ele in the working directory and the shower catalogue it names. For every\n"
      "shower it rebuilds the heliocentric orbit from the radiant and the geocentric speed, and\n"
      "writes the table of both orbits and the deviation list named in inparams.ele.\n"
      "\n"
      "inparams.ele has 16 lines: a comment line (not empty) before each of the values catalogue\n"
      "file, table, deviation list, tolerances of q (au), e, argument of perihelion, node and\n"
      "inclination (deg). The catalogue holds one shower per line: IAU AdNo LS RA DEC Vg q e peri\n"
      "node incl and one integer, separated by blanks or commas.\n",
      met::extra_options("also write a self-contained HTML report (plots, table) to FILE"),
      "Exit status: 0 complete run; 1 a consistency check ended the run (its message on standard\n"
      "output; the files keep what was written before it); 2 a fault in the files or in the\n"
      "command line, or the memory running out (one line on standard error).\n",
      {"inparams.ele"}};
}

}  // namespace

int main(int argc, char** argv) {
  return met::run_program("elements", elements_command, argc, argv,
                          [](const met::command_line& given, const met::command_interface& interface,
                             met::run_warnings& warnings) {
                            met::run_elements("inparams.ele", warnings, met::requested_extras(given, interface));
                            return 0;
                          });
}
