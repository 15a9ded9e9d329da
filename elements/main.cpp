// elements: rebuilds every catalogue shower's orbit from its observed radiant and lists the
// elements that depart from the catalogue orbit by more than the tolerances of inparams.ele.
#include <string_view>

#include "common/extra_request.hpp"
#include "elements/elements.hpp"

namespace {

constexpr std::string_view DESCRIPTION =
    "Reads inparams.ele in the working directory and the shower catalogue it names. For every\n"
    "shower it rebuilds the heliocentric orbit from the radiant and the geocentric speed, and\n"
    "writes the table of both orbits and the deviation list named in inparams.ele.\n"
    "\n"
    "inparams.ele has 16 lines: a comment line (not empty) before each of the values catalogue\n"
    "file, table, deviation list, tolerances of q (au), e, argument of perihelion, node and\n"
    "inclination (deg). The catalogue holds one shower per line: IAU AdNo LS RA DEC Vg q e peri\n"
    "node incl and one integer, separated by blanks or commas.\n";

}  // namespace

int main(int argc, char** argv) {
  return met::run_catalogue_program("elements", DESCRIPTION, "also write a self-contained HTML report (plots, table) to FILE",
                                    "inparams.ele", argc, argv,
                                    [](met::run_warnings& warnings, const met::extra_request& extras) {
                                      met::run_elements("inparams.ele", warnings, extras);
                                    });
}
