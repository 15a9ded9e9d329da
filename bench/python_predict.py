"""Benchmark of showerkit.predict against the radiants program on the same orbits.

Usage: /usr/bin/python3 bench/python_predict.py BUILD_DIR PARAMETER_FILE CATALOGUE [CATALOGUE ...]

PARAMETER_FILE: an inparams.rad naming showers.cat, with the log off (bench/run_python.sh
writes it with bench/parameters.sh). For each catalogue (a file both read): the radiants
program run on it in a scratch directory (its outputs to files, standard output to /dev/null) on one core (taskset -c 0) and
on every usable CPU, and showerkit.predict of the same orbits with the catalogue LS (the same
computation per shower) with threads=1 on one core and threads=0 on every CPU. Each case is
timed REPEATS times (default 3), in turn, and the medians are printed: wall-clock and CPU
seconds per shower, the ratios predict / program, and each one's speed-up from one core to
all. The program's time is that of the whole process (start, reading, writing); predict's
that of the call (conversion of the arguments and the DataFrame included), the catalogue read
beforehand. The CPU time (user and system, all threads) is the cost per orbit that other work
on a shared machine disturbs least; the wall-clock time gives the scaling.
The predicted values are checked against the program's CSV file, bit for bit.
"""

import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np
import pandas as pd



def main() -> None:
    build = Path(sys.argv[1]).resolve()
    parameters = Path(sys.argv[2]).resolve()
    catalogues = [Path(p).resolve() for p in sys.argv[3:]]
    repeats = int(os.environ.get("REPEATS", "3"))
    sys.path.insert(0, str(build / "python"))
    import showerkit

    cpus = showerkit.usable_cpus()
    first_cpu = min(os.sched_getaffinity(0))
    print(f"# {cpus} usable CPUs; medians of {repeats} runs of each case, made in turn")
    print(f"{'catalogue':<24}{'orbits':>7}{'case':>10}{'program wall':>14}{'predict wall':>14}{'ratio':>7}"
          f"{'program CPU':>13}{'predict CPU':>13}{'ratio':>7}   (s per orbit)")
    for cat_path in catalogues:
        with tempfile.TemporaryDirectory() as scratch:
            work = Path(scratch)
            shutil.copy(cat_path, work / "showers.cat")
            shutil.copy(parameters, work / "inparams.rad")
            cat = showerkit.read_catalogue(work / "showers.cat")
            n = len(cat)
            orbit = [cat[c] for c in ("q", "e", "peri", "node", "incl")]

            def children_cpu() -> float:
                r = resource.getrusage(resource.RUSAGE_CHILDREN)
                return r.ru_utime + r.ru_stime

            def program(one_core: bool) -> tuple[float, float]:
                cmd = [str(build / "radiants"), "--csv", "radiants.csv"]
                if one_core:
                    cmd = ["taskset", "-c", str(first_cpu)] + cmd
                cpu = children_cpu()
                start = time.perf_counter()
                subprocess.run(cmd, cwd=work, check=True, stdout=subprocess.DEVNULL)
                return time.perf_counter() - start, children_cpu() - cpu

            def predict(one_core: bool) -> tuple[float, float]:
                mask = os.sched_getaffinity(0)
                if one_core:
                    os.sched_setaffinity(0, {first_cpu})
                try:
                    cpu = time.process_time()
                    start = time.perf_counter()
                    showerkit.predict(*orbit, ls=cat.ls, threads=1 if one_core else 0)
                    return time.perf_counter() - start, time.process_time() - cpu
                finally:
                    os.sched_setaffinity(0, mask)

            times = {("program", c): [] for c in (True, False)} | {("predict", c): [] for c in (True, False)}
            for _ in range(repeats):
                for one_core in (True, False):
                    times[("program", one_core)].append(program(one_core))
                    times[("predict", one_core)].append(predict(one_core))
            wall = {k: statistics.median(t[0] for t in v) / n for k, v in times.items()}
            cpu = {k: statistics.median(t[1] for t in v) / n for k, v in times.items()}
            for one_core, case in ((True, "one core"), (False, "all CPUs")):
                pw, qw = wall[("program", one_core)], wall[("predict", one_core)]
                pc, qc = cpu[("program", one_core)], cpu[("predict", one_core)]
                print(f"{cat_path.name:<24}{n:>7}{case:>10}{pw:>14.3e}{qw:>14.3e}{qw / pw:>7.3f}"
                      f"{pc:>13.3e}{qc:>13.3e}{qc / pc:>7.3f}")
            print(f"{'':<24}{'':>7}{'speed-up':>10}{wall[('program', True)] / wall[('program', False)]:>14.2f}"
                  f"{wall[('predict', True)] / wall[('predict', False)]:>14.2f}")

            # The benchmark's predictions are the program's, bit for bit.
            csv = pd.read_csv(work / "radiants.csv", float_precision="round_trip")
            frame = showerkit.predict(*orbit, ls=cat.ls)
            for name in ("ls_pred", "ra_pred", "dec_pred", "vg_pred", "d_pred", "moid1", "moid2", "P2_d"):
                a, b = frame[name].to_numpy(np.float64), csv[name].to_numpy(np.float64)
                if not np.array_equal(a, b, equal_nan=True):
                    sys.exit(f"{cat_path.name}: predict's {name} differs from the program's")


if __name__ == "__main__":
    main()
