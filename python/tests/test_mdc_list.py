"""read_mdc_list against mdc-import: the same records, the same solutions left out and the same
faults, on the published list under each of the importer's options and on a small list with
every kind of fault.

For each case mdc-import of the build tree imports the list (with --skipped), and its
catalogue is read back with read_catalogue: read_mdc_list must give those very doubles. The
shower's code, name, status and parent are checked against the list's own fields, split here
at the '|'.
"""

import subprocess
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import showerkit
from conftest import BUILD, IDENTITY, ROOT, assert_column_equal

LIST = ROOT / "examples" / "mdc" / "streamfulldata.csv"
# Positions of the fields in a line of the list without a heading (counted from 0).
FIELD = {"code": 3, "name": 4, "activity": 5, "status": 6, "parent": 22}
PREFIX = "mdc-import: "


def mdc_import(list_path: Path, work: Path, options: list[str]) -> dict:
    """mdc-import run on a list: its catalogue read back, its list of solutions left out and
    the lines of its standard error."""
    done = subprocess.run([BUILD / "mdc-import", list_path, "-o", work / "out.cat", "--skipped", work / "skipped.txt",
                           *options], capture_output=True, text=True)
    stderr = [line.removeprefix(PREFIX) for line in done.stderr.splitlines()]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", showerkit.CatalogueWarning)  # values no shower can have
        catalogue = showerkit.read_catalogue(work / "out.cat")
    return {"status": done.returncode, "catalogue": catalogue, "skipped": (work / "skipped.txt").read_text().splitlines(),
            "stderr": stderr}


def read_list(list_path: Path, **rules) -> tuple[pd.DataFrame, pd.DataFrame, list[str]]:
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        frame, left_out = showerkit.read_mdc_list(list_path, left_out=True, **rules)
    assert all(w.category is showerkit.CatalogueWarning for w in caught)
    return frame, left_out, [str(w.message) for w in caught]


def list_fields(list_path: Path, line: int) -> list[str]:
    return [f.strip(" \t\r") for f in list_path.read_text().split("\n")[line - 1].split("|")]


def word(text) -> str:
    return "-" if text is None else str(text)


def assert_same_as_mdc_import(list_path: Path, frame: pd.DataFrame, left_out: pd.DataFrame, faults: list[str],
                              imported: dict) -> None:
    cat = imported["catalogue"]
    # The records: every column of the catalogue mdc-import writes, bit for bit.
    assert list(frame.columns[: len(cat.columns)]) == list(cat.columns)
    assert len(frame) == len(cat)
    for name in cat.columns:
        if name not in IDENTITY:
            assert_column_equal(frame[name], cat[name])
    # The identity and the line of each, as the list writes them.
    for row in frame.itertuples():
        fields = list_fields(list_path, row.list_line)
        assert fields[0] == str(row.lp)
        for name, at in FIELD.items():
            assert getattr(row, name) == (fields[at] or None), (row.list_line, name)
    # The solutions left out: the --skipped list, line for line.
    assert len(left_out) == len(imported["skipped"])
    for row, skipped in zip(left_out.itertuples(), imported["skipped"]):
        keys = skipped.split(" ", 4)
        for got, text in zip((row.lp, row.iau, row.adno), keys[:3]):
            assert str(got) == text if not pd.isna(got) else not text.lstrip("-").isdigit()
        assert word(row.code) == keys[3]
        assert row.details == (keys[4] if len(keys) > 4 else "")
        assert list_fields(list_path, row.list_line)[0] == (keys[0] if keys[0] != "-" else "")
    # Its summary counts them by reason; its faults are the warnings, in the same words.
    summary = imported["stderr"][-1]
    counts = left_out.reason.value_counts()
    for reason in ("missing", "uncertain", "status", "unreadable"):
        assert f"{counts.get(reason, 0)} {reason}" in summary, reason
    assert f"{len(frame)} solution" in summary
    derived = int(frame.e_derived.sum())
    assert (f"{derived} with e derived" in summary) == (derived > 0)
    notes = [m for m in imported["stderr"][:-1] if "e derived as" not in m and "notes of an e derived" not in m]
    assert faults == [m for m in notes if " more " not in m][: len(faults)]
    assert imported["status"] == (2 if faults else 0)


OPTIONS = {
    "default": ([], {}),
    "accept_uncertain": (["--accept-uncertain"], {"accept_uncertain": True}),
    "derive_e": (["--derive-e"], {"derive_e": True}),
    "status_1": (["--status", "1"], {"status": 1}),
    "all_three": (["--accept-uncertain", "--derive-e", "--status=-2,0,1"],
                  {"accept_uncertain": True, "derive_e": True, "status": [-2, 0, 1]}),
}


@pytest.mark.parametrize("case", OPTIONS)
def test_the_published_list_as_mdc_import_reads_it(tmp_path, case):
    options, rules = OPTIONS[case]
    imported = mdc_import(LIST, tmp_path, options)
    frame, left_out, faults = read_list(LIST, **rules)
    assert_same_as_mdc_import(LIST, frame, left_out, faults, imported)
    assert faults == []
    if case == "default":
        assert len(frame) == 1325 and (~frame.e_derived).all()
    if case == "status_1":
        assert set(frame.status) == {"1"} and (left_out.reason == "status").sum() > 1000


