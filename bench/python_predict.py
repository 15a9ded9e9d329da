"""Benchmark of showerkit.predict against the radiants program on the same orbits.

Usage: /usr/bin/python3 bench/python_predict.py BUILD_DIR CATALOGUE [CATALOGUE ...]

For each catalogue (a file both read): the radiants program run on it in a scratch directory
(log off, its outputs to files, standard output to /dev/null) on one core (taskset -c 0) and
on every usable CPU, and showerkit.predict of the same orbits with the catalogue LS (the same
computation per shower) with threads=1 on one core and threads=0 on every CPU. Each case is
timed REPEATS times (default 3), in turn, and the medians are printed: seconds per shower,
the ratio predict / program, and each one's speed-up from one core to all. The program's
time is that of the whole process (start, reading, writing); predict's that of the call
(conversion of the arguments and the DataFrame included), the catalogue read beforehand.
The predicted values are checked against the program's CSV file, bit for bit.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np
import pandas as pd

PARAMETERS = """Catalogue of the benchmark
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
0
"""


def main() -> None:
    build = Path(sys.argv[1]).resolve()
    catalogues = [Path(p).resolve() for p in sys.argv[2:]]
    repeats = int(os.environ.get("REPEATS", "3"))
    sys.path.insert(0, str(build / "python"))
    import showerkit

    cpus = showerkit.usable_cpus()
    first_cpu = min(os.sched_getaffinity(0))
    print(f"# {cpus} usable CPUs; medians of {repeats} runs of each case, made in turn")
    print(f"{'catalogue':<28}{'orbits':>8}{'case':>10}{'program s/shower':>18}{'predict s/orbit':>17}"
          f"{'predict/program':>17}")
    for cat_path in catalogues:
        with tempfile.TemporaryDirectory() as scratch:
            work = Path(scratch)
            shutil.copy(cat_path, work / "showers.cat")
            (work / "inparams.rad").write_text(PARAMETERS)
            cat = showerkit.read_catalogue(work / "showers.cat")
            n = len(cat)
            orbit = [cat[c] for c in ("q", "e", "peri", "node", "incl")]

            def program(one_core: bool) -> float:
                cmd = [str(build / "radiants"), "--csv", "radiants.csv"]
                if one_core:
                    cmd = ["taskset", "-c", str(first_cpu)] + cmd
                start = time.perf_counter()
                subprocess.run(cmd, cwd=work, check=True, stdout=subprocess.DEVNULL)
                return time.perf_counter() - start

            def predict(one_core: bool) -> float:
                mask = os.sched_getaffinity(0)
                if one_core:
                    os.sched_setaffinity(0, {first_cpu})
                try:
                    start = time.perf_counter()
                    showerkit.predict(*orbit, ls=cat.ls, threads=1 if one_core else 0)
                    return time.perf_counter() - start
                finally:
                    os.sched_setaffinity(0, mask)

            times = {("program", c): [] for c in (True, False)} | {("predict", c): [] for c in (True, False)}
            for _ in range(repeats):
                for one_core in (True, False):
                    times[("program", one_core)].append(program(one_core))
                    times[("predict", one_core)].append(predict(one_core))
            med = {k: statistics.median(v) for k, v in times.items()}
            for one_core, case in ((True, "one core"), (False, "all CPUs")):
                p, q = med[("program", one_core)] / n, med[("predict", one_core)] / n
                print(f"{cat_path.name:<28}{n:>8}{case:>10}{p:>18.3e}{q:>17.3e}{q / p:>17.3f}")
            print(f"{'':<28}{'':>8}{'speed-up':>10}{med[('program', True)] / med[('program', False)]:>18.2f}"
                  f"{med[('predict', True)] / med[('predict', False)]:>17.2f}")

            # The benchmark's predictions are the program's, bit for bit.
            csv = pd.read_csv(work / "radiants.csv", float_precision="round_trip")
            frame = showerkit.predict(*orbit, ls=cat.ls)
            for name in ("ls_pred", "ra_pred", "dec_pred", "vg_pred", "d_pred", "moid1", "moid2", "P2_d"):
                a, b = frame[name].to_numpy(np.float64), csv[name].to_numpy(np.float64)
                if not np.array_equal(a, b, equal_nan=True):
                    sys.exit(f"{cat_path.name}: predict's {name} differs from the program's")


if __name__ == "__main__":
    main()
