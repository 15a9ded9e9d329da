"""The orbit criteria dcrit, d_drummond and d_jopek: bit for bit the C++ routines' values, and
against the papers' formulas written here with numpy.

The C++ values come from build/python-tests/criteria_values, a small program that calls
dcrit, dcrit_drummond and dcrit_jopek directly and prints each value exactly (hexadecimal
floats), so that the package's broadcasting, copies and worker threads are checked, not
assumed.
"""

import subprocess

import numpy as np
import pandas as pd
import pytest

import showerkit
from conftest import BUILD, assert_same_bits

CRITERIA = {"dcrit": showerkit.dcrit, "d_drummond": showerkit.d_drummond, "d_jopek": showerkit.d_jopek}


def cpp_values(a: np.ndarray, b: np.ndarray) -> dict[str, np.ndarray]:
    """The three criteria of each pair of rows, as the C++ routines give them (NaN: stopped)."""
    lines = "".join(" ".join(float.hex(float(v)) for v in np.concatenate([x, y])) + "\n" for x, y in zip(a, b))
    out = subprocess.run([BUILD / "python-tests" / "criteria_values"], input=lines, capture_output=True, text=True,
                         check=True).stdout.split("\n")[:-1]
    assert len(out) == len(a)
    values = np.array([[np.nan if v == "stop" else float.fromhex(v) for v in line.split()] for line in out])
    return dict(zip(CRITERIA, values.T))


def random_orbits(rng: np.random.Generator, n: int) -> np.ndarray:
    # Meteoroid orbits of all kinds: q up to 1.2 au, ellipses and a few hyperbolae, any
    # orientation, prograde and retrograde.
    return np.column_stack([rng.uniform(0.01, 1.2, n), rng.uniform(0, 1.1, n), rng.uniform(0, 360, n),
                            rng.uniform(0, 360, n), rng.uniform(0, 180, n)])


# Pairs of a parent body and its shower, and pairs that test one term each.
PAIRS = {
    "109P and the Perseids": ([0.964399, 0.963176, 153.2448, 139.8458, 112.9171], [0.949, 0.96, 150.4, 139.7, 113.0]),
    "Phaethon and the Geminids": ([0.1402224, 0.8897185, 322.30651, 265.09557, 22.31264],
                                  [0.141, 0.898, 324.2, 261.6, 23.5]),
    "2P and the Southern Taurids": ([0.338794, 0.847251, 187.2807, 334.0181, 11.3473], [0.34, 0.82, 117.9, 27.6, 6.0]),
    "nodes 340 deg apart": ([0.98, 0.6, 10.0, 350.0, 10.0], [0.9, 0.65, 355.0, 10.0, 12.0]),
    "opposite senses in one plane": ([0.7, 0.5, 40.0, 100.0, 0.0], [0.7, 0.5, 60.0, 200.0, 180.0]),
    "two circular orbits": ([1.0, 0.0, 0.0, 10.0, 5.0], [1.0, 0.0, 0.0, 10.0, 7.0]),
    "identical": ([0.5, 0.8, 90.0, 100.0, 5.0], [0.5, 0.8, 90.0, 100.0, 5.0]),
    "an element NaN": ([0.5, np.nan, 90.0, 100.0, 5.0], [0.5, 0.8, 90.0, 100.0, 5.0]),
}


@pytest.mark.parametrize("name", CRITERIA)
def test_every_criterion_is_the_cpp_routine_bit_for_bit(name):
    f = CRITERIA[name]
    rng = np.random.default_rng(1981)
    a = np.vstack([random_orbits(rng, 3000), [p[0] for p in PAIRS.values()]])
    b = np.vstack([random_orbits(rng, 3000), [p[1] for p in PAIRS.values()]])
    expected = cpp_values(a, b)[name]
    assert_same_bits(f(a, b), expected, name)
    assert_same_bits(f(a, b, threads=1), expected, f"{name}, one thread")
    assert_same_bits(f(a, b, threads=5), expected, f"{name}, five threads")
    # Every pair of two sets, by broadcasting, and DataFrames with the orbit columns.
    pairs = f(a[:40, None, :], b[None, :30, :])
    assert pairs.shape == (40, 30)
    rows, cols = np.meshgrid(np.arange(40), np.arange(30), indexing="ij")
    assert_same_bits(pairs.reshape(-1), cpp_values(a[rows.reshape(-1)], b[cols.reshape(-1)])[name], f"{name}, pairs")
    frame = pd.DataFrame(b[:30], columns=["q", "e", "peri", "node", "incl"])
    assert_same_bits(f(a[0], frame), pairs[0], f"{name}, one orbit against a frame")


def test_the_criteria_on_pairs_that_test_one_term_each():
    d = {k: dict(zip(PAIRS, f([p[0] for p in PAIRS.values()], [p[1] for p in PAIRS.values()])))
         for k, f in CRITERIA.items()}
    # Identical orbits give 0 exactly; a NaN gives NaN (dcrit's and D_H's check would stop
    # the programs there; the package gives NaN for that pair alone).
    for k in CRITERIA:
        assert d[k]["identical"] == 0.0
        assert np.isnan(d[k]["an element NaN"])
    # D' of one plane traversed in opposite senses, everything else equal, is the plane term
    # alone: half a turn, 1. D_H with equal q is D_SH.
    assert d["d_drummond"]["opposite senses in one plane"] == pytest.approx(1.0, abs=1e-15)
    assert d["d_jopek"]["opposite senses in one plane"] == d["dcrit"]["opposite senses in one plane"]
    # Two circular orbits: Drummond's e term (0/0) is left out, the planes 2 deg apart remain.
    assert d["d_drummond"]["two circular orbits"] == pytest.approx(2 / 180, abs=1e-15)
    # The parent bodies lie closer to their showers by D' than by D_SH.
    for pair in ("109P and the Perseids", "Phaethon and the Geminids"):
        assert d["d_drummond"][pair] < d["d_jopek"][pair] < 0.05


