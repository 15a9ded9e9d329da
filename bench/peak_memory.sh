#!/usr/bin/env bash
# Peak memory of mdc-import on a list of faulty lines as large as an input may be.
#
# Usage: bench/peak_memory.sh [MDC_IMPORT]
#   Writes a list of 64 MiB (the most an input file may hold): one solution, then faulty
#   lines over and over (a line of one field, a line of 26 fields none of which reads, a
#   solution with a value that is not a number, a line of 27 fields), and runs mdc-import on
#   it (MDC_IMPORT, default: the one built into BUILD_DIR) with the catalogue and the list of
#   solutions left out written to files, under GNU time. It prints the size of the list, the
#   maximum resident set size of the run and the bound it must keep, the list's size plus
#   32 MiB, and fails when the run exceeds it, does not end with status 2 (faulty lines) or
#   leaves a line out of the list of solutions left out.
#
# Environment: BUILD_DIR (default <repo>/build-bench), KEEP=1 keeps the scratch directory.
# Tools: cmake, bash, coreutils, GNU time (/usr/bin/time).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
command -v /usr/bin/time >/dev/null || { echo "peak_memory.sh: /usr/bin/time is missing" >&2; exit 2; }

mdc_import=${1:-}
if [ -z "$mdc_import" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target mdc-import -j"$(nproc)" >/dev/null
  mdc_import=$build/mdc-import
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/met_peak.XXXXXX")
cleanup() { if [ "${KEEP:-0}" = 1 ]; then echo "scratch directory kept: $scratch"; else rm -rf "$scratch"; fi; }
trap cleanup EXIT

limit_bytes=$((64 << 20))
good='1|1|0|CAP|alpha Capricornids | annual |1|128.9|306.6|-8.2|0.54|0.26|22.2|2.618|0.602|0.77|266.67|128.9|7.68|36|0|0|169P| | |ref'
unreadable=$(printf 'x|%.0s' $(seq 25))x
bad_number='7|1|2|CAP|alpha Capricornids | annual |1|123.8|303.4|-10.6|0.75|0.28|22.2|2.54|0.5.94|0.7|267.6|123.8|7.2| |0|0|169P| |P |ref'
block=$(printf '%s\n' x "$unreadable" "$bad_number" "$good|extra")
{ printf '%s\n' "$good"; yes "$block"; } | head -c "$limit_bytes" >"$scratch/list.csv" || true
list_bytes=$(stat -c %s "$scratch/list.csv")
list_lines=$(wc -l <"$scratch/list.csv")  # line feeds: the last line, cut at the limit, has none

start=$(date +%s.%N)
set +e
/usr/bin/time -f %M -o "$scratch/rss" "$mdc_import" "$scratch/list.csv" -o "$scratch/out.cat" \
  --skipped "$scratch/skipped.txt" 2>"$scratch/stderr"
status=$?
set -e
end=$(date +%s.%N)
rss_kib=$(tail -1 "$scratch/rss")
skipped_lines=$(wc -l <"$scratch/skipped.txt")
bound_kib=$(((list_bytes >> 10) + (32 << 10)))

awk -v b="$list_bytes" -v r="$rss_kib" -v k="$bound_kib" -v s="$start" -v e="$end" 'BEGIN {
  printf "list: %.1f MiB, every line faulty but the first\n", b / 1048576
  printf "peak resident set size: %.1f MiB (bound: the list + 32 MiB = %.1f MiB)\n", r / 1024, k / 1024
  printf "wall time: %.2f s\n", e - s
}'
tail -2 "$scratch/stderr"
fail=0
[ "$status" = 2 ] || { echo "FAILED: exit status $status, expected 2" >&2; fail=1; }
[ "$rss_kib" -le "$bound_kib" ] || { echo "FAILED: peak memory above the bound" >&2; fail=1; }
[ "$skipped_lines" -ge "$list_lines" ] || { echo "FAILED: $skipped_lines lines left out, $list_lines expected" >&2; fail=1; }
exit "$fail"