def test_the_options_choose_as_mdc_import_does():
    plain = showerkit.read_mdc_list(LIST)
    derived = showerkit.read_mdc_list(LIST, derive_e=True)
    # A derived e is 1 - q/a, of the solutions whose e the list leaves blank.
    d = derived[derived.e_derived]
    assert len(d) > 200 and len(derived) == len(plain) + len(d)
    a = np.array([float(list_fields(LIST, k)[13]) for k in d.list_line])
    assert np.allclose(d.e, 1 - d.q / a, rtol=0, atol=1e-15)
    assert set(plain.lp) < set(derived.lp)
    assert showerkit.read_mdc_list(LIST, status=[1]).equals(showerkit.read_mdc_list(LIST, status=np.int64(1)))


# A small list with a heading, a comment and a blank line: solutions in the list's columns
# (LP IAUNo AdNo Code name activity s LaSun Ra De dRa dDe Vg a q e peri node inc N Group CG
# parent remarks OTe references), each line testing one rule.
HEADING = ("LP|IAUNo|AdNo|Code|shower name|activity|s|LaSun|Ra|De|dRa|dDe|Vg|a|q|e|peri|node|inc|N|Group|CG|"
           "parent body|remarks|OTe|References")


def solution(lp, iau="4", adno="0", code="GEM", s="1", vg="34.6", a="1.4", q="0.141", e="0.898", name="Geminids",
             parent="(3200) Phaethon"):
    return "|".join([str(lp), iau, adno, code, name, "annual", s, "261.6", "112.9", "32.3", "", "", vg, a, q, e,
                     "324.2", "261.6", "23.5", "10", "0", "0", parent, "", "", "ref"])


SMALL_LIST = "\n".join([
    HEADING,
    ": a comment",
    solution(1),
    solution(2, q="0.5.94"),                          # a value that is not a number
    solution(3)[: solution(3).rindex("|")],            # 25 fields
    solution(4, iau="x7"),                             # IAUNo not an integer
    solution(5, vg="(34.6)", code="", name=""),        # uncertain; no code or name
    "",
    solution(6, e="", a="2.618", q="0.602"),          # e derived, with --derive-e
    solution(7, e="", a="999"),                        # a unknown: no e either way
    solution(8, s="-2", parent=""),                    # in question
    solution(9, s="", vg="Inf."),                      # no status; Vg not a number
]) + "\n"


@pytest.mark.parametrize("case", OPTIONS)
def test_every_kind_of_fault_as_mdc_import_names_it(tmp_path, case):
    path = tmp_path / "small.csv"
    path.write_text(SMALL_LIST)
    options, rules = OPTIONS[case]
    imported = mdc_import(path, tmp_path, options)
    frame, left_out, faults = read_list(path, **rules)
    # The heading moves no field: the positions are the list's own.
    assert_same_as_mdc_import(path, frame, left_out, faults, imported)
    assert len(faults) == 4 and all(str(path) in f for f in faults)
    assert [f.split(": ", 2)[1] for f in faults] == ["line 4", "line 5", "line 6", "line 12"]
    assert 'field 14 (q): "0.5.94" is not a number' in faults[0]
    assert "25 fields where the list has 26" in faults[1]
    reasons = dict(zip(left_out.list_line, left_out.reason))
    assert reasons[4] == reasons[5] == reasons[6] == reasons[12] == "unreadable"
    assert left_out.set_index("list_line").loc[6, "iau"] is pd.NA
    kept = set(frame.lp)
    assert (5 in kept) == rules.get("accept_uncertain", False)
    assert (6 in kept) == rules.get("derive_e", False)
    assert 7 not in kept
    assert (8 in kept) == (rules.get("status") != 1)


def test_a_list_with_more_faulty_lines_than_are_shown(tmp_path):
    path = tmp_path / "faulty.csv"
    path.write_text("".join(solution(k, q="x") + "\n" for k in range(1, 31)))
    with pytest.warns(showerkit.CatalogueWarning) as caught:
        frame = showerkit.read_mdc_list(path)
    assert len(frame) == 0
    messages = [str(w.message) for w in caught]
    assert len(messages) == 21 and messages[-1] == "30 warnings in all; only the first 20 are shown"
    assert list(frame.columns[:7]) == ["line", "iau", "adno", "code", "name", "status", "parent"]


def test_file_faults_are_mdc_import_s(tmp_path):
    not_a_list = tmp_path / "showers.cat"
    not_a_list.write_text("4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n")
    for path in (tmp_path / "none.csv", not_a_list, tmp_path):
        done = subprocess.run([BUILD / "mdc-import", path], capture_output=True, text=True)
        assert done.returncode == 2
        with pytest.raises(showerkit.FileFault) as fault:
            showerkit.read_mdc_list(path)
        assert str(fault.value) == done.stderr.strip().removeprefix(PREFIX)
        assert str(path) in str(fault.value)


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: showerkit.read_mdc_list(3), TypeError, "path"),
        (lambda: showerkit.read_mdc_list(LIST, accept_uncertain="yes"), TypeError, "accept_uncertain"),
        (lambda: showerkit.read_mdc_list(LIST, derive_e=1), TypeError, "derive_e"),
        (lambda: showerkit.read_mdc_list(LIST, status="1"), TypeError, "status"),
        (lambda: showerkit.read_mdc_list(LIST, status=[1, 0.5]), TypeError, "status flags are integers"),
        (lambda: showerkit.read_mdc_list(LIST, status=[True]), TypeError, "status flags are integers"),
        (lambda: showerkit.read_mdc_list(LIST, status=2**31), ValueError, "32-bit"),
    ],
)
def test_bad_arguments(call, error, words):
    with pytest.raises(error, match=words):
        call()
