"""Rows that cannot be computed, and arguments that are not what a function takes."""

import warnings

import numpy as np
import pandas as pd
import pytest

import showerkit

GEMINIDS = "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"
QUADRANTIDS = "10 1 283.2 230.2 49.2 41.2 0.98 0.685 172.5 283.2 72.0 0\n"
# q = 0: a consistency check of the methods fails (the radiants program stops at it).
DEGENERATE = "9 11 261.6 112.9 32.3 34.6 0 0.898 324.2 261.6 23.5 0\n"
# The meteoroid's orbit rebuilt from this radiant is near-parabolic at its perihelion: the
# cosine of the true anomaly comes out beyond 1 and the elements program stops there.
NEAR_PARABOLIC = "99 0 200 287.13256809586602 -22.504961383946284 12.335783944623955 1 1 0 20 0 0\n"


def write(tmp_path, text, name="showers.cat"):
    path = tmp_path / name
    path.write_text(text)
    return path


def test_a_failing_orbit_among_good_ones_has_nan_and_its_message(tmp_path):
    with pytest.warns(showerkit.CatalogueWarning, match="line 2: q = 0 au is not above 0"):
        cat = showerkit.read_catalogue(write(tmp_path, GEMINIDS + DEGENERATE + QUADRANTIDS))
    good = showerkit.read_catalogue(write(tmp_path, GEMINIDS + QUADRANTIDS, "good.cat"))

    checked = showerkit.check_radiants(cat, threads=2)
    assert checked.message[1].startswith("ERROR IN SUBROUTINE `")
    assert checked.message[[0, 2]].tolist() == ["", ""]
    # The failed row keeps its catalogue record; everything computed is missing.
    assert checked.loc[1, "iau"] == 9 and checked.loc[1, "q"] == 0.0
    computed = checked.columns[list(checked.columns).index("method"):-1]
    assert checked.loc[1, computed].isna().all()
    # The good rows are what they are without the failing one (the line aside).
    alone = showerkit.check_radiants(good)
    for name in alone.columns.drop("line"):
        a, b = checked[name].drop(index=1), alone[name]
        if b.dtype == object:
            assert a.tolist() == b.tolist(), name
        else:
            assert np.array_equal(a.to_numpy(np.float64), b.to_numpy(np.float64), equal_nan=True), name

    predicted = showerkit.predict(cat.q, cat.e, cat.peri, cat.node, cat.incl, ls=cat.ls)
    assert predicted.status[1] == checked.message[1]
    assert predicted.drop(columns="status").iloc[1].isna().all()
    assert predicted.method[[0, 2]].tolist() == checked.method[[0, 2]].tolist()


def test_a_failing_radiant_among_good_ones_in_check_elements(tmp_path):
    cat = showerkit.read_catalogue(write(tmp_path, GEMINIDS + NEAR_PARABOLIC + QUADRANTIDS))
    checked = showerkit.check_elements(cat)
    assert checked.message.tolist() == ["", "ERROR IN ELEMS; CF0", ""]
    assert checked.loc[1, ["q_rec", "dq", "out_q"]].isna().all()
    assert checked.out_q.dtype == "boolean"  # nullable, for the missing row
    orbits = showerkit.orbit_from_radiant(cat.ls, cat.ra, cat.dec, cat.vg)
    assert orbits.status.tolist() == checked.message.tolist()
    assert np.array_equal(orbits.q, checked.q_rec, equal_nan=True)


@pytest.mark.parametrize("field", ["q", "e", "peri", "node", "incl", "ls"])
def test_nan_in_gives_nan_out_with_a_status(field):
    orbit = {"q": [0.141, 0.98], "e": [0.898, 0.685], "peri": [324.2, 172.5], "node": [261.6, 283.2],
             "incl": [23.5, 72.0], "ls": [261.6, 283.2]}
    orbit[field] = [np.nan, orbit[field][1]]
    frame = showerkit.predict(orbit["q"], orbit["e"], orbit["peri"], orbit["node"], orbit["incl"], ls=orbit["ls"])
    assert frame.status.tolist() == [f"not a finite number: {field}", ""]
    assert frame.drop(columns="status").iloc[0].isna().all()
    second = showerkit.predict(*(orbit[k][1] for k in ("q", "e", "peri", "node", "incl")), ls=orbit["ls"][1])
    pd.testing.assert_frame_equal(frame.iloc[[1]].reset_index(drop=True), second, check_exact=True,
                                  check_dtype=False)


