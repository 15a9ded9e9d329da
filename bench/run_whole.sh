#!/usr/bin/env bash
# Whole-run benchmark of the radiants program.
#
# Usage: bench/run_whole.sh [N | --published]
#   Generates a catalogue of N plausible showers (default 1000), or with --published imports
#   the whole published list of meteor showers (examples/mdc/streamfulldata.csv, 1,325
#   solutions) with this tree's mdc-import, and runs on it, each run in a scratch directory
#   of its own with the log switched on:
#     all-cores   radiants under taskset -c $CPUS (both cores)
#     one-core    radiants under taskset -c on the first of them
#     literal     radiants_literal (literal searches, nothing cached, one thread): the baseline
#   all-cores and one-core taken in turn; checks that the result table, the deviation list,
#   debug.d, standard output and the exit status are byte-identical across all runs, and
#   prints the median wall times, showers per second and the speed-up ratios (one-core /
#   all-cores also as the median of the ratios of the runs made in turn). Then it runs
#   radiants on catalogues of 1000 and 5000 showers under /usr/bin/time -v and prints their
#   maximum resident set sizes.
#
# Usage: bench/run_whole.sh --against [COMMIT] [CATALOGUE]
#   Builds radiants of an earlier commit (default: the release commit named in
#   $BASE_COMMIT_FILE, /work/baseline/base_commit unless set) in a temporary worktree, and
#   runs it and the radiants of this tree alternately on the same catalogue (default: the
#   whole published list of meteor showers, examples/mdc/streamfulldata.csv, imported with
#   this tree's mdc-import), log on: both on one core (the first CPU of $CPUS), then
#   both on $CPUS. It checks that every output of every run is byte-identical to those of
#   the earlier commit's first run and prints the median wall time of each case, the ratio
#   earlier / this tree on one core and on all CPUs, and this tree's ratio one core / all
#   CPUs.
#
# Environment: CPUS, the CPUs of the runs on all cores, as taskset takes them (default: the
#   first two this process may use; a machine may report more CPUs through its affinity mask
#   than it has cores to give, so the runs are always pinned and the CPUs printed);
#   BUILD_DIR (default <repo>/build-bench), REPEATS (runs of each case, default 3; with
#   --against 5), LITERAL_REPEATS (default 1; 0 leaves the baseline out), SEED (catalogue
#   seed, default 20000101), MEMORY_SIZES (default "1000 5000"), KEEP=1 keeps the scratch
#   directory.
# Tools: cmake, git, bash, coreutils, cmp, awk, taskset, GNU time (/usr/bin/time).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/parameters.sh"
build=${BUILD_DIR:-$root/build-bench}
literal_repeats=${LITERAL_REPEATS:-1}
seed=${SEED:-20000101}
memory_sizes=${MEMORY_SIZES:-"1000 5000"}

against=0
if [ "${1:-}" = --against ]; then
  against=1
  shift
fi
if [ "$against" = 1 ]; then
  repeats=${REPEATS:-5}
else
  repeats=${REPEATS:-3}
fi

for tool in /usr/bin/time taskset cmp awk; do
  command -v "$tool" >/dev/null || { echo "run_whole.sh: $tool is missing" >&2; exit 2; }
done

