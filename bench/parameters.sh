# Sourced by the benchmark scripts: write_parameters DIRECTORY LOG writes DIRECTORY/inparams.rad
# for a radiants run on DIRECTORY/showers.cat, tolerances LS, RA, DEC 5 deg and Vg 3 km/s, the
# detailed log switch set to LOG (1 writes debug.d, 0 does not).
write_parameters() {
  cat >"$1/inparams.rad" <<PARAMETERS
Catalogue of the benchmark
showers.cat
Result table
radiants.tab
Deviation list
radiants.dev
Tolerance of LS, degrees
5.0
Tolerance of RA, degrees
5.0
Tolerance of DEC, degrees
5.0
Tolerance of Vg, km/s
3.0
Detailed log: 1 writes debug.d
$2
PARAMETERS
}
