#!/usr/bin/env bash
# Sets up what is missing, builds the programs and runs them: both programs on examples/,
# then the published list imported in examples/mdc/ and both programs on all of it, the
# showers named by the list itself (--list), then parents on the orbit files of
# examples/parents/ against the list. Every run also writes its CSV file and HTML report
# beside its other outputs. Last, the Python package's worked example on the published list
# writes its sky map.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
MET_WITH_PYTHON=1 bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMET_TESTS=OFF -DMET_PYTHON=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target radiants elements mdc-import parents showerkit
cd "$root/examples"
echo "== elements --csv elements.csv --report elements.html (reads inparams.ele)"
"$root/build/elements" --csv elements.csv --report elements.html
echo "== radiants --csv radiants.csv --report radiants.html (reads inparams.rad)"
"$root/build/radiants" --csv radiants.csv --report radiants.html
echo "== outputs in examples/:"
ls -l *.tab *.dev debug.d *.csv *.html 2>/dev/null || true

cd "$root/examples/mdc"
echo "== mdc-import streamfulldata.csv -o mdc.cat (the published list of all meteor showers)"
"$root/build/mdc-import" streamfulldata.csv -o mdc.cat --skipped skipped.txt
echo "== elements on mdc.cat, the showers named by the list (--list)"
"$root/build/elements" --list streamfulldata.csv --csv elements.csv --report elements.html
echo "== radiants on mdc.cat, the showers named by the list (one progress line per shower; the last three shown)"
"$root/build/radiants" --list streamfulldata.csv --csv radiants.csv --report radiants.html | tail -n 3
echo "== outputs in examples/mdc/:"
ls -l mdc.cat skipped.txt *.tab *.dev debug.d *.csv *.html 2>/dev/null || true

cd "$root/examples/parents"
echo "== parents on the comets, the near-Earth asteroids and the plain list, against the published list"
"$root/build/parents" CometEls.txt NEA.txt parents.txt --list ../mdc/streamfulldata.csv \
  --csv bodies.csv --matches matches.csv --report parents.html > parents.tab
echo "(the table on standard output is in parents.tab: its first lines)"
head -n 6 parents.tab
echo "== outputs in examples/parents/:"
ls -l parents.tab bodies.csv matches.csv parents.html

cd "$root/examples/mdc"
echo "== the Python package: predict the published list, map it, list the ten largest separations"
PYTHONPATH="$root/build/python" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 "$root/examples/showerkit_example.py" streamfulldata.csv showerkit-sky-map.png

echo "== reports: open these in a browser (each is one self-contained file)"
for f in "$root/examples/radiants.html" "$root/examples/elements.html" \
         "$root/examples/mdc/radiants.html" "$root/examples/mdc/elements.html" \
         "$root/examples/parents/parents.html"; do
  echo "file://$f"
done
echo "== the Python example's figure: $root/examples/mdc/showerkit-sky-map.png"
