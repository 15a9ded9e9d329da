#!/usr/bin/env bash
# Builds and runs the whole test suite: the Release build with the Python package, the package's
# pytest tests on Debian's /usr/bin/python3 and the browser test of the HTML reports, then the
# same C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the tests that run
# code on several threads under ThreadSanitizer, then the tests that rest on the closest-pair
# search with its scalar code, then a replay of the fuzzing corpus. The benchmarks are built
# with the Release build so that they keep compiling; they are not run. Each build is a preset
# of CMakePresets.json; the ThreadSanitizer and scalar builds build and run the tests labelled
# threads and pairs in tests/CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"  # (build and test presets are read from the current directory)
jobs=$(nproc)
MET_WITH_PYTHON=1 bash "$root/scripts/setup.sh"

for preset in release sanitize tsan scalar; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
  if [ "$preset" = release ]; then
    # The Python package from the build tree (python/tests/conftest.py imports it from there).
    SHOWERKIT_BUILD="$root/build" PYTHONDONTWRITEBYTECODE=1 \
      /usr/bin/python3 -m pytest -p no:cacheprovider -q "$root/python/tests"
    bash "$root/scripts/browser-test.sh" "$root/build"
  fi
done

MET_WITH_FUZZ=1 bash "$root/scripts/fuzz-replay.sh"
