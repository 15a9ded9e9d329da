"""Every function on the published list against the programs' CSV files, bit for bit.

The fixture runs mdc-import, radiants --csv and elements --csv of the build tree on the
repository's copy of the published list of all meteor showers (1,325 complete solutions);
each function must give the very doubles the programs wrote (np.array_equal, and the same
bits, not a tolerance).
"""

import numpy as np
import pandas as pd
import pytest

import showerkit
from conftest import IDENTITY, assert_column_equal, assert_same_bits

ORBIT = ["q", "e", "peri", "node", "incl"]


def assert_frame_matches_csv(frame: pd.DataFrame, csv: pd.DataFrame, identity: pd.DataFrame | None = None) -> None:
    """Every column of a check frame against the program's CSV file; with identity, the code,
    name, status and parent columns against that frame's instead (the program did not know
    them, or the frame's catalogue did not)."""
    assert list(frame.columns) == list(csv.columns) + [showerkit.MESSAGE_COLUMN]
    assert len(frame) == len(csv)
    assert (frame[showerkit.MESSAGE_COLUMN] == "").all()
    for name in csv.columns:
        if identity is not None and name in IDENTITY:
            assert frame[name].tolist() == identity[name].tolist(), name
        else:
            assert_column_equal(frame[name], csv[name])


def no_identity(n: int) -> pd.DataFrame:
    return pd.DataFrame({name: [None] * n for name in IDENTITY})


@pytest.fixture(scope="module")
def catalogue(published_run) -> pd.DataFrame:
    return showerkit.read_catalogue(published_run["catalogue"])


def test_read_catalogue_gives_the_record_the_csv_files_begin_with(published_run, catalogue):
    assert len(catalogue) == 1325
    record = published_run["radiants"].columns[: len(catalogue.columns)]
    assert list(catalogue.columns) == list(record)
    for name in record:
        if name in IDENTITY:  # a catalogue file names no shower
            assert catalogue[name].isna().all()
        else:
            assert_column_equal(catalogue[name], published_run["radiants"][name])
    assert catalogue.iau.dtype == np.int64 and catalogue.q.dtype == np.float64


def test_the_programs_csv_files_hold_the_identity_exactly_when_they_read_the_list(published_run):
    for program in ("radiants", "elements"):
        identity = published_run[program][IDENTITY]
        if published_run["identity"]:
            assert identity.code.notna().sum() > 1000 and identity.status.isin(["1", "-2", "0"]).any()
        else:
            assert identity.isna().all().all()


@pytest.mark.parametrize("program", ["radiants", "elements"])
@pytest.mark.parametrize("source", ["path", "frame"])
def test_check_of_the_catalogue_is_the_programs_csv(published_run, catalogue, program, source):
    given = published_run["catalogue"] if source == "path" else catalogue
    check = showerkit.check_radiants if program == "radiants" else showerkit.check_elements
    frame = check(given, parameters=published_run[f"{program}_parameters"])
    # A catalogue file names no shower: the identity columns stay empty.
    assert_frame_matches_csv(frame, published_run[program], no_identity(len(frame)))


@pytest.mark.parametrize("program", ["radiants", "elements"])
def test_check_of_the_published_list_is_the_programs_csv(published_run, program):
    # read_mdc_list gives mdc-import's catalogue with each shower's code, name, status and
    # parent, which the check carries into its rows: those of the program run with --list,
    # or, while the programs cannot join the list, those of the list itself.
    showers = showerkit.read_mdc_list(published_run["list"])
    check = showerkit.check_radiants if program == "radiants" else showerkit.check_elements
    frame = check(showers, parameters=published_run[f"{program}_parameters"])
    assert_frame_matches_csv(frame, published_run[program], None if published_run["identity"] else showers)
    assert frame.code.notna().all() and frame.parent.notna().sum() == 262


def test_check_radiants_finds_the_catalogue_its_parameter_file_names(published_run):
    frame = showerkit.check_radiants(parameters=published_run["radiants_parameters"], threads=1)
    assert_frame_matches_csv(frame, published_run["radiants"], no_identity(len(frame)))


