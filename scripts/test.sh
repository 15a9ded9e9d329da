#!/usr/bin/env bash
# Builds and runs the whole test suite: the Release build with the Python package, the package's
# pytest tests on Debian's /usr/bin/python3 and the browser test of the HTML reports, then the
# same C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the tests that run
# code on several threads under ThreadSanitizer, then a replay of the fuzzing corpus. The
# benchmarks are built with the Release build so that they keep compiling; they are not run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
MET_WITH_PYTHON=1 bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=ON -DMET_BENCH=ON -DMET_PYTHON=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")
# The Python package from the build tree (python/tests/conftest.py imports it from there).
SHOWERKIT_BUILD="$root/build" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -m pytest -p no:cacheprovider -q "$root/python/tests"
bash "$root/scripts/browser-test.sh" "$root/build"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=ON -DMET_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
(cd "$root/build-sanitize" && ctest --output-on-failure -j"$jobs")

# ThreadSanitizer: the runs of the shower pipeline on several threads (in process and as the
# program) and the Earth-state store filled from several threads at once. A test that starts
# threads belongs in this list.
tsan_tests=(test_fine_store test_radiants_e2e test_extra_outputs_e2e test_bad_input_e2e test_golden_e2e)
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=ON -DMET_TSAN=ON >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target radiants elements "${tsan_tests[@]}"
for t in "${tsan_tests[@]}"; do
  (cd "$root/build-tsan/tests" && TSAN_OPTIONS="halt_on_error=1" "./$t")
done

MET_WITH_FUZZ=1 bash "$root/scripts/fuzz-replay.sh"
