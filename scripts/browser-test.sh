#!/usr/bin/env bash
# Opens the HTML reports of the programs in headless Chromium, as a user would: imports
# the published shower list (the copy in examples/mdc), runs radiants and elements on it
# with --csv and --report and the list itself naming the showers (--list), runs parents on
# examples/parents/parents.txt and CometEls.txt against the list with --report, then runs
# the browser test (tests/browser/report.test.mjs) on the three reports. The screenshots of
# the maps and plots (at 1600, 1280 and 760 px, zoomed, in dark mode) and the printed PDFs
# of the reports are left in BUILD/browser-test/shots for a person to look at.
#
# Usage: scripts/browser-test.sh [BUILD]   (BUILD: a built tree, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
MET_WITH_BROWSER=1 bash "$root/scripts/setup.sh"

# The driver needs Node.js 20 or later (Debian 12's own is 18: take a newer one from elsewhere).
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "browser-test: Node.js $(node --version) is too old; playwright-core needs 20 or later" >&2
  exit 2
fi
# The driver, at the version the lock file names; installed only when another one (or none) is there.
browser_dir="$root/tests/browser"
want=$(node -p "require('$browser_dir/package-lock.json').packages['node_modules/playwright-core'].version")
have=$(node -p "require('$browser_dir/node_modules/playwright-core/package.json').version" 2>/dev/null || true)
if [ "$want" != "$have" ]; then
  (cd "$browser_dir" && npm ci --no-audit --no-fund --silent)
fi

work="$build/browser-test"
rm -rf "$work"
mkdir -p "$work/shots"
cp "$root/examples/mdc/inparams.rad" "$root/examples/mdc/inparams.ele" "$root/examples/mdc/streamfulldata.csv" "$work/"
"$build/mdc-import" "$work/streamfulldata.csv" -o "$work/mdc.cat" 2> "$work/mdc-import.err"
# The showers named by the list itself (--list).
(cd "$work" && "$build/radiants" --list streamfulldata.csv --csv radiants.csv --report radiants.html > radiants.out)
(cd "$work" && "$build/elements" --list streamfulldata.csv --csv elements.csv --report elements.html > elements.out)

(cd "$root/examples/parents" && "$build/parents" parents.txt CometEls.txt --list ../mdc/streamfulldata.csv \
  --report "$work/parents.html" > "$work/parents.out" 2> "$work/parents.err")

RADIANTS_REPORT="$work/radiants.html" ELEMENTS_REPORT="$work/elements.html" PARENTS_REPORT="$work/parents.html" SHOT_DIR="$work/shots" \
  node --test "$browser_dir/report.test.mjs"
echo "Screenshots: $work/shots"
