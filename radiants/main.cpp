// radiants: predicts every catalogue shower's radiant from its mean orbit by six methods and
// sets it beside the catalogue radiant, as inparams.rad in the working directory asks.
#include "common/command_line.hpp"
#include "common/program.hpp"
#include "radiants/radiants.hpp"
#include "common/extra_request.hpp"

namespace {

// Built inside the run's guard (run_program), not before main.
met::command_interface radiants_command() {
  return met::command_interface{
      "radiants",
      "",
      0,
      0,
      "Reads inparams.rad in the working directory and the shower catalogue it names. For every\n"
      "shower it predicts the radiant from the orbit by six methods (Q, B, W, A, H, P), takes the\n"
      "solution that needed the smallest change of the orbit, and writes the result table and\n"
      "the deviation list named in inparams.rad, and debug.d when the log switch is 1.\n"
      "\n"
      "inparams.rad has 16 lines: a comment line (not empty) before each of the values catalogue\n"
      "file, result table, deviation list, tolerances of LS, RA, DEC (deg) and Vg (km/s), and the\n"
      "log switch. The catalogue holds one shower per line: IAU AdNo LS RA DEC Vg q e peri node\n"
      "incl and one integer, separated by blanks or commas.\n",
      met::extra_options("also write a self-contained HTML report (sky maps, table) to FILE"),
      "Exit status: 0 complete run; 1 a consistency check ended the run (its message on standard\n"
      "output; the files keep what was written before it); 2 a fault in the files or in the\n"
      "command line, or the memory running out (one line on standard error).\n",
      {"inparams.rad"}};
}

}  // namespace

int main(int argc, char** argv) {
  return met::run_program("radiants", radiants_command, argc, argv,
                          [](const met::command_line& given, const met::command_interface& interface,
                             met::run_warnings& warnings) {
                            met::run_radiants(met::run_settings{}, warnings, met::requested_extras(given, interface));
                            return 0;
                          });
}