def test_nan_and_infinity_in_the_element_wise_functions():
    assert showerkit.earth_state([np.nan, 2451545.0]).status.tolist() == ["not a finite number: jd", ""]
    assert np.isnan(showerkit.julian(2000, 1, np.nan))
    dates = showerkit.calendar_date([np.inf, 2451545.0, 1e300])
    assert dates.status.tolist() == ["not a finite number: jd", "", "Julian date beyond a billion years"]
    assert dates.year.isna().tolist() == [True, False, True]
    assert showerkit.closest_approach(0.9, np.inf, 0, 0, 0).status[0] == "not a finite number: e"
    assert np.isnan(showerkit.dcrit([0.9, 0.5, 10, 20, np.nan], [0.9, 0.5, 10, 20, 5]))
    frame = showerkit.orbit_from_radiant([np.nan, 261.6], 112.9, 32.3, 34.6)
    assert frame.status.tolist() == ["not a finite number: ls", ""]


def test_a_catalogue_frame_with_nan_keeps_its_record(tmp_path):
    cat = showerkit.read_catalogue(write(tmp_path, GEMINIDS + QUADRANTIDS))
    cat.loc[0, "ra"] = np.nan
    checked = showerkit.check_radiants(cat)
    assert checked.message.tolist() == ["not a finite number: ra", ""]
    assert checked.loc[0, "iau"] == 4 and np.isnan(checked.loc[0, "ls_pred"])


def test_the_identity_columns_of_a_catalogue_frame_are_carried_through(tmp_path):
    # A frame read elsewhere: status as pandas reads "1" and an empty field (a float column
    # with NaN), a name missing, a parent given; a third row whose orbit stops the methods.
    with pytest.warns(showerkit.CatalogueWarning):
        cat = showerkit.read_catalogue(write(tmp_path, GEMINIDS + QUADRANTIDS + DEGENERATE))
    assert cat.code.isna().all() and cat.status.isna().all()
    plain = showerkit.check_radiants(cat)
    assert plain[["code", "name", "status", "parent"]].isna().all().all()
    cat["code"] = ["GEM", "QUA", None]
    cat["name"] = ["Geminids", None, "a,b \"c\""]
    cat["status"] = [1.0, np.nan, -2.0]
    cat["parent"] = ["(3200) Phaethon", "2003 EH1", None]
    expected = {"code": ["GEM", "QUA", None], "name": ["Geminids", None, "a,b \"c\""], "status": ["1", None, "-2"],
                "parent": ["(3200) Phaethon", "2003 EH1", None]}
    for frame in (showerkit.check_radiants(cat), showerkit.check_elements(cat)):
        assert frame.message.iloc[:2].tolist() == ["", ""]
        for name, values in expected.items():
            assert frame[name].tolist() == values, name
    # The identity changes no computed value; the row that fails keeps it with its record.
    checked = showerkit.check_radiants(cat)
    assert checked.message[2].startswith("ERROR IN SUBROUTINE")
    computed = [c for c in plain.columns if c not in ("code", "name", "status", "parent")]
    pd.testing.assert_frame_equal(checked[computed], plain[computed], check_exact=True)
    # Integers and a column of one identity alone are taken too.
    only_status = cat.drop(columns=["code", "name", "parent"]).assign(status=[1, 0, 4])
    frame = showerkit.check_elements(only_status)
    assert frame.status.tolist() == ["1", "0", "4"] and frame.code.isna().all()


