#!/usr/bin/env bash
# Whole-run benchmark of the parents program on real orbits.
#
# Usage: bench/run_parents.sh
#   Runs parents on the whole file of near-Earth asteroids examples/parents/NEA.txt (20,060
#   bodies) against the whole published list of meteor showers (examples/mdc/streamfulldata.csv,
#   1,325 usable solutions), every output written (table, both CSV files):
#     all-bodies   --max-moid inf: every body predicted and matched
#     default      the default --max-moid 0.2
#   each on one CPU (taskset -c C) and on two (taskset -c C,D: the first two CPUs this shell
#   may use), REPEATS times in turn, and checks that every run of a case writes the same bytes
#   as its first run on one CPU. It prints the median wall time and the peak resident set
#   size of each case, and the ratio one CPU / two CPUs. Then it counts the instructions of
#   the first COUNT bodies (default 2000), all kept and matched, under valgrind's callgrind on
#   one CPU, and prints them in all and per body.
#
# Environment: BUILD_DIR (default <repo>/build-bench), REPEATS (default 5), COUNT (default
#   2000), KEEP=1 keeps the scratch directory.
# Tools: cmake, valgrind, taskset, GNU time (/usr/bin/time), cmp, awk.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repeats=${REPEATS:-5}
count=${COUNT:-2000}
orbits=$root/examples/parents/NEA.txt
list=$root/examples/mdc/streamfulldata.csv

for tool in /usr/bin/time taskset cmp awk valgrind; do
  command -v "$tool" >/dev/null || { echo "run_parents.sh: $tool is missing" >&2; exit 2; }
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMET_BENCH=ON >/dev/null
cmake --build "$build" --target parents -j"$(nproc)" >/dev/null
exe=$build/parents

scratch=$(mktemp -d "${TMPDIR:-/tmp}/met_parents.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
  echo "scratch directory kept: $scratch"
else
  trap 'rm -rf "$scratch"' EXIT
fi

# The first two CPUs this shell may run on.
cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read -r a b; do seq "$a" "${b:-$a}"; done | head -2)
one=$(echo "$cpus" | head -1)
two=$(echo "$cpus" | paste -sd,)
[ "$(echo "$cpus" | wc -l)" -ge 2 ] || { echo "run_parents.sh: needs two CPUs, has $two" >&2; exit 2; }

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# run CASE CPUS REPEAT ARGS...: one run in a directory of its own; wall time (s) and peak
# resident set (KB) to time.txt.
run() {
  local name=$1 cpu=$2 rep=$3
  shift 3
  local dir=$scratch/$name.$cpu.$rep
  mkdir -p "$dir"
  (cd "$dir" && /usr/bin/time -f "%e %M" -o time.txt taskset -c "$cpu" "$exe" "$orbits" --list "$list" \
    --csv bodies.csv --matches matches.csv "$@" >table.txt 2>stderr.txt) || {
    echo "run_parents.sh: $name on CPUs $cpu failed:" >&2
    cat "$dir/stderr.txt" >&2
    exit 1
  }
}

same=1
for name in all-bodies default; do
  args=()
  [ "$name" = all-bodies ] && args=(--max-moid inf)
  for rep in $(seq 1 "$repeats"); do
    run "$name" "$one" "$rep" "${args[@]}"
    run "$name" "$two" "$rep" "${args[@]}"
  done
  reference=$scratch/$name.$one.1
  for dir in "$scratch/$name".*; do
    for f in table.txt stderr.txt bodies.csv matches.csv; do
      cmp -s "$reference/$f" "$dir/$f" || { echo "run_parents.sh: $dir/$f differs from $reference/$f" >&2; same=0; }
    done
  done
  w1=$(cat "$scratch/$name.$one".*/time.txt | awk '{print $1}' | median)
  w2=$(cat "$scratch/$name.$two".*/time.txt | awk '{print $1}' | median)
  m1=$(cat "$scratch/$name.$one".*/time.txt | awk '{print $2}' | sort -g | tail -1)
  m2=$(cat "$scratch/$name.$two".*/time.txt | awk '{print $2}' | sort -g | tail -1)
  predicted=$(sed 's/.*: \([0-9]*\) predicted.*/\1/' "$reference/stderr.txt")
  printf '%-10s %6s bodies predicted: one CPU %6.2f s (peak %5.1f MB), two CPUs %6.2f s (peak %5.1f MB), ratio %.2f\n' \
    "$name" "$predicted" "$w1" "$(awk -v k="$m1" 'BEGIN {print k / 1024}')" "$w2" \
    "$(awk -v k="$m2" 'BEGIN {print k / 1024}')" "$(awk -v a="$w1" -v b="$w2" 'BEGIN {print a / b}')"
done
[ "$same" = 1 ] && echo "every run wrote the same bytes as the first run of its case on one CPU"

head -n "$count" "$orbits" >"$scratch/first.txt"
(cd "$scratch" && taskset -c "$one" valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$exe" first.txt \
  --max-moid inf --list "$list" --csv bodies.csv --matches matches.csv >/dev/null 2>callgrind.txt)
total=$(awk '/Collected/ {print $4}' "$scratch/callgrind.txt")
echo "callgrind, the first $count bodies of NEA.txt, all kept and matched: $total instructions," \
  "$(awk -v t="$total" -v n="$count" 'BEGIN {printf "%.0f", t / n}') per body"
[ "$same" = 1 ]
