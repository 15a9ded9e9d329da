"""showerkit.parents against the parents program's two CSV files, bit for bit.

The program of the build tree runs on the example orbit files (parents.txt, CometEls.txt)
against the published list (and against mdc-import's catalogue of it) with --csv and
--matches; the two frames must hold its columns, in order, and its values: the same texts,
and numbers read back to the very doubles written (the same bits, not a tolerance).
"""

import shutil
import subprocess
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import showerkit
from conftest import BUILD, ROOT, assert_column_equal, assert_same_bits, read_program_csv

ORBIT = ["q", "e", "peri", "node", "incl"]
EXAMPLES = ROOT / "examples" / "parents"
ORBIT_FILES = ["parents.txt", "CometEls.txt"]

# A plain list: a body whose methods fail a consistency check (its MOID, 0.215 au, lies
# beyond the default limit) between two good ones, and one with impossible elements.
MIXED = """\
"C/1861 G1 (Thatcher)"  0.9207   0.9835    213.4     31.9     79.8
broken                  0.5      1e200     100       50       40
negative                -1       0.5       10        10       10
1P/Halley               0.57179  0.967982  112.3617  59.4631  162.1654
"""


def run_parents(work: Path, operands: list[str], options: list[str]) -> dict:
    """The program run in work with --csv and --matches: its two files read back, and its
    standard error without the program's name and without the summary line."""
    done = subprocess.run([BUILD / "parents", *operands, *options, "--csv", "bodies.csv", "--matches", "matches.csv"],
                          cwd=work, capture_output=True, text=True)
    assert done.returncode in (0, 2), done.stderr
    lines = [line.removeprefix("parents: ") for line in done.stderr.splitlines()]
    return {"bodies": read_program_csv(work / "bodies.csv"), "matches": read_program_csv(work / "matches.csv"),
            "messages": lines[:-1], "summary": lines[-1], "status": done.returncode}


def assert_frame_is_csv(frame: pd.DataFrame, csv: pd.DataFrame) -> None:
    assert list(frame.columns) == list(csv.columns)
    assert len(frame) == len(csv)
    for name in csv.columns:
        assert_column_equal(frame[name], csv[name])


def assert_frames_identical(a: pd.DataFrame, b: pd.DataFrame) -> None:
    assert list(a.columns) == list(b.columns) and a.dtypes.tolist() == b.dtypes.tolist()
    assert len(a) == len(b)
    for name in a.columns:
        if pd.api.types.is_float_dtype(a[name].dtype):
            assert_same_bits(a[name], b[name], name)
        else:
            assert a[name].tolist() == b[name].tolist(), name


def call(orbits, showers, **kwargs):
    """parents with its warnings: (bodies, matches, the warnings' texts)."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        bodies, matches = showerkit.parents(orbits, showers, **kwargs)
    assert all(w.category is showerkit.CatalogueWarning for w in caught)
    return bodies, matches, [str(w.message) for w in caught]


@pytest.fixture(scope="module")
def work(tmp_path_factory) -> Path:
    """The example orbit files, the published list and mdc-import's catalogue of it."""
    work = tmp_path_factory.mktemp("parents")
    for name in ORBIT_FILES:
        shutil.copy(EXAMPLES / name, work)
    shutil.copy(ROOT / "examples" / "mdc" / "streamfulldata.csv", work)
    subprocess.run([BUILD / "mdc-import", "streamfulldata.csv", "-o", "showers.cat"], cwd=work, check=True,
                   capture_output=True)
    return work


@pytest.fixture(scope="module")
def default_run(work) -> dict:
    return run_parents(work, ORBIT_FILES, ["--list", "streamfulldata.csv"])


@pytest.fixture(scope="module")
def every_body(work, tmp_path_factory) -> dict:
    """Every body of the files, whatever its MOID, in a run of its own."""
    own = tmp_path_factory.mktemp("every")
    for name in ORBIT_FILES + ["streamfulldata.csv"]:
        shutil.copy(work / name, own)
    return run_parents(own, ORBIT_FILES, ["--list", "streamfulldata.csv", "--max-moid", "inf"])


def test_the_frames_are_the_programs_csv_files(work, default_run):
    bodies, matches, messages = call([work / f for f in ORBIT_FILES], work / "streamfulldata.csv")
    assert_frame_is_csv(bodies, default_run["bodies"])
    assert_frame_is_csv(matches, default_run["matches"])
    assert messages == default_run["messages"]
    # A run that shows something: predictions of both nodes, known pairs ranked first.
    assert len(bodies) > 100 and len(matches) > 100 and bodies.message.isna().all()
    first = matches[matches["rank"] == 1]
    assert {("1P", 31), ("1P", 8), ("C/1861 G1 (Thatcher)", 6)} <= set(zip(first.body, first.iau))
    assert bodies.node_k.dtype == np.int64 and bodies.solution.dtype == "Int64" and matches["rank"].dtype == np.int64


