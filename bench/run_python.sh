#!/usr/bin/env bash
# Benchmark of the Python package: showerkit.predict against the radiants program on the
# 1,325 complete solutions of the published list and on N generated orbits (default 40000),
# on one core and on two, each pinned (bench/python_predict.py says what is timed).
#
# Usage: bench/run_python.sh [N]
# Environment: BUILD_DIR (default <repo>/build-bench-python), REPEATS (default 5), SEED
#   (catalogue seed, default 20000101).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/parameters.sh"
build=${BUILD_DIR:-$root/build-bench-python}
count=${1:-40000}
MET_WITH_PYTHON=1 bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=OFF -DMET_BENCH=ON -DMET_PYTHON=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target radiants mdc-import gen_catalogue showerkit >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/met_python_bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$build/mdc-import" "$root/examples/mdc/streamfulldata.csv" -o "$scratch/published-list.cat" 2>/dev/null
"$build/bench/gen_catalogue" "$count" "${SEED:-20000101}" >"$scratch/generated-$count.cat"
write_parameters "$scratch" 0
/usr/bin/python3 "$root/bench/python_predict.py" "$build" "$scratch/inparams.rad" \
  "$scratch/published-list.cat" "$scratch/generated-$count.cat"