def test_tolerances_given_as_arguments_are_those_of_the_parameter_file(published_run, catalogue):
    # tests/golden/mdc/inparams.rad: LS 0.5, RA 1.5, DEC 1.0, Vg 2.0; inparams.ele: 0.05, 0.03, 5, 2, 1.
    r = showerkit.check_radiants(catalogue, tol_ls=0.5, tol_ra=1.5, tol_dec=1.0, tol_vg=2.0)
    assert_frame_matches_csv(r, published_run["radiants"], no_identity(len(r)))
    e = showerkit.check_elements(catalogue, tol_q=0.05, tol_e=0.03, tol_peri=5.0, tol_node=2.0, tol_incl=1.0)
    assert_frame_matches_csv(e, published_run["elements"], no_identity(len(e)))


def test_predict_with_the_catalogue_ls_is_the_radiants_csv(published_run, catalogue):
    csv = published_run["radiants"]
    frame = showerkit.predict(*(catalogue[c] for c in ORBIT), ls=catalogue.ls)
    record = set(catalogue.columns)
    comparisons = {"dls", "dra", "ddec", "dvg", "dra_reduced", "sep", "out_ls", "out_ra", "out_dec", "out_vg"}
    expected = [c for c in csv.columns if c not in record and c not in comparisons]
    assert list(frame.columns) == expected + [showerkit.STATUS_COLUMN]
    assert (frame.status == "").all()
    for name in expected:
        assert_column_equal(frame[name], csv[name])


def test_predict_without_ls_differs_from_the_catalogue_ls_only_in_the_q_and_b_methods(catalogue):
    # The dates of the node passages replace the catalogue LS in Q and B alone; W, A, H and P
    # and the closest approaches do not depend on it.
    first = catalogue.head(150)
    orbits = [first[c] for c in ORBIT]
    with_ls = showerkit.predict(*orbits, ls=first.ls)
    by_nodes = showerkit.predict(*orbits)
    same = ["moid1", "moid2"] + [f"{m}{s}_{q}" for m in "WAHP" for s in (1, 2) for q in ("ls", "ra", "dec", "vg", "d")]
    for name in same:
        assert_same_bits(by_nodes[name], with_ls[name], name)
    assert (by_nodes.status == "").all()
    # Q and B then take the Earth where it passes the node, so their LS is that of the node.
    q1 = by_nodes.Q1_ls.dropna()
    assert len(q1) > 100
    assert not np.array_equal(by_nodes.Q1_ls, with_ls.Q1_ls, equal_nan=True)


def test_orbit_from_radiant_is_the_elements_csv(published_run, catalogue):
    csv = published_run["elements"]
    frame = showerkit.orbit_from_radiant(catalogue.ls, catalogue.ra, catalogue.dec, catalogue.vg)
    for name in ORBIT:
        assert_same_bits(frame[name], csv[f"{name}_rec"], name)
    assert (frame.status == "").all()


def test_closest_approach_is_the_radiants_csv(published_run, catalogue):
    csv = published_run["radiants"]
    frame = showerkit.closest_approach(*(catalogue[c] for c in ORBIT))
    assert_same_bits(frame.moid1, csv.moid1, "moid1")
    assert_same_bits(frame.moid2, csv.moid2, "moid2")
    # The date and the anomaly exist exactly where the distance does.
    for k in (1, 2):
        assert np.array_equal(frame[f"moid{k}"].isna(), frame[f"jd{k}"].isna())
        assert np.array_equal(frame[f"moid{k}"].isna(), frame[f"anomaly{k}"].isna())
    # The dates lie in the year 2000, give or take the last refinement's step around its ends.
    assert frame.jd1.dropna().between(2451543.5, 2451911.5).all()


@pytest.mark.parametrize(
    "call",
    [
        lambda c, t: showerkit.predict(*(c[k] for k in ORBIT), ls=c.ls, threads=t),
        lambda c, t: showerkit.predict(*(c[k] for k in ORBIT), threads=t),
        lambda c, t: showerkit.check_radiants(c, threads=t),
        lambda c, t: showerkit.check_elements(c, threads=t),
        lambda c, t: showerkit.closest_approach(*(c[k] for k in ORBIT), threads=t),
    ],
    ids=["predict_ls", "predict_nodes", "check_radiants", "check_elements", "closest_approach"],
)
def test_one_thread_and_every_thread_give_the_same_frame(catalogue, call):
    one = call(catalogue, 1)
    every = call(catalogue, 0)
    more = call(catalogue.head(200), 7)  # more threads than CPUs
    pd.testing.assert_frame_equal(one, every, check_exact=True)
    pd.testing.assert_frame_equal(one.head(200), more, check_exact=True)
    for name in one.columns:
        if one[name].dtype == np.float64:
            assert_same_bits(one[name], every[name], name)