@pytest.mark.parametrize(
    "showers, options, kwargs",
    [
        ("list", ["--criterion", "d", "--max-d", "0.1"], {"criterion": "d", "max_d": 0.1}),
        ("list", ["--criterion", "h", "--max-moid", "0.05"], {"criterion": "h", "max_moid": 0.05}),
        ("catalogue", [], {}),
        ("catalogue", ["--max-moid", "0"], {"max_moid": 0}),
    ],
)
@pytest.mark.parametrize("given_as", ["path", "frame"])
def test_options_and_showers_as_the_program_takes_them(work, showers, options, kwargs, given_as):
    file = "streamfulldata.csv" if showers == "list" else "showers.cat"
    program = run_parents(work, ORBIT_FILES, [f"--{showers}", file, *options])
    if given_as == "path":
        known = work / file
    else:
        known = showerkit.read_mdc_list(work / file) if showers == "list" else showerkit.read_catalogue(work / file)
    bodies, matches, _ = call([work / f for f in ORBIT_FILES], known, **kwargs)
    assert_frame_is_csv(bodies, program["bodies"])
    assert_frame_is_csv(matches, program["matches"])
    if showers == "catalogue":  # a catalogue names no shower (mdc-import's last integer is the LP)
        assert matches.code.isna().all() and matches.name.isna().all() and (matches.lp > 0).all()


def test_one_thread_and_every_thread_give_identical_frames(work, every_body):
    files = [work / f for f in ORBIT_FILES]
    one = call(files, work / "streamfulldata.csv", max_moid=np.inf, threads=1)
    assert_frame_is_csv(one[0], every_body["bodies"])
    assert_frame_is_csv(one[1], every_body["matches"])
    for threads in (0, 3):
        other = call(files, work / "streamfulldata.csv", max_moid=np.inf, threads=threads)
        assert_frames_identical(one[0], other[0])
        assert_frames_identical(one[1], other[1])


def test_a_frame_of_orbits_gives_what_the_files_give(work, default_run, every_body):
    # Every body of the files, from the program's own CSV of them: one row per body.
    orbits = every_body["bodies"][every_body["bodies"].node_k == 1][["body", "name", *ORBIT]].reset_index(drop=True)
    assert len(orbits) > 1000
    bodies, matches, messages = call(orbits, work / "streamfulldata.csv")
    assert_frame_is_csv(bodies, default_run["bodies"])
    assert_frame_is_csv(matches, default_run["matches"])
    assert messages == []
    # Without a designation the row's label stands for it; a frame of showers gives the same.
    labelled = orbits.drop(columns=["body", "name"]).set_axis([f"b{k}" for k in range(len(orbits))])
    plain, plain_matches, _ = call(labelled, showerkit.read_mdc_list(work / "streamfulldata.csv"))
    assert [orbits.body[int(label[1:])] for label in plain.body] == bodies.body.tolist()
    assert plain.name.isna().all()
    computed = [c for c in bodies.columns if c not in ("body", "name")]
    assert_frames_identical(plain[computed], bodies[computed])
    assert_frames_identical(plain_matches.drop(columns="body"), matches.drop(columns="body"))


def test_a_body_whose_check_fails_keeps_its_rows_with_its_message(work, tmp_path, monkeypatch):
    # The files named as the program is given them: the messages name them so.
    monkeypatch.chdir(tmp_path)
    shutil.copy(work / "streamfulldata.csv", tmp_path)
    (tmp_path / "mixed.txt").write_text(MIXED)
    program = run_parents(tmp_path, ["mixed.txt"], ["--list", "streamfulldata.csv", "--max-moid", "inf"])
    skipped = "mixed.txt: line 3: negative: q = -1 au is not above 0; the body is skipped"
    assert program["messages"] == [skipped]

    bodies, matches, messages = call("mixed.txt", "streamfulldata.csv", max_moid=np.inf)
    assert_frame_is_csv(bodies, program["bodies"])
    assert_frame_is_csv(matches, program["matches"])
    assert messages == [skipped]
    assert bodies.body.tolist() == ["C/1861 G1 (Thatcher)"] * 2 + ["broken"] * 2 + ["1P/Halley"] * 2
    broken = bodies[bodies.body == "broken"]
    assert broken.message.str.startswith("ERROR IN SUBROUTINE `RADIANT`").all()
    assert (broken.method == "-").all() and broken.solution.isna().all() and broken.ls_pred.isna().all()
    assert broken.moid1.notna().all()
    assert bodies[bodies.body != "broken"].message.isna().all()
    assert set(matches.body) == {"C/1861 G1 (Thatcher)", "1P/Halley"}

    # The same bodies as a frame, with a NaN and an infinite q besides: the readers' check.
    frame = pd.read_csv(tmp_path / "mixed.txt", sep=r"\s+", names=["body", *ORBIT], quotechar='"')
    frame.index = [10, 11, 12, 13]
    extra = pd.DataFrame({"body": ["nan", "far"], "q": [np.nan, np.inf], "e": [0.5, 0.5], "peri": [1.0, 1.0],
                          "node": [1.0, 1.0], "incl": [1.0, 1.0]}, index=[14, 15])
    from_frame, frame_matches, messages = call(pd.concat([frame, extra]), tmp_path / "streamfulldata.csv",
                                               max_moid=np.inf)
    assert_frame_is_csv(from_frame, program["bodies"])
    assert_frame_is_csv(frame_matches, program["matches"])
    assert messages == ["row 12: negative: q = -1 au is not above 0; the body is skipped",
                        "row 14: nan: q = nan au is not above 0; the body is skipped",
                        "row 15: far: q = inf au is not finite; the body is skipped"]


