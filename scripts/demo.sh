#!/usr/bin/env bash
# Sets up what is missing, builds both programs and runs them on examples/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target radiants elements
cd "$root/examples"
echo "== elements (reads inparams.ele)"
"$root/build/elements"
echo "== radiants (reads inparams.rad)"
"$root/build/radiants"
echo "== outputs in examples/:"
ls -l *.tab *.dev debug.d 2>/dev/null || true