def test_broadcasting_shapes_and_index():
    # One orbit against three solar longitudes; a 2-D input is flattened in C order.
    frame = showerkit.predict(0.141, 0.898, 324.2, 261.6, 23.5, ls=[250.0, 261.6, 270.0])
    assert len(frame) == 3 and frame.moid1.nunique() == 1
    jd = showerkit.julian([[2000], [2001]], [1, 7], 1.0)
    assert jd.shape == (2, 2)
    assert jd[1, 0] == 2451910.5
    assert len(showerkit.earth_state(np.full((2, 3), 2451545.0))) == 6
    # Series keep their index; an empty input gives an empty frame with every column.
    s = pd.Series([0.141, 0.98], index=["GEM", "QUA"])
    assert list(showerkit.closest_approach(s, 0.898, 324.2, 261.6, 23.5).index) == ["GEM", "QUA"]
    empty = showerkit.predict([], [], [], [], [])
    assert len(empty) == 0 and "P2_d" in empty.columns
    # Every pair of two sets of orbits.
    a = np.array([[0.141, 0.898, 324.2, 261.6, 23.5], [0.98, 0.685, 172.5, 283.2, 72.0]])
    b = a[::-1] + 0.01
    pairs = showerkit.dcrit(a[:, None, :], b)
    assert pairs.shape == (2, 2)
    assert pairs[0, 1] == showerkit.dcrit(a[0], b[1])
    assert showerkit.dcrit(pd.DataFrame(a, columns=["q", "e", "peri", "node", "incl"]), a).tolist() == [0.0, 0.0]


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: showerkit.predict("0.9", 0.5, 10, 20, 5), TypeError, "q must hold real numbers"),
        (lambda: showerkit.predict(0.9, None, 10, 20, 5), TypeError, "e is missing"),
        (lambda: showerkit.predict(0.9, 0.5, [10, "x"], 20, 5), TypeError, "peri"),
        (lambda: showerkit.predict(0.9, 0.5, 10, 20, 1j), TypeError, "incl"),
        (lambda: showerkit.predict(True, 0.5, 10, 20, 5), TypeError, "q"),
        (lambda: showerkit.predict([0.9, 0.8], 0.5, 10, 20, [5, 6, 7]), ValueError, "do not broadcast"),
        (lambda: showerkit.predict(0.9, 0.5, 10, 20, 5, threads=-1), ValueError, "threads"),
        (lambda: showerkit.predict(0.9, 0.5, 10, 20, 5, threads=1.5), TypeError, "threads"),
        (lambda: showerkit.dcrit([0.9, 0.5, 10, 20], [0.9, 0.5, 10, 20]), ValueError, "5 elements"),
        (lambda: showerkit.dcrit(np.zeros((3, 5)), np.zeros((2, 5))), ValueError, "do not broadcast"),
        (lambda: showerkit.dcrit(pd.DataFrame({"q": [1.0]}), np.zeros(5)), ValueError, "lacks"),
        (lambda: showerkit.d_drummond(np.zeros((2, 5)), np.zeros((3, 5))), ValueError, "do not broadcast"),
        (lambda: showerkit.d_jopek(np.zeros(5), ["a"] * 5), TypeError, "orbit_b must hold real numbers"),
        (lambda: showerkit.julian(2000.5, 1, 1), ValueError, "whole numbers"),
        (lambda: showerkit.julian(2**40, 1, 1), ValueError, "32-bit"),
        (lambda: showerkit.julian("2000", 1, 1), TypeError, "year"),
        (lambda: showerkit.check_radiants(pd.DataFrame({"iau": [1]})), ValueError, "lacks the column"),
        (lambda: showerkit.check_radiants([1, 2, 3]), TypeError, "DataFrame or the path"),
        (lambda: showerkit.check_radiants(), TypeError, "a catalogue is needed"),
        (lambda: showerkit.check_radiants("x.cat", tol_ls="1"), TypeError, "tol_ls"),
        (lambda: showerkit.check_radiants("x.cat", tol_ls=1.0, parameters="inparams.rad"), ValueError, "not both"),
        (lambda: showerkit.read_catalogue(3), TypeError, "path"),
    ],
)
def test_bad_arguments(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_file_faults_name_the_file_and_the_line(tmp_path):
    missing = tmp_path / "none.cat"
    with pytest.raises(showerkit.FileFault, match="none.cat"):
        showerkit.read_catalogue(missing)
    bad = write(tmp_path, GEMINIDS + "10 1 283.2 230.2 49.2 41.2 0.98 x 172.5 283.2 72.0 0\n", "bad.cat")
    with pytest.raises(ValueError, match=r"bad\.cat: line 2"):
        showerkit.check_radiants(bad)
    with pytest.raises(OSError, match=r"bad\.cat: line 2"):
        showerkit.check_elements(bad)
    params = write(tmp_path, "comment\n", "inparams.rad")
    with pytest.raises(showerkit.FileFault, match="inparams.rad"):
        showerkit.check_radiants(parameters=params)


def test_catalogue_warnings_are_python_warnings(tmp_path):
    path = write(tmp_path, GEMINIDS.rstrip("\n") + " 7\n" + QUADRANTIDS)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        cat = showerkit.read_catalogue(path)
    assert len(cat) == 2
    assert [w.category for w in caught] == [showerkit.CatalogueWarning]
    assert "line 1" in str(caught[0].message)
