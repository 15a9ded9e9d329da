// radiants: predicts every catalogue shower's radiant from its mean orbit by six methods and
// sets it beside the catalogue radiant, as inparams.rad in the working directory asks.
#include <string_view>

#include "common/extra_request.hpp"
#include "radiants/radiants.hpp"

namespace {

constexpr std::string_view DESCRIPTION =
    "Reads inparams.rad in the working directory and the shower catalogue it names. For every\n"
    "shower it predicts the radiant from the orbit by six methods (Q, B, W, A, H, P), takes the\n"
    "solution that needed the smallest change of the orbit, and writes the result table and\n"
    "the deviation list named in inparams.rad, and debug.d when the log switch is 1.\n"
    "\n"
    "inparams.rad has 16 lines: a comment line (not empty) before each of the values catalogue\n"
    "file, result table, deviation list, tolerances of LS, RA, DEC (deg) and Vg (km/s), and the\n"
    "log switch. The catalogue holds one shower per line: IAU AdNo LS RA DEC Vg q e peri node\n"
    "incl and one integer, separated by blanks or commas.\n";

}  // namespace

int main(int argc, char** argv) {
  return met::run_catalogue_program("radiants", DESCRIPTION, "also write a self-contained HTML report (sky maps, table) to FILE",
                                    "inparams.rad", argc, argv,
                                    [](met::run_warnings& warnings, const met::extra_request& extras) {
                                      met::run_radiants(met::run_settings{}, warnings, extras);
                                    });
}
