#!/usr/bin/env bash
# Writes the expected outputs that test_golden_e2e compares both programs with, by running
# the programs found in BIN_DIR (a release whose every output was checked line by line):
#
#   bash tests/golden/regenerate.sh BIN_DIR [MDC_IMPORT]
#
# examples/  the thirteen showers of examples/showers.cat with the parameter files kept here:
#            every output file, the log debug.d and standard output of both programs.
# mdc/       the whole published list of showers, made a catalogue from the repository's
#            copy (examples/mdc/streamfulldata.csv) by MDC_IMPORT (default: build/mdc-import
#            of this tree) as the test does: result table and deviation list of both
#            programs, and SHA-256 digests of the radiants log and standard output (the log is
#            too large to keep).
#
# The parameter files kept here give every tolerance its own value (radiants: LS, RA, DEC,
# Vg; elements: q, e, arg, node, i), and the catalogues have differences lying between
# them, so that a quantity tested against another quantity's tolerance changes a
# deviation list. Both programs run on one CPU here; the test also runs them on all CPUs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:?usage: regenerate.sh BIN_DIR [MDC_IMPORT]}" && pwd)
import=$(realpath "${2:-$root/build/mdc-import}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')

run_both() {  # run_both DIR: both programs in DIR on one CPU, standard output kept
  (cd "$1" && taskset -c "$cpu" "$bin/radiants" >radiants.stdout && taskset -c "$cpu" "$bin/elements" >elements.stdout)
}

mkdir "$work/examples"
cp "$root/examples/showers.cat" "$here/examples/inparams.rad" "$here/examples/inparams.ele" "$work/examples/"
run_both "$work/examples"
for f in radiants.tab radiants.dev debug.d radiants.stdout elements.tab elements.dev elements.stdout; do
  cp "$work/examples/$f" "$here/examples/$f"
done

mkdir "$work/mdc"
cp "$root/examples/mdc/streamfulldata.csv" "$here/mdc/inparams.rad" "$here/mdc/inparams.ele" "$work/mdc/"
(cd "$work/mdc" && "$import" streamfulldata.csv -o showers.cat)
run_both "$work/mdc"
for f in radiants.tab radiants.dev elements.tab elements.dev; do
  cp "$work/mdc/$f" "$here/mdc/$f"
done
(cd "$work/mdc" && sha256sum debug.d radiants.stdout) >"$here/mdc/digests.sha256"
echo "golden files written from $bin"