# The first two CPUs of this process's affinity list ("0-14" gives 0,1; "3,7-9" gives 3,7).
first_two_cpus() {
  awk '/^Cpus_allowed_list:/ {
    n = split($2, parts, ",")
    out = ""; got = 0
    for (i = 1; i <= n && got < 2; ++i) {
      m = split(parts[i], ends, "-")
      lo = ends[1]; hi = (m > 1 ? ends[2] : ends[1])
      for (c = lo; c <= hi && got < 2; ++c) { out = (got ? out "," : "") c; ++got }
    }
    print out
  }' /proc/self/status
}
cpus=${CPUS:-$(first_two_cpus)}
one_cpu=${cpus%%[,-]*}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/met_whole.XXXXXX")
base_tree=""
cleanup() {
  if [ -n "$base_tree" ]; then git -C "$root" worktree remove --force "$base_tree" >/dev/null 2>&1 || true; fi
  if [ "${KEEP:-0}" = 1 ]; then echo "scratch directory kept: $scratch"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT


# run NAME REPEAT COMMAND...: one run in its own directory on $scratch/showers.cat; its wall
# time (s, read from bash's clock to the microsecond; /usr/bin/time rounds to 0.01 s, too
# coarse for runs of a tenth of a second) and maximum resident set size (KB) go to time.txt,
# its exit status to status.
run() {
  local name=$1 rep=$2
  shift 2
  local dir=$scratch/$name.$rep
  mkdir -p "$dir"
  cp "$scratch/showers.cat" "$dir/"
  write_parameters "$dir" 1
  (
    cd "$dir" || exit 0
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o rss.txt "$@" >stdout 2>stderr
    echo $? >status
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" -v m="$(tail -n 1 rss.txt)" 'BEGIN {printf "%.6f %s\n", b - a, m}' >time.txt
  ) || true
}

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
wall() { cat "$scratch/$1".*/time.txt | awk '{print $1}' | median; }

# Every run against the reference run, file by file; sets same=0 on a difference.
compare_runs() {  # reference directory
  local reference=$1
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
}

print_times() {  # number of showers, case names...
  local n=$1
  shift
  echo
  printf '%-14s %10s %14s %16s\n' case "wall (s)" "showers/s" "ms per shower"
  for c in "$@"; do
    awk -v c="$c" -v t="$(wall "$c")" -v n="$n" 'BEGIN {printf "%-14s %10.3f %14.1f %16.3f\n", c, t, (t > 0 ? n / t : 0), 1000 * t / n}'
  done
}

if [ "$against" = 1 ]; then
  commit=${1:-}
  if [ -z "$commit" ]; then
    base_file=${BASE_COMMIT_FILE:-/work/baseline/base_commit}
    [ -r "$base_file" ] || { echo "run_whole.sh: name the commit to compare with ($base_file is missing)" >&2; exit 2; }
    commit=$(tr -d '[:space:]' <"$base_file")
  fi
  catalogue=${2:-}
  [ -z "$catalogue" ] || [ -r "$catalogue" ] || { echo "run_whole.sh: cannot read the catalogue $catalogue" >&2; exit 2; }
  sha=$(git -C "$root" rev-parse --verify "$commit^{commit}")

  echo "== build this tree ($build)"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMET_BENCH=ON >/dev/null
  cmake --build "$build" --target radiants mdc-import -j"$(nproc)" >/dev/null
  if [ -z "$catalogue" ]; then
    catalogue=$scratch/mdc.cat
    echo "== mdc-import examples/mdc/streamfulldata.csv -o $catalogue"
    "$build/mdc-import" "$root/examples/mdc/streamfulldata.csv" -o "$catalogue"
  fi
  echo "== build $sha in a temporary worktree"
  base_tree=$scratch/base-tree
  git -C "$root" worktree add --detach "$base_tree" "$sha" >/dev/null 2>&1
  cmake -S "$base_tree" -B "$scratch/base-build" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=OFF >/dev/null
  cmake --build "$scratch/base-build" --target radiants -j"$(nproc)" >/dev/null
  cp "$scratch/base-build/radiants" "$scratch/radiants-earlier"
  cp "$build/radiants" "$scratch/radiants-this"

  cp "$catalogue" "$scratch/showers.cat"
  n=$(awk 'NF' "$scratch/showers.cat" | wc -l)
  echo "== $catalogue ($n lines); one core: CPU $one_cpu, all cores: CPUs $cpus; $repeats runs of each case, taken in turn"
  for r in $(seq 1 "$repeats"); do
    run earlier-1cpu "$r" taskset -c "$one_cpu" "$scratch/radiants-earlier"
    run this-1cpu "$r" taskset -c "$one_cpu" "$scratch/radiants-this"
  done
  for r in $(seq 1 "$repeats"); do
    run earlier-all "$r" taskset -c "$cpus" "$scratch/radiants-earlier"
    run this-all "$r" taskset -c "$cpus" "$scratch/radiants-this"
  done
  compare_runs "$scratch/earlier-1cpu.1"
  print_times "$n" earlier-1cpu this-1cpu earlier-all this-all
  echo
  awk -v e1="$(wall earlier-1cpu)" -v t1="$(wall this-1cpu)" -v ea="$(wall earlier-all)" -v ta="$(wall this-all)" 'BEGIN {
    printf "earlier / this tree, one core:   %6.2fx\n", (t1 > 0 ? e1 / t1 : 0)
    printf "earlier / this tree, all CPUs:   %6.2fx\n", (ta > 0 ? ea / ta : 0)
    printf "this tree, one core / all CPUs:  %6.2fx\n", (ta > 0 ? t1 / ta : 0)
  }'
  [ "$same" = 1 ]
  exit