def test_d_drummond_and_d_jopek_are_symmetric_and_ignore_the_scale_of_q():
    rng = np.random.default_rng(1993)
    a, b = random_orbits(rng, 2000), random_orbits(rng, 2000)
    for f in (showerkit.d_drummond, showerkit.d_jopek):
        assert np.array_equal(f(a, b), f(b, a))
    # Both q terms are relative to q1 + q2: scaling both q changes D' and D_H only by rounding.
    scaled_a, scaled_b = a.copy(), b.copy()
    scaled_a[:, 0] *= 10
    scaled_b[:, 0] *= 10
    for f in (showerkit.d_drummond, showerkit.d_jopek):
        assert np.allclose(f(scaled_a, scaled_b), f(a, b), rtol=0, atol=1e-14)
    assert not np.allclose(showerkit.dcrit(scaled_a, scaled_b), showerkit.dcrit(a, b))


def _drummond(a, b):
    # J. D. Drummond, Icarus 45, 545-553 (1981), written from the paper with numpy: the angle
    # between the planes from cos I, the angle between the perihelia from the ecliptic
    # longitude and latitude of each perihelion, both by arccosines, in degrees over 180.
    q1, e1, w1, n1, i1 = a.T
    q2, e2, w2, n2, i2 = b.T
    w1, n1, i1, w2, n2, i2 = np.radians([w1, n1, i1, w2, n2, i2])
    cos_i = np.cos(i1) * np.cos(i2) + np.sin(i1) * np.sin(i2) * np.cos(n1 - n2)
    big_i = np.degrees(np.arccos(np.clip(cos_i, -1, 1)))

    def perihelion(w, n, i):
        lon = n + np.arctan(np.cos(i) * np.tan(w)) + np.where(np.cos(w) < 0, np.pi, 0)
        return lon, np.arcsin(np.sin(i) * np.sin(w))

    l1, b1 = perihelion(w1, n1, i1)
    l2, b2 = perihelion(w2, n2, i2)
    cos_theta = np.sin(b1) * np.sin(b2) + np.cos(b1) * np.cos(b2) * np.cos(l1 - l2)
    theta = np.degrees(np.arccos(np.clip(cos_theta, -1, 1)))
    with np.errstate(invalid="ignore"):
        de = np.where(e1 + e2 == 0, 0, (e1 - e2) / (e1 + e2))
    dq = (q1 - q2) / (q1 + q2)
    return np.sqrt(de**2 + dq**2 + (big_i / 180) ** 2 + ((e1 + e2) / 2) ** 2 * (theta / 180) ** 2)


def _jopek(a, b):
    # T. J. Jopek, Icarus 106, 603-607 (1993), written from the paper with numpy: D_SH's terms
    # (Southworth and Hawkins 1963) with the q difference divided by q1 + q2.
    q1, e1, w1, n1, i1 = a.T
    q2, e2, w2, n2, i2 = b.T
    w1, n1, i1, w2, n2, i2 = np.radians([w1, n1, i1, w2, n2, i2])
    two_sin_half_i_sq = (2 * np.sin((i1 - i2) / 2)) ** 2 + np.sin(i1) * np.sin(i2) * (2 * np.sin((n1 - n2) / 2)) ** 2
    half_i = np.arcsin(np.sqrt(two_sin_half_i_sq) / 2)
    sign = np.where(np.abs(n1 - n2) <= np.pi, 1.0, -1.0)
    pi12 = (w1 - w2) + sign * 2 * np.arcsin(np.cos((i1 + i2) / 2) * np.sin((n1 - n2) / 2) / np.cos(half_i))
    d2 = (((q1 - q2) / (q1 + q2)) ** 2 + (e1 - e2) ** 2 + two_sin_half_i_sq
          + ((e1 + e2) / 2) ** 2 * (2 * np.sin(pi12 / 2)) ** 2)
    return np.sqrt(d2)


def test_d_drummond_against_the_paper():
    rng = np.random.default_rng(545)
    a, b = random_orbits(rng, 20000), random_orbits(rng, 20000)
    diff = np.abs(showerkit.d_drummond(a, b) - _drummond(a, b))
    # Measured: half of the pairs identical, 99.9 % within 1.6e-15, all within 5.8e-15.
    assert np.quantile(diff, 0.999) < 3e-15
    assert diff.max() < 2e-14
    # The paper's arccosines lose digits where an angle lies near 0 (the package takes the
    # angles from unit vectors with atan2): neighbours about 0.01 deg apart show it most.
    near = a + rng.normal(0, 1e-4, a.shape) * [1, 1, 100, 100, 100]
    near_diff = np.abs(showerkit.d_drummond(a, near) - _drummond(a, near))
    # Measured: 2.4e-12 at most, against D' of 1.6e-4 (median).
    assert near_diff.max() < 1e-11


def test_d_jopek_against_the_paper():
    rng = np.random.default_rng(603)
    a, b = random_orbits(rng, 20000), random_orbits(rng, 20000)
    diff = np.abs(showerkit.d_jopek(a, b) - _jopek(a, b))
    # Measured: half of the pairs within 2.2e-16, 99.9 % within 1.5e-13, all within 7.3e-12,
    # the largest for planes nearly opposite (I near 180 deg: the paper's sec(I/2) is large)
    # with nodes half a turn apart, as for dcrit.
    assert np.quantile(diff, 0.999) < 3e-13
    assert diff.max() < 1e-10
