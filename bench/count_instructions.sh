#!/usr/bin/env bash
# Instruction count of a radiants run, which unlike a wall time does not depend on what else
# the machine is doing.
#
# Usage: bench/count_instructions.sh [N] [CATALOGUE]
#   Runs radiants under valgrind's callgrind on one CPU, log off, on the first N showers
#   (default 100) of the catalogue (default: the whole published list of meteor showers,
#   examples/mdc/streamfulldata.csv, imported with mdc-import), and prints the instructions
#   of the whole run, per shower, and the routines that take the most of them (inclusive
#   counts).
#
# Environment: BUILD_DIR (default <repo>/build-bench), KEEP=1 keeps the scratch directory
#   with callgrind's output file.
# Tools: cmake, valgrind (callgrind, callgrind_annotate), taskset, awk.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/parameters.sh"
build=${BUILD_DIR:-$root/build-bench}
n=${1:-100}
catalogue=${2:-}
described=${catalogue:-examples/mdc/streamfulldata.csv}

for tool in valgrind callgrind_annotate taskset awk; do
  command -v "$tool" >/dev/null || { echo "count_instructions.sh: $tool is missing" >&2; exit 2; }
done
[ -z "$catalogue" ] || [ -r "$catalogue" ] || { echo "count_instructions.sh: cannot read the catalogue $catalogue" >&2; exit 2; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMET_BENCH=ON >/dev/null
cmake --build "$build" --target radiants mdc-import -j"$(nproc)" >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/met_count.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
  echo "scratch directory kept: $scratch"
else
  trap 'rm -rf "$scratch"' EXIT
fi

if [ -z "$catalogue" ]; then
  catalogue=$scratch/mdc.cat
  "$build/mdc-import" "$root/examples/mdc/streamfulldata.csv" -o "$catalogue"
fi

awk -v n="$n" 'NF && ++k <= n' "$catalogue" >"$scratch/showers.cat"
count=$(wc -l <"$scratch/showers.cat")
write_parameters "$scratch" 0

(cd "$scratch" && taskset -c 0 valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$build/radiants" \
  >stdout 2>valgrind.txt)
total=$(awk '/Collected :/ {print $NF}' "$scratch/valgrind.txt")
echo "$count showers of $described, one CPU, log off"
awk -v t="$total" -v n="$count" 'BEGIN {printf "instructions: %.4g in all, %.3g per shower\n", t, t / n}'
echo
echo "largest inclusive counts:"
callgrind_annotate --inclusive=yes "$scratch/callgrind.out" 2>/dev/null |
  awk '/^ *[0-9,]+ +\(/ && /met::/ {print}' | head -n 20 | sed -e 's/ \[[^]]*\]$//' | cut -c1-150
