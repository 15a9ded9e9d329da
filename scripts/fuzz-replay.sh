#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs every input of the checked-in
# corpus fuzz/corpus/<target> once under AddressSanitizer and UndefinedBehaviorSanitizer,
# without fuzzing anew. Fails when any input crashes or breaks a check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
MET_WITH_FUZZ=1 bash "$root/scripts/setup.sh"
build="$root/build-fuzz"
cmake -S "$root/fuzz" --preset fuzz >/dev/null  # (the preset builds into $build)
cmake --build "$build" -j"$(nproc)"
for t in reader catalogue parameters writer mdc_list command_line comet_line minor_planet_line; do
  count=$(find "$root/fuzz/corpus/$t" -type f | wc -l)
  if ! "$build/fuzz_$t" -runs=0 -artifact_prefix="$build/replay-$t-" "$root/fuzz/corpus/$t" >"$build/replay-$t.log" 2>&1; then
    cat "$build/replay-$t.log" >&2
    echo "fuzz_$t: corpus replay FAILED" >&2
    exit 1
  fi
  echo "fuzz_$t: $count corpus inputs replayed"
done
