"""Benchmark of showerkit.predict against the radiants program on the same orbits.

Usage: /usr/bin/python3 bench/python_predict.py BUILD_DIR PARAMETER_FILE CATALOGUE [CATALOGUE ...]

PARAMETER_FILE: an inparams.rad naming showers.cat, with the log off (bench/run_python.sh
writes it with bench/parameters.sh). For each catalogue (a file both read), on one core
(CPU 0) and on two (CPUs 0 and 1), the CPUs the first of the process's affinity mask and the
next:

* the radiants program run on it in a scratch directory under taskset (its table and
  deviation list to files, standard output to /dev/null), on every CPU it is given;
* showerkit.predict of the same orbits with the catalogue LS (the same computation per
  shower), the calling thread pinned to the same CPUs and threads=0, so that it starts as
  many workers as the program.

Each case is timed REPEATS times (default 5), all cases in turn, and the medians are printed:
wall-clock and CPU seconds per orbit, the ratio predict / program, and each one's speed-up
from one core to two. The program's time is that of the whole process (start, reading,
writing its two files); predict's that of the call (conversion of the arguments, the rows
turned into columns and the DataFrame included), the catalogue read beforehand. CPU time is
user and system time of all threads. The predicted values are checked against the program's
CSV file of a further run, bit for bit.

Environment: REPEATS; RADIANTS, the radiants program to time (default BUILD_DIR/radiants), to
compare predict with another build of the program.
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
    repeats = int(os.environ.get("REPEATS", "5"))
    radiants = Path(os.environ.get("RADIANTS", build / "radiants")).resolve()
    sys.path.insert(0, str(build / "python"))
    import showerkit

    mask = os.sched_getaffinity(0)
    ordered = sorted(mask)
    if len(ordered) < 2:
        sys.exit("two CPUs are needed in the affinity mask")
    cases = {"1 core": {ordered[0]}, "2 cores": {ordered[0], ordered[1]}}
    print(f"# {radiants}; CPUs {', '.join(str(c) for c in sorted(cases['2 cores']))} of {len(mask)} usable; "
          f"medians of {repeats} runs of each case, made in turn; load average {os.getloadavg()[0]:.2f}")
    print(f"{'catalogue':<24}{'orbits':>7}{'case':>9}{'program wall':>14}{'predict wall':>14}{'ratio':>7}"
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

            def program(cpus: set[int], *extra: str) -> tuple[float, float]:
                cmd = ["taskset", "-c", ",".join(str(c) for c in sorted(cpus)), str(radiants), *extra]
                cpu = children_cpu()
                start = time.perf_counter()
                subprocess.run(cmd, cwd=work, check=True, stdout=subprocess.DEVNULL)
                return time.perf_counter() - start, children_cpu() - cpu

            def predict(cpus: set[int]) -> tuple[tuple[float, float], pd.DataFrame]:
                os.sched_setaffinity(0, cpus)
                try:
                    cpu = time.process_time()
                    start = time.perf_counter()
                    frame = showerkit.predict(*orbit, ls=cat.ls, threads=0)
                    return (time.perf_counter() - start, time.process_time() - cpu), frame
                finally:
                    os.sched_setaffinity(0, mask)

            times = {(who, case): [] for who in ("program", "predict") for case in cases}
            for _ in range(repeats):
                for case, cpus in cases.items():
                    times[("program", case)].append(program(cpus))
                    times[("predict", case)].append(predict(cpus)[0])
            wall = {k: statistics.median(t[0] for t in v) / n for k, v in times.items()}
            cpu = {k: statistics.median(t[1] for t in v) / n for k, v in times.items()}
            for case in cases:
                pw, qw = wall[("program", case)], wall[("predict", case)]
                pc, qc = cpu[("program", case)], cpu[("predict", case)]
                print(f"{cat_path.name:<24}{n:>7}{case:>9}{pw:>14.3e}{qw:>14.3e}{qw / pw:>7.3f}"
                      f"{pc:>13.3e}{qc:>13.3e}{qc / pc:>7.3f}")
            print(f"{'':<24}{'':>7}{'speed-up':>9}{wall[('program', '1 core')] / wall[('program', '2 cores')]:>14.2f}"
                  f"{wall[('predict', '1 core')] / wall[('predict', '2 cores')]:>14.2f}")

            # The benchmark's predictions are the program's, bit for bit.
            program(cases["2 cores"], "--csv", "radiants.csv")
            csv = pd.read_csv(work / "radiants.csv", float_precision="round_trip")
            frame = predict(cases["2 cores"])[1]
            for name in ("ls_pred", "ra_pred", "dec_pred", "vg_pred", "d_pred", "moid1", "moid2", "P2_d"):
                a, b = frame[name].to_numpy(np.float64), csv[name].to_numpy(np.float64)
                if not np.array_equal(a, b, equal_nan=True):
                    sys.exit(f"{cat_path.name}: predict's {name} differs from the program's")


if __name__ == "__main__":
    main()
