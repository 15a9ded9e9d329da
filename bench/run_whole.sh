#!/usr/bin/env bash
# Whole-run benchmark of the radiants program.
#
# Generates a catalogue of N plausible showers (default 1000) and runs on it, each run in a
# scratch directory of its own with the log switched on:
#   all-cores   radiants on every CPU the process may use
#   one-core    radiants under taskset -c 0
#   literal     radiants_literal (literal searches, nothing cached, one thread): the baseline
# checks that the result table, the deviation list, debug.d, standard output and the exit
# status are byte-identical across all runs, and prints the median wall times, showers per
# second and the speed-up ratios. Then it runs radiants on catalogues of 1000 and 5000
# showers under /usr/bin/time -v and prints their maximum resident set sizes.
#
# Usage: bench/run_whole.sh [N]
# Environment: BUILD_DIR (default <repo>/build-bench), REPEATS (runs of each fast case,
#   default 3), LITERAL_REPEATS (default 1), SEED (catalogue seed, default 20000101),
#   MEMORY_SIZES (default "1000 5000"), KEEP=1 keeps the scratch directory.
# Tools: cmake, bash, coreutils, cmp, awk, taskset, GNU time (/usr/bin/time).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-1000}
build=${BUILD_DIR:-$root/build-bench}
repeats=${REPEATS:-3}
literal_repeats=${LITERAL_REPEATS:-1}
seed=${SEED:-20000101}
memory_sizes=${MEMORY_SIZES:-"1000 5000"}

for tool in /usr/bin/time taskset cmp awk; do
  command -v "$tool" >/dev/null || { echo "run_whole.sh: $tool is missing" >&2; exit 2; }
done

echo "== build ($build)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMET_BENCH=ON >/dev/null
cmake --build "$build" --target radiants radiants_literal gen_catalogue -j"$(nproc)" >/dev/null
fast=$build/radiants
literal=$build/bench/radiants_literal
gen=$build/bench/gen_catalogue

scratch=$(mktemp -d "${TMPDIR:-/tmp}/met_whole.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
  echo "scratch directory kept: $scratch"
else
  trap 'rm -rf "$scratch"' EXIT
fi

write_parameters() {  # directory
  cat >"$1/inparams.rad" <<'EOF'
Catalogue of the whole-run benchmark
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
1
EOF
}

"$gen" "$n" "$seed" >"$scratch/showers.cat"

# run NAME REPEAT COMMAND...: one run in its own directory; its wall time (s) and maximum
# resident set size (KB) go to time.txt, its exit status to status.
run() {
  local name=$1 rep=$2
  shift 2
  local dir=$scratch/$name.$rep
  mkdir -p "$dir"
  cp "$scratch/showers.cat" "$dir/"
  write_parameters "$dir"
  (cd "$dir" && { /usr/bin/time -f "%e %M" -o time.txt "$@" >stdout 2>stderr; echo $? >status; } || true)
}

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "== $n showers (seed $seed), $(nproc) usable CPUs; $repeats runs of each fast case, $literal_repeats of the baseline"
for r in $(seq 1 "$repeats"); do
  run all-cores "$r" "$fast"
  run one-core "$r" taskset -c 0 "$fast"
done
for r in $(seq 1 "$literal_repeats"); do
  run literal "$r" "$literal"
done

# Every run against the first all-cores run, file by file.
reference=$scratch/all-cores.1
same=1
for dir in "$scratch"/*.*/; do
  dir=${dir%/}
  for f in radiants.tab radiants.dev debug.d stdout status; do
    if ! cmp -s "$reference/$f" "$dir/$f"; then
      echo "DIFFERENT: $(basename "$dir")/$f"
      same=0
    fi
  done
done
if [ "$(cat "$reference/status")" != 0 ] || ! grep -q "Program successfully terminated." "$reference/stdout"; then
  echo "note: the run did not complete (exit status $(cat "$reference/status")); times cover the showers before the stop"
fi
if [ "$same" = 1 ]; then
  echo "outputs: table, deviation list, debug.d, stdout and exit status byte-identical across all $(ls -d "$scratch"/*.*/ | wc -l) runs"
fi

wall() { cat "$scratch/$1".*/time.txt | awk '{print $1}' | median; }
t_all=$(wall all-cores)
t_one=$(wall one-core)
t_lit=$(wall literal)
echo
printf '%-12s %10s %14s %16s\n' case "wall (s)" "showers/s" "ms per shower"
for c in all-cores one-core literal; do
  t=$(wall "$c")
  awk -v c="$c" -v t="$t" -v n="$n" 'BEGIN {printf "%-12s %10.2f %14.1f %16.3f\n", c, t, (t > 0 ? n / t : 0), 1000 * t / n}'
done
echo
awk -v a="$t_all" -v o="$t_one" -v l="$t_lit" 'BEGIN {
  printf "speed-up, literal / all-cores: %6.1fx\n", (a > 0 ? l / a : 0)
  printf "speed-up, literal / one-core:  %6.1fx\n", (o > 0 ? l / o : 0)
  printf "speed-up, one-core / all-cores: %5.2fx\n", (a > 0 ? o / a : 0)
}'

echo
echo "== memory (radiants on all cores, /usr/bin/time -v)"
for m in $memory_sizes; do
  dir=$scratch/memory.$m
  mkdir -p "$dir"
  "$gen" "$m" "$seed" >"$dir/showers.cat"
  write_parameters "$dir"
  (cd "$dir" && /usr/bin/time -v -o time_v.txt "$fast" >stdout 2>stderr || true)
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$dir/time_v.txt")
  printf '%6d showers: max RSS %8d KB\n' "$m" "$rss"
done

[ "$same" = 1 ]
