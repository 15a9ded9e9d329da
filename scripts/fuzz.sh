#!/usr/bin/env bash
# Fuzzes the text input and output routines and the command line: builds the libFuzzer targets of fuzz/ with clang
# and runs each for SECONDS seconds, starting from the checked-in corpus fuzz/corpus/<target>.
#   scripts/fuzz.sh SECONDS [TARGET...]     targets: reader catalogue parameters writer mdc_list command_line comet_line minor_planet_line
# MET_FUZZ_JOBS=2 runs two targets at a time. New inputs go to build-fuzz/corpus/<target>,
# crashing inputs to build-fuzz/findings/ (add them to fuzz/corpus/<target> once fixed), and
# each run's log to build-fuzz/logs/<target>.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(reader catalogue parameters writer mdc_list command_line comet_line minor_planet_line)
jobs=${MET_FUZZ_JOBS:-1}

MET_WITH_FUZZ=1 bash "$root/scripts/setup.sh"
build="$root/build-fuzz"
cmake -S "$root/fuzz" --preset fuzz >/dev/null  # (the preset builds into $build)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/findings" "$build/logs"

fuzz_one() {
  local t=$1
  mkdir -p "$build/corpus/$t"
  local dict="$root/fuzz/$t.dict"  # a target's own tokens, else those of the free-format records
  [ -f "$dict" ] || dict="$root/fuzz/free_format.dict"
  "$build/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -dict="$dict" \
    -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1
}

failed=0
running=0
declare -A pid_of
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  pid_of[$t]=$!
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
for t in "${targets[@]}"; do
  if wait "${pid_of[$t]}"; then status=ok; else status=FINDING; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$t.log" | tail -1 | awk '{print $2}')
  echo "fuzz_$t: ${runs:-?} executions in ${seconds}s: $status (log: $build/logs/$t.log)"
done
exit "$failed"
