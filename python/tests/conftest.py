"""Shared fixtures: the package from the build tree, and the programs' CSV files of the published list.

The build tree is SHOWERKIT_BUILD (default: build/ of this repository); it holds the
package (build/python) and the three programs. The tests import the package from there,
never an installed copy.
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("SHOWERKIT_BUILD", ROOT / "build")).resolve()
sys.path.insert(0, str(BUILD / "python"))

import showerkit  # noqa: E402

if not Path(showerkit.__file__).resolve().is_relative_to(BUILD / "python"):
    raise RuntimeError(f"showerkit was imported from {showerkit.__file__}, not from the build tree {BUILD}")

# The tolerances of the parameter files the golden runs keep: each its own value.
GOLDEN = ROOT / "tests" / "golden" / "mdc"


# The columns of the programs' CSV files that hold texts: the shower's identity in the
# published list, the letter of the chosen method, and in the files of parents the body's
# designation and the message of a consistency check.
TEXT_COLUMNS = ("code", "name", "status", "parent", "method", "body", "message")
IDENTITY = ["code", "name", "status", "parent"]


def read_program_csv(path: Path) -> pd.DataFrame:
    """A CSV file of the programs, each number read back to the very double written, and each
    text as the text written (status "1" stays "1"; an empty field is None, as in the package's
    frames)."""
    header = pd.read_csv(path, nrows=0).columns
    texts = [c for c in TEXT_COLUMNS if c in header]
    na = {c: [""] if c in texts else ["", "nan"] for c in header}
    frame = pd.read_csv(path, float_precision="round_trip", keep_default_na=False, na_values=na,
                        dtype={c: str for c in texts})
    for c in texts:
        frame[c] = frame[c].astype(object).where(frame[c].notna(), None)
    return frame


def program_has_option(program: Path, option: str) -> bool:
    """Whether a program's --help names an option."""
    shown = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return any(word.startswith(option) for line in shown.splitlines() for word in line.split()[:2])


@pytest.fixture(scope="session")
def published_run(tmp_path_factory) -> dict:
    """The published list imported by mdc-import and both programs run on it with --csv, and
    with --list when they have it (the showers' identity joined from the list: "identity")."""
    work = tmp_path_factory.mktemp("mdc")
    shutil.copy(ROOT / "examples" / "mdc" / "streamfulldata.csv", work)
    for name in ("inparams.rad", "inparams.ele"):
        shutil.copy(GOLDEN / name, work)
    run = {"cwd": work, "check": True, "stdout": subprocess.DEVNULL}
    subprocess.run([BUILD / "mdc-import", "streamfulldata.csv", "-o", "showers.cat"], **run, stderr=subprocess.DEVNULL)
    identity = all(program_has_option(BUILD / p, "--list") for p in ("radiants", "elements"))
    joined = ["--list", "streamfulldata.csv"] if identity else []
    subprocess.run([BUILD / "radiants", "--csv", "radiants.csv", *joined], **run)
    subprocess.run([BUILD / "elements", "--csv", "elements.csv", *joined], **run)
    return {
        "dir": work,
        "list": work / "streamfulldata.csv",
        "identity": identity,
        "catalogue": work / "showers.cat",
        "radiants_parameters": work / "inparams.rad",
        "elements_parameters": work / "inparams.ele",
        "radiants": read_program_csv(work / "radiants.csv"),
        "elements": read_program_csv(work / "elements.csv"),
    }


def assert_same_bits(actual, expected, what: str = "") -> None:
    """Two arrays of doubles equal to the last bit (NaN where the other has NaN, -0 apart from 0)."""
    a = np.asarray(actual, dtype=np.float64)
    b = np.asarray(expected, dtype=np.float64)
    assert a.shape == b.shape, what
    assert np.array_equal(a, b, equal_nan=True), what
    both = ~np.isnan(a)
    assert np.array_equal(a[both].view(np.uint64), b[both].view(np.uint64)), f"{what}: signs of zeros differ"


def assert_column_equal(actual: pd.Series, expected: pd.Series) -> None:
    """A column of a frame against the same column read from a program's CSV file."""
    name = expected.name
    if name in TEXT_COLUMNS:
        assert actual.tolist() == expected.tolist(), name
    elif pd.api.types.is_float_dtype(expected.dtype) or pd.api.types.is_float_dtype(actual.dtype):
        assert_same_bits(actual.to_numpy(dtype=np.float64, na_value=np.nan), expected.to_numpy(np.float64), name)
    elif pd.api.types.is_bool_dtype(actual.dtype):
        assert actual.to_numpy(bool).tolist() == (expected.to_numpy() == 1).tolist(), name
    else:
        assert actual.tolist() == expected.tolist(), name