def test_faulty_lines_are_warned_in_the_programs_words(work, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    # More faults and skipped bodies than the program shows, and a good body.
    lines = [f"bad{k} 0.5 0.5 10 x 10" for k in range(23)]
    lines += [f"neg{k} 0.5 -0.{k + 1} 10 10 10" for k in range(21)]
    lines.append(MIXED.splitlines()[0])
    (tmp_path / "faulty.txt").write_text("\n".join(lines) + "\n")
    shutil.copy(work / "streamfulldata.csv", tmp_path)
    program = run_parents(tmp_path, ["faulty.txt"], ["--list", "streamfulldata.csv"])
    assert program["status"] == 2
    # The first 20 in the order of the lines, then how many more there were.
    assert len(program["messages"]) == 21
    assert program["messages"][19] == "faulty.txt: line 20: field 5 (node): \"x\" is not a number"
    assert program["messages"][20] == "faulty.txt: 24 more messages, not shown (only the first 20 are)"
    bodies, matches, messages = call(Path("faulty.txt"), "streamfulldata.csv")
    assert messages == program["messages"]
    assert_frame_is_csv(bodies, program["bodies"])
    assert_frame_is_csv(matches, program["matches"])
    # In a frame the skipped bodies are counted alike.
    many = pd.DataFrame({"q": [-1.0] * 22, "e": 0.5, "peri": 10.0, "node": 10.0, "incl": 10.0})
    empty, none, messages = call(many, tmp_path / "streamfulldata.csv")
    assert len(empty) == 0 and len(none) == 0 and list(empty.columns) == list(bodies.columns)
    assert messages[0] == "row 0: 0: q = -1 au is not above 0; the body is skipped"
    assert messages[20:] == ["the orbits: 2 more messages, not shown (only the first 20 are)"]


def test_file_faults(work, tmp_path):
    (tmp_path / "nothing.txt").write_text("no orbit here\n")
    for orbits, words in [(tmp_path / "none.txt", "none.txt"), (tmp_path, "not a regular file"),
                          (tmp_path / "nothing.txt", "no line reads as an orbit")]:
        with pytest.raises(showerkit.FileFault, match=words):
            showerkit.parents(orbits, work / "streamfulldata.csv")
    with pytest.raises(showerkit.FileFault, match="none.csv"):
        showerkit.parents(work / "parents.txt", tmp_path / "none.csv")


ORBITS = pd.DataFrame({"q": [0.9], "e": [0.5], "peri": [10.0], "node": [20.0], "incl": [5.0]})


@pytest.mark.parametrize(
    "args, kwargs, error, words",
    [
        ((3, "x.csv"), {}, TypeError, "orbits must be a DataFrame"),
        ((np.zeros((2, 5)), "x.csv"), {}, TypeError, "orbits must be a DataFrame"),
        (([], "x.csv"), {}, ValueError, "names no orbit file"),
        ((["a.txt", 3], "x.csv"), {}, TypeError, "an orbit file"),
        ((ORBITS.drop(columns="incl"), "x.csv"), {}, ValueError, "lack the column"),
        ((ORBITS.assign(q=["x"]), "x.csv"), {}, TypeError, "q must hold real numbers"),
        ((ORBITS, 3), {}, TypeError, "showers must be a DataFrame"),
        ((ORBITS, pd.DataFrame({"iau": [1]})), {}, ValueError, "lacks the column"),
        ((ORBITS, "x.csv"), {"criterion": "x"}, ValueError, "criterion must be one of"),
        ((ORBITS, "x.csv"), {"criterion": 1}, TypeError, "criterion must be a str"),
        ((ORBITS, "x.csv"), {"max_moid": -0.1}, ValueError, "max_moid"),
        ((ORBITS, "x.csv"), {"max_d": np.nan}, ValueError, "max_d"),
        ((ORBITS, "x.csv"), {"max_moid": "0.2"}, TypeError, "max_moid must be a real number"),
        ((ORBITS, "x.csv"), {"threads": -1}, ValueError, "threads"),
    ],
)
def test_bad_arguments(args, kwargs, error, words):
    with pytest.raises(error, match=words):
        showerkit.parents(*args, **kwargs)