fi

published=0
if [ "${1:-}" = --published ]; then
  published=1
  shift
fi
n=${1:-1000}
echo "== build ($build)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMET_BENCH=ON >/dev/null
cmake --build "$build" --target radiants radiants_literal gen_catalogue mdc-import -j"$(nproc)" >/dev/null
fast=$build/radiants
literal=$build/bench/radiants_literal
gen=$build/bench/gen_catalogue

if [ "$published" = 1 ]; then
  "$build/mdc-import" "$root/examples/mdc/streamfulldata.csv" -o "$scratch/showers.cat"
  n=$(awk 'NF' "$scratch/showers.cat" | wc -l)
  what="the published list ($n solutions)"
else
  "$gen" "$n" "$seed" >"$scratch/showers.cat"
  what="$n showers (seed $seed)"
fi

echo "== $what; all cores: CPUs $cpus, one core: CPU $one_cpu; $repeats runs of each fast case, taken in turn, $literal_repeats of the baseline"
for r in $(seq 1 "$repeats"); do
  run all-cores "$r" taskset -c "$cpus" "$fast"
  run one-core "$r" taskset -c "$one_cpu" "$fast"
done
for r in $(seq 1 "$literal_repeats"); do
  run literal "$r" "$literal"
done

compare_runs "$scratch/all-cores.1"
cases="all-cores one-core"
[ "$literal_repeats" -gt 0 ] && cases="$cases literal"
print_times "$n" $cases
echo
# The runs on both cores and on one were made in pairs: the median of the pairs' ratios.
paired=$(for r in $(seq 1 "$repeats"); do
  awk -v a="$(awk '{print $1}' "$scratch/all-cores.$r/time.txt")" -v o="$(awk '{print $1}' "$scratch/one-core.$r/time.txt")" \
    'BEGIN {if (a > 0) print o / a}'
done | median)
awk -v a="$(wall all-cores)" -v o="$(wall one-core)" -v l="$(wall literal 2>/dev/null || echo 0)" -v p="$paired" \
    -v lit="$literal_repeats" 'BEGIN {
  if (lit > 0) {
    printf "speed-up, literal / all-cores: %6.1fx\n", (a > 0 ? l / a : 0)
    printf "speed-up, literal / one-core:  %6.1fx\n", (o > 0 ? l / o : 0)
  }
  printf "speed-up, one-core / all-cores: %5.2fx (median of the paired ratios %5.2fx)\n", (a > 0 ? o / a : 0), p
}'

echo
echo "== memory (radiants on CPUs $cpus, /usr/bin/time -v)"
for m in $memory_sizes; do
  dir=$scratch/memory.$m
  mkdir -p "$dir"
  "$gen" "$m" "$seed" >"$dir/showers.cat"
  write_parameters "$dir" 1
  (cd "$dir" && /usr/bin/time -v -o time_v.txt taskset -c "$cpus" "$fast" >stdout 2>stderr || true)
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$dir/time_v.txt")
  printf '%6d showers: max RSS %8d KB\n' "$m" "$rss"
done

[ "$same" = 1 ]
