"""showerkit: the computations of the meteor-shower programs `radiants`, `elements` and `parents`.

Every function calls the same compiled routines as the programs, so the same orbit or
radiant gives the same bits. Array arguments accept anything numpy can convert (numbers,
lists, numpy arrays, pandas Series) and are broadcast against each other; the computation
releases the interpreter's lock and runs on ``threads`` worker threads (0: every CPU this
process may run on; at most 1024), with the same result for every thread count.

Conventions (the programs'):

* Orbits: q perihelion distance (au), e eccentricity, peri argument of perihelion, node
  longitude of the ascending node, incl inclination (degrees); heliocentric, ecliptic and
  equinox J2000.0.
* Radiants: ls solar longitude (deg), ra and dec (deg, equatorial J2000.0), vg geocentric
  speed (km/s).
* Results are pandas DataFrames, one row per (broadcast, flattened) input, whose last column
  is empty for a row computed in full and otherwise says why its computed values are
  missing: an input that is not a finite number, or the message of a consistency check that
  this one row failed (the programs would stop there). A call never fails for one row. That
  column is ``status`` (STATUS_COLUMN), except in the frames that carry the CSV files'
  columns (check_radiants, check_elements), where ``status`` is the shower's activity status
  in the published list and the last column is ``message`` (MESSAGE_COLUMN). The frames of
  read_catalogue and read_mdc_list have neither: a file's faults are warnings or exceptions.
  The two frames of parents are the parents program's two CSV files, columns and all: one
  row per body and node and one per candidate, its bodies' ``message`` a CSV column (None
  for a body predicted in full).
* Columns named as in the programs' CSV files hold numbers as float64 (a value that does not
  exist, such as a solution a method did not find: NaN) and texts as str (None where
  missing); integers and flags of the catalogue record as int64 and bool, and computed ones
  in pandas' nullable Int64 and boolean types (NA where missing), so that a column has the
  same type whatever the rows hold.

Bad arguments raise TypeError (not numbers) or ValueError (shapes that do not broadcast, a
wrong number of orbit elements, a negative thread count); faults in files raise FileFault,
which is both an OSError and a ValueError, with the program's message naming the file and
the line.
"""

from __future__ import annotations

import numbers
import os
import warnings
from typing import Any

import numpy as np
import pandas as pd

from . import _core
from ._core import FileFault

__all__ = [
    "FileFault",
    "CatalogueWarning",
    "MESSAGE_COLUMN",
    "STATUS_COLUMN",
    "predict",
    "check_radiants",
    "check_elements",
    "orbit_from_radiant",
    "dcrit",
    "d_drummond",
    "d_jopek",
    "closest_approach",
    "earth_state",
    "julian",
    "calendar_date",
    "ecliptic_from_equatorial",
    "read_catalogue",
    "read_mdc_list",
    "parents",
    "usable_cpus",
]

# The column that says why a row has no computed values.
STATUS_COLUMN = "status"
# The same column in the frames that carry the CSV files' columns, whose own ``status`` is the
# shower's activity status in the published list.
MESSAGE_COLUMN = "message"

# The catalogue record, as both programs' CSV files begin: its integers and its numbers.
_CATALOGUE_INTEGERS = ("line", "iau", "adno", "lp")
_CATALOGUE_REALS = ("ls", "ra", "dec", "vg", "q", "e", "peri", "node", "incl")
_ORBIT = ("q", "e", "peri", "node", "incl")
# The shower's identity in the published list, between adno and ls in the CSV files.
_IDENTITY = ("code", "name", "status", "parent")

# Tolerances used when a call gives none: those of the example parameter files.
_RADIANTS_TOLERANCES = {"tol_ls": 1.0, "tol_ra": 1.0, "tol_dec": 1.0, "tol_vg": 1.0}
_ELEMENTS_TOLERANCES = {"tol_q": 0.05, "tol_e": 0.05, "tol_peri": 5.0, "tol_node": 2.0, "tol_incl": 2.0}


class CatalogueWarning(UserWarning):
    """What the reading of a catalogue, a parameter file, the published list or an orbit file
    passed over, as the programs warn (mdc-import: the faulty lines it leaves out; parents:
    the lines that are not an orbit and the bodies with impossible elements it skips)."""


# ---- arguments -------------------------------------------------------------------------


def _threads(threads: Any) -> int:
    if isinstance(threads, bool) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be an integer, not {type(threads).__name__}")
    if threads < 0:
        raise ValueError(f"threads must be 0 (all usable CPUs) or more, not {threads}")
    return int(threads)


def _real_array(name: str, value: Any) -> np.ndarray:
    """value as a float64 array; TypeError for anything that is not real numbers."""
    if value is None:
        raise TypeError(f"{name} is missing (None)")
    dtype = getattr(value, "dtype", None)
    if isinstance(value, (pd.Series, pd.Index)) and dtype is not None and dtype.kind in "iuf":
        # pandas' nullable types: a missing value becomes NaN.
        return value.to_numpy(dtype=np.float64, na_value=np.nan)
    arr = np.asarray(value)
    if arr.dtype.kind in "iuf":
        return arr.astype(np.float64, copy=False)
    if arr.dtype.kind == "O":
        try:
            return arr.astype(np.float64)
        except (TypeError, ValueError) as err:
            raise TypeError(f"{name} must hold real numbers: {err}") from None
    raise TypeError(f"{name} must hold real numbers, not values of type {arr.dtype}")


def _integer_array(name: str, value: Any) -> np.ndarray:
    """value as an int32 array: integers, or reals that are whole numbers within 32 bits."""
    arr = np.asarray(value)
    if arr.dtype.kind in "iu":
        wide = arr.astype(np.int64)
    else:
        real = _real_array(name, arr)
        if not np.all(np.isfinite(real)) or not np.all(real == np.floor(real)):
            raise ValueError(f"{name} must hold whole numbers")
        if np.any(np.abs(real) > 2.0**31):
            raise ValueError(f"{name} lies outside the 32-bit integers")
        wide = real.astype(np.int64)
    info = np.iinfo(np.int32)
    if np.any((wide < info.min) | (wide > info.max)):
        raise ValueError(f"{name} lies outside the 32-bit integers")
    return wide.astype(np.int32)


def _broadcast(**arrays: np.ndarray) -> tuple[tuple[int, ...], dict[str, np.ndarray]]:
    """The arrays broadcast against each other, each flattened (C order) and contiguous."""
    try:
        shape = np.broadcast_shapes(*(a.shape for a in arrays.values()))
    except ValueError:
        shapes = ", ".join(f"{k} {a.shape}" for k, a in arrays.items())
        raise ValueError(f"the arguments do not broadcast to one shape: {shapes}") from None
    flat = {k: np.ascontiguousarray(np.broadcast_to(a, shape)).reshape(-1) for k, a in arrays.items()}
    return shape, flat


def _index(args: tuple[Any, ...], n: int) -> pd.Index | None:
    """The index of the first pandas Series among the arguments, when it fits the rows."""
    for a in args:
        if isinstance(a, pd.Series) and len(a) == n:
            return a.index
    return None


def _frame(table: dict, index: pd.Index | None = None, status_column: str | None = STATUS_COLUMN) -> pd.DataFrame:
    """A table of the compiled module as a DataFrame, with its status column under the name
    given (None: without it, for tables whose own columns say why a row lacks values)."""
    data: dict[str, Any] = {}
    for name, (kind, values, mask) in zip(table["names"], table["columns"]):
        if mask is not None and kind == "integer":
            data[name] = pd.arrays.IntegerArray(values, mask)
        elif mask is not None and kind == "flag":
            data[name] = pd.arrays.BooleanArray(values, mask)
        elif kind == "text":
            # A CSV field cannot tell an empty text from a missing one: both are None here.
            values = np.asarray(values, dtype=object)
            values[values == ""] = None
            data[name] = values
        else:
            data[name] = values
    if status_column is not None:
        if status_column in data:
            raise RuntimeError(f"a computed column is named {status_column!r}, the name of the status column")
        data[status_column] = table["status"]
    return pd.DataFrame(data, index=index, copy=False)


def _warn(kept_and_count: tuple[list[str], int], stacklevel: int = 3) -> None:
    kept, count = kept_and_count
    for line in kept:
        warnings.warn(line, CatalogueWarning, stacklevel=stacklevel)
    if count > len(kept):
        warnings.warn(f"{count} warnings in all; only the first {len(kept)} are shown", CatalogueWarning,
                      stacklevel=stacklevel)


def _orbit_columns(args: dict[str, Any]) -> tuple[tuple[int, ...], dict[str, np.ndarray]]:
    return _broadcast(**{k: _real_array(k, v) for k, v in args.items()})


# ---- the radiants program's computation ------------------------------------------------


def predict(q, e, peri, node, incl, *, ls=None, threads: int = 0) -> pd.DataFrame:
    """Theoretical radiant of each orbit by the six methods, as the radiants program predicts it.

    For every orbit: the closest approach of each half of the orbit to the Earth's orbit over
    the year 2000, the six methods in the order Q, B, W, A, H, P (each adjusts the orbit as
    little as it can so that it meets the Earth's orbit, giving up to two solutions: 1 at the
    node after perihelion, 2 at the node before it), and the solution with the smallest
    change measure D as the prediction.

    Parameters
    ----------
    q, e, peri, node, incl : array_like
        The orbits: q (au), e, argument of perihelion, node, inclination (deg), ecliptic
        J2000.0; broadcast against each other.
    ls : array_like, optional
        The observed solar longitude (deg) at which the Q- and B-methods take the Earth, as
        the radiants program takes the catalogue's. Without it, each solution's Q and B
        date is the date at which the Earth passes the longitude of that solution's node.
    threads : int
        Worker threads; 0: every usable CPU.

    Returns
    -------
    DataFrame
        The radiants CSV columns that belong to the prediction, named as there:
        ``method, solution`` (the chosen method's letter and solution, ``'-'`` and NA when
        no method found one), ``ls_pred, ra_pred, dec_pred, vg_pred`` (deg, km/s),
        ``d_pred`` (its change measure), ``moid1, moid2`` (closest approach of the halves
        after and before perihelion, au; NaN when none within 100 au), and for each method
        M and solution s ``Ms_ls, Ms_ra, Ms_dec, Ms_vg, Ms_d`` (NaN where that solution
        does not exist); then ``status``. With ``ls`` given, the values are those of the
        radiants CSV for the same orbit and LS, bit for bit.
    """
    cols = {"q": q, "e": e, "peri": peri, "node": node, "incl": incl}
    if ls is not None:
        cols["ls"] = ls
    threads = _threads(threads)
    _, flat = _orbit_columns(cols)
    table = _core.predict(flat["q"], flat["e"], flat["peri"], flat["node"], flat["incl"], flat.get("ls"), threads)
    return _frame(table, _index(tuple(cols.values()), len(flat["q"])))


def _catalogue_arrays(catalogue: pd.DataFrame) -> dict[str, np.ndarray]:
    if not isinstance(catalogue, pd.DataFrame):
        raise TypeError(f"a catalogue is a DataFrame or the path of a catalogue file, not {type(catalogue).__name__}")
    n = len(catalogue)
    missing = [c for c in ("iau", "adno") + _CATALOGUE_REALS if c not in catalogue.columns]
    if missing:
        raise ValueError(f"the catalogue lacks the column(s) {', '.join(missing)}")
    out: dict[str, np.ndarray] = {}
    for name in _CATALOGUE_INTEGERS:
        if name in catalogue.columns:
            out[name] = _integer_array(name, catalogue[name].to_numpy())
        else:  # the position in the catalogue, and the unused trailing integer
            out[name] = np.arange(1, n + 1, dtype=np.int32) if name == "line" else np.zeros(n, np.int32)
    for name in _CATALOGUE_REALS:
        out[name] = np.ascontiguousarray(_real_array(name, catalogue[name]))
    if any(c in catalogue.columns for c in _IDENTITY):
        for name in _IDENTITY:
            out[name] = _identity_texts(catalogue[name]) if name in catalogue.columns else [""] * n
    return out


def _identity_texts(column: pd.Series) -> list[str]:
    """An identity column as the texts the CSV files write: "" where missing (None, NaN, NA),
    whole numbers without a decimal point (a status read as 1 or 1.0 is "1")."""
    texts = []
    for v in column.tolist():
        if v is None or (not isinstance(v, str) and pd.isna(v)):
            texts.append("")
        elif isinstance(v, numbers.Integral):
            texts.append(str(int(v)))
        elif isinstance(v, numbers.Real) and float(v).is_integer():
            texts.append(str(int(v)))
        else:
            texts.append(str(v))
    return texts


def _catalogue_and_tolerances(catalogue, parameters, given: dict[str, Any], defaults: dict[str, float], reader):
    """The catalogue's columns, its index and the tolerances of a check."""
    tolerances = dict(defaults)
    if parameters is not None:
        if any(v is not None for v in given.values()):
            raise ValueError("give the tolerances either in a parameter file or as arguments, not both")
        named, values, warns = reader(os.fspath(parameters))
        _warn(warns, stacklevel=4)
        tolerances = dict(zip(defaults, values))
        if catalogue is None:
            catalogue = os.path.join(os.path.dirname(os.fspath(parameters)), named)
    else:
        for k, v in given.items():
            if v is None:
                continue
            if isinstance(v, bool) or not isinstance(v, numbers.Real):
                raise TypeError(f"{k} must be a real number, not {type(v).__name__}")
            tolerances[k] = float(v)
    if catalogue is None:
        raise TypeError("a catalogue is needed (a DataFrame or a path), or a parameter file that names one")
    if isinstance(catalogue, (str, os.PathLike)):
        table, warns = _core.read_catalogue(os.fspath(catalogue))
        _warn(warns, stacklevel=4)
        frame = _frame(table, status_column=MESSAGE_COLUMN)
        return _catalogue_arrays(frame), None, list(tolerances.values())
    arrays = _catalogue_arrays(catalogue)
    return arrays, catalogue.index, list(tolerances.values())


def check_radiants(catalogue=None, *, tol_ls=None, tol_ra=None, tol_dec=None, tol_vg=None, parameters=None,
                   threads: int = 0) -> pd.DataFrame:
    """What the radiants program computes for a catalogue: one row per shower, as its CSV file.

    Each shower's radiant is predicted from its orbit (see `predict`, the Q- and B-methods
    taking the catalogue LS) and compared with the catalogue radiant.

    Parameters
    ----------
    catalogue : DataFrame or path, optional
        A catalogue file, read as the programs read it (warnings as CatalogueWarning), or a
        DataFrame with the columns ``iau, adno, ls, ra, dec, vg, q, e, peri, node, incl``
        (those of `read_catalogue` and `read_mdc_list`; ``line`` and ``lp`` are taken when
        present, and so are ``code, name, status, parent``, the shower's identity in the
        published list, carried into the result as texts). Without it, the catalogue the
        parameter file names, in the parameter file's folder.
    tol_ls, tol_ra, tol_dec, tol_vg : float, optional
        Tolerances of LS, RA, DEC (deg) and Vg (km/s); 1.0 each when not given.
    parameters : path, optional
        A parameter file of the radiants program (inparams.rad) to take the tolerances
        from, in place of the tol_ arguments.
    threads : int
        Worker threads; 0: every usable CPU.

    Returns
    -------
    DataFrame
        The columns of the radiants CSV file, the same values bit for bit: ``line, iau,
        adno`` and ``code, name, status, parent`` (the shower's code, name, activity status
        and parent body, as texts; None where the catalogue does not give them) then ``ls,
        ..., incl, lp``, the catalogue record; ``method, solution, ls_pred, ..., d_pred`` the
        prediction; ``dls, dra, ddec, dvg`` predicted minus catalogue as the deviation list
        takes them; ``dra_reduced`` the RA difference the short way round, in [-180, 180)
        deg; ``sep`` the great-circle angle between the catalogue and the predicted radiant
        (deg); the ``out_`` flags of the deviation list; ``moid1, moid2`` and every
        method's solutions; then ``message``. A shower whose computation fails a
        consistency check keeps its catalogue columns and has the check's message as its
        message.
    """
    given = {"tol_ls": tol_ls, "tol_ra": tol_ra, "tol_dec": tol_dec, "tol_vg": tol_vg}
    threads = _threads(threads)
    arrays, index, tolerances = _catalogue_and_tolerances(catalogue, parameters, given, _RADIANTS_TOLERANCES,
                                                          _core.read_radiants_parameters)
    return _frame(_core.check_radiants(arrays, tolerances, threads), index, MESSAGE_COLUMN)


def check_elements(catalogue=None, *, tol_q=None, tol_e=None, tol_peri=None, tol_node=None, tol_incl=None,
                   parameters=None, threads: int = 0) -> pd.DataFrame:
    """What the elements program computes for a catalogue: one row per shower, as its CSV file.

    Each shower's orbit is rebuilt from its radiant (see `orbit_from_radiant`) and compared
    element by element with the catalogue orbit.

    Parameters
    ----------
    catalogue : DataFrame or path, optional
        As for `check_radiants`.
    tol_q, tol_e, tol_peri, tol_node, tol_incl : float, optional
        Tolerances of q (au), e, the argument of perihelion, the node and the inclination
        (deg); when not given 0.05, 0.05, 5, 2 and 2.
    parameters : path, optional
        A parameter file of the elements program (inparams.ele) to take them from.
    threads : int
        Worker threads; 0: every usable CPU.

    Returns
    -------
    DataFrame
        The columns of the elements CSV file, the same values bit for bit: the catalogue
        record with the shower's identity (as for `check_radiants`), ``q_rec ... incl_rec``
        the rebuilt orbit, ``dq ... dincl`` rebuilt minus catalogue with angles as plain
        numbers (as the deviation list compares them), ``dperi_reduced, dnode_reduced`` the
        differences of the argument of perihelion and the node the short way round, in
        [-180, 180) deg, and the ``out_`` flags of the deviation list; then ``message`` (as
        for `check_radiants`).
    """
    given = {"tol_q": tol_q, "tol_e": tol_e, "tol_peri": tol_peri, "tol_node": tol_node, "tol_incl": tol_incl}
    threads = _threads(threads)
    arrays, index, tolerances = _catalogue_and_tolerances(catalogue, parameters, given, _ELEMENTS_TOLERANCES,
                                                          _core.read_elements_parameters)
    return _frame(_core.check_elements(arrays, tolerances, threads), index, MESSAGE_COLUMN)


def orbit_from_radiant(ls, ra, dec, vg, *, threads: int = 0) -> pd.DataFrame:
    """Heliocentric orbit of the meteoroids of an observed radiant, as the elements program rebuilds it.

    The moment is the one at which the Earth's mean longitude equals LS + 180 deg; the
    meteoroid is placed at the Earth and moves away from its radiant at the geocentric speed
    Vg (taken as it stands, with no correction for the Earth's attraction).

    Parameters
    ----------
    ls : array_like
        Solar longitude of the observation (deg).
    ra, dec : array_like
        Radiant, equatorial J2000.0 (deg).
    vg : array_like
        Geocentric speed (km/s).

    Returns
    -------
    DataFrame
        ``q, e, peri, node, incl`` (au; deg, ecliptic J2000.0) and ``status``; the values of
        the elements CSV's ``q_rec ... incl_rec`` for the same radiant.
    """
    args = (ls, ra, dec, vg)
    threads = _threads(threads)
    _, f = _broadcast(ls=_real_array("ls", ls), ra=_real_array("ra", ra), dec=_real_array("dec", dec),
                      vg=_real_array("vg", vg))
    return _frame(_core.orbit_from_radiant(f["ls"], f["ra"], f["dec"], f["vg"], threads), _index(args, len(f["ls"])))


# ---- geometry ----------------------------------------------------------------------------


def _orbit_array(name: str, orbits: Any) -> np.ndarray:
    """Orbits as an array (..., 5) of q, e, peri, node, incl."""
    if isinstance(orbits, pd.DataFrame):
        missing = [c for c in _ORBIT if c not in orbits.columns]
        if missing:
            raise ValueError(f"{name} lacks the column(s) {', '.join(missing)}")
        return np.stack([_real_array(c, orbits[c]) for c in _ORBIT], axis=-1)
    arr = _real_array(name, orbits)
    if arr.ndim == 0 or arr.shape[-1] != 5:
        raise ValueError(f"{name} must hold orbits of 5 elements (q, e, peri, node, incl) along its last axis, "
                         f"not an array of shape {arr.shape}")
    return arr


def _pair_criterion(criterion: str, orbit_a, orbit_b, threads) -> np.ndarray:
    threads = _threads(threads)
    a = _orbit_array("orbit_a", orbit_a)
    b = _orbit_array("orbit_b", orbit_b)
    try:
        shape = np.broadcast_shapes(a.shape[:-1], b.shape[:-1])
    except ValueError:
        raise ValueError(f"the sets of orbits do not broadcast: {a.shape} and {b.shape}") from None
    a2 = np.ascontiguousarray(np.broadcast_to(a, shape + (5,))).reshape(-1, 5)
    b2 = np.ascontiguousarray(np.broadcast_to(b, shape + (5,))).reshape(-1, 5)
    return _core.pair_criterion(criterion, a2, b2, threads).reshape(shape)


def dcrit(orbit_a, orbit_b, *, threads: int = 0) -> np.ndarray:
    """D-criterion of Southworth and Hawkins between two sets of orbits.

    The dimensionless distance D built from the differences of q (au), e, the orbital planes
    and the longitudes of perihelion, as the methods of the radiants program measure the
    change of an orbit.

    Parameters
    ----------
    orbit_a, orbit_b : array_like (..., 5) or DataFrame
        Orbits along the last axis (q, e, peri, node, incl in au and deg), or DataFrames with
        those columns; the leading shapes broadcast, so ``a[:, None]`` against ``b`` gives
        every pair.

    Returns
    -------
    ndarray
        D for each pair, of the broadcast shape; NaN where an element is not a finite number.
    """
    return _pair_criterion("dcrit", orbit_a, orbit_b, threads)


def d_drummond(orbit_a, orbit_b, *, threads: int = 0) -> np.ndarray:
    """Drummond's orbital similarity D' between two sets of orbits (Icarus 45, 545-553, 1981).

    D'^2 = ((e1 - e2)/(e1 + e2))^2 + ((q1 - q2)/(q1 + q2))^2 + (I/180)^2
    + ((e1 + e2)/2)^2 (theta/180)^2, with I the angle between the two orbital planes and
    theta the angle between the directions of perihelion, both in degrees (0..180). Taking
    the differences of e and q relative to their sums weighs orbits of small q and of small
    e as fairly as the others, and measuring angles in half turns keeps each term within 0..1.

    Parameters
    ----------
    orbit_a, orbit_b : array_like (..., 5) or DataFrame
        Orbits along the last axis (q au, e, peri, node, incl deg, ecliptic J2000.0), or
        DataFrames with those columns; the leading shapes broadcast, so ``a[:, None]``
        against ``b`` gives every pair.

    Returns
    -------
    ndarray
        D' for each pair (dimensionless, >= 0; 0 for identical orbits), of the broadcast
        shape; NaN where an element is not a finite number. The e term is left out for two
        circular orbits (e1 + e2 = 0).
    """
    return _pair_criterion("drummond", orbit_a, orbit_b, threads)


def d_jopek(orbit_a, orbit_b, *, threads: int = 0) -> np.ndarray:
    """Jopek's orbital similarity D_H between two sets of orbits (Icarus 106, 603-607, 1993).

    The D-criterion of Southworth and Hawkins (see `dcrit`) with its q term taken relative
    to q1 + q2, as in Drummond's D': D_H^2 = (e1 - e2)^2 + ((q1 - q2)/(q1 + q2))^2
    + (2 sin(I/2))^2 + ((e1 + e2)/2)^2 (2 sin(dpi/2))^2, with I the angle between the
    orbital planes and dpi the difference of the longitudes of perihelion counted from the
    mutual node. It keeps D_SH's angular terms (so the same values where q1 = q2) without
    judging orbits of small q alike merely because their q are small.

    Parameters
    ----------
    orbit_a, orbit_b : array_like (..., 5) or DataFrame
        As for `dcrit`.

    Returns
    -------
    ndarray
        D_H for each pair (dimensionless, >= 0), of the broadcast shape; NaN where an element
        is not a finite number. Angle differences are taken as given, as in `dcrit`: nodes
        more than 180 deg apart change the sign of the mutual-node term.
    """
    return _pair_criterion("jopek", orbit_a, orbit_b, threads)


def closest_approach(q, e, peri, node, incl, *, threads: int = 0) -> pd.DataFrame:
    """Closest approach of each half of an orbit to the Earth's orbit (minimum orbit intersection distance).

    The Earth is taken over the year 2000 (2000 January 1.0 to 2001 January 1.0), as in the
    radiants program; half 1 is searched from true anomaly 0 deg upwards (after perihelion),
    half 2 from 359 deg downwards (before perihelion).

    Returns
    -------
    DataFrame
        ``moid1, moid2`` the smallest distance of each half (au; NaN when none within 100
        au), as the radiants CSV gives them; ``jd1, jd2`` the Julian date of the Earth
        position there; ``anomaly1, anomaly2`` the true anomaly of the orbit point (deg);
        ``status``.
    """
    cols = {"q": q, "e": e, "peri": peri, "node": node, "incl": incl}
    threads = _threads(threads)
    _, f = _orbit_columns(cols)
    table = _core.closest_approach(f["q"], f["e"], f["peri"], f["node"], f["incl"], threads)
    return _frame(table, _index(tuple(cols.values()), len(f["q"])))


# ---- the Earth, dates and directions -----------------------------------------------------


def earth_state(jd, *, threads: int = 0) -> pd.DataFrame:
    """Heliocentric position and velocity of the Earth, from the programs' series.

    The series is a two-body ellipse whose mean elements drift secularly (no perturbations,
    the Earth itself rather than the Earth-Moon barycentre); see README for its measured
    agreement with a full theory.

    Parameters
    ----------
    jd : array_like
        Julian date (days).

    Returns
    -------
    DataFrame
        ``x, y, z`` (au) and ``vx, vy, vz`` (au/day), heliocentric ecliptic and equinox
        J2000.0, and ``status``.
    """
    threads = _threads(threads)
    arr = _real_array("jd", jd)
    return _frame(_core.earth_state(np.ascontiguousarray(arr).reshape(-1), threads), _index((jd,), arr.size))


def julian(year, month, day, *, threads: int = 0) -> np.ndarray:
    """Julian date of a calendar date.

    The Julian calendar up to 1582 October 4 and the Gregorian from 1582 October 15; years
    before 1 are counted without a year 0 (-1 is 1 BC) in the Julian calendar carried back.

    Parameters
    ----------
    year, month : array_like of int
        Year (-1 is 1 BC) and month 1..12.
    day : array_like
        Day of the month with its fraction: 1.0 is 0h of the first day, 1.5 its noon.

    Returns
    -------
    ndarray
        Julian dates (days), of the broadcast shape.

    Notes
    -----
    As the programs read them: a day that does not exist (1582 October 5..14) is counted
    on as if the calendar had not changed; year 0 is read as a leap year beginning on 1 BC
    December 31; a month outside 1..12 counts the months before it up to December at most.
    """
    threads = _threads(threads)
    shape, f = _broadcast(year=_integer_array("year", year), month=_integer_array("month", month),
                          day=_real_array("day", day))
    return _core.julian(f["year"], f["month"], f["day"], threads).reshape(shape)


def calendar_date(jd, *, threads: int = 0) -> pd.DataFrame:
    """Calendar date of a Julian date, the inverse of `julian` for every date that exists.

    Returns
    -------
    DataFrame
        ``year`` (never 0; -1 is 1 BC), ``month`` (1..12), ``day`` (day of the month with
        its fraction, 1.0 = 0h) and ``status``; Julian calendar before 1582 October 15,
        Gregorian from then on. A whole day or a fraction of .25, .5 or .75 comes back
        exactly. A Julian date that is not finite, or beyond a billion years, gives NA,
        NA, NaN and a status.
    """
    threads = _threads(threads)
    arr = _real_array("jd", jd)
    return _frame(_core.calendar_date(np.ascontiguousarray(arr).reshape(-1), threads), _index((jd,), arr.size))


def ecliptic_from_equatorial(ra, dec, *, ls=None, threads: int = 0) -> pd.DataFrame:
    """Ecliptic longitude and latitude of equatorial directions, as the reports' sky maps place radiants.

    The direction is turned about the equinox through the obliquity of J2000.0, 23.439291
    deg (the rotation the programs use throughout).

    Parameters
    ----------
    ra, dec : array_like
        Right ascension and declination, equatorial J2000.0 (deg).
    ls : array_like, optional
        The Sun's longitude at the time of each radiant (deg): adds the Sun-centred
        longitude.

    Returns
    -------
    DataFrame
        ``lon`` in [0, 360) and ``lat`` (deg, ecliptic J2000.0); with ``ls``,
        ``sun_centred_lon`` = lon - ls in [0, 360) (270 is the apex of the Earth's motion,
        180 the antihelion, 0 the helion direction); ``status``.
    """
    args = (ra, dec) if ls is None else (ra, dec, ls)
    threads = _threads(threads)
    arrays = {"ra": _real_array("ra", ra), "dec": _real_array("dec", dec)}
    if ls is not None:
        arrays["ls"] = _real_array("ls", ls)
    _, f = _broadcast(**arrays)
    return _frame(_core.ecliptic(f["ra"], f["dec"], f.get("ls"), threads), _index(args, len(f["ra"])))


# ---- the parents program's computation -------------------------------------------------

_CRITERIA = ("sh", "d", "h")


def _limit(name: str, value: Any) -> float:
    """A limit as the parents program takes it: a real number not below 0, or inf."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    v = float(value)
    if not v >= 0.0:
        raise ValueError(f"{name} must be a number not below 0 (or inf), not {value!r}")
    return v


def _label_texts(index: pd.Index) -> list[str]:
    return [str(v) for v in index.tolist()]


def _orbit_frame_columns(orbits: pd.DataFrame) -> dict[str, Any]:
    missing = [c for c in _ORBIT if c not in orbits.columns]
    if missing:
        raise ValueError(f"the orbits lack the column(s) {', '.join(missing)}")
    n = len(orbits)
    out: dict[str, Any] = {c: np.ascontiguousarray(_real_array(c, orbits[c])) for c in _ORBIT}
    out["body"] = _identity_texts(orbits["body"]) if "body" in orbits.columns else _label_texts(orbits.index)
    out["name"] = _identity_texts(orbits["name"]) if "name" in orbits.columns else [""] * n
    out["row"] = _label_texts(orbits.index)
    return out


def _orbit_files(orbits: Any) -> list[str]:
    paths = [orbits] if isinstance(orbits, (str, os.PathLike)) else orbits
    if isinstance(paths, (bytes, pd.Series, np.ndarray)) or not isinstance(paths, (list, tuple)):
        raise TypeError("orbits must be a DataFrame, the path of an orbit file or a list of paths, "
                        f"not {type(orbits).__name__}")
    files = []
    for p in paths:
        if not isinstance(p, (str, os.PathLike)):
            raise TypeError(f"an orbit file is named by a str or os.PathLike, not {type(p).__name__}")
        files.append(os.fspath(p))
    if not files:
        raise ValueError("orbits names no orbit file")
    return files


def parents(orbits, showers, *, max_moid: float = 0.2, max_d: float = 0.25, criterion: str = "sh",
            threads: int = 0) -> tuple[pd.DataFrame, pd.DataFrame]:
    """The showers comets and asteroids would give, and the known showers they may feed, as the parents program finds them.

    For every body whose orbit comes within ``max_moid`` of the Earth's orbit: both closest
    approaches of its orbit to the Earth's over the year 2000 and, for each of the orbit's
    two nodes, the shower the six methods of the radiants program predict (Q, B, W, A, H, P;
    the Q- and B-methods take the Earth when it stands at the node's heliocentric longitude,
    W, A, H and P run exactly as in radiants), the node's prediction being the solution of
    that node with the smallest change measure D. Then the body's orbit is set beside the
    mean orbit of every known shower: a shower is a candidate when the D of ``criterion``
    is at most ``max_d``, and the candidates of each shower are ranked over all bodies.

    Parameters
    ----------
    orbits : DataFrame, path or list of paths
        Orbit files, read as the program reads its operands, each file's format told from
        its content: the Minor Planet Center's one-line comet elements (CometEls.txt), its
        one-line minor-planet elements (NEA.txt, MPCORB.DAT; q = a(1 - e)) or a plain list
        (a name, then q e peri node incl). Or a DataFrame with the columns ``q, e, peri,
        node, incl`` (au; deg, heliocentric ecliptic J2000.0) and optionally ``body`` (the
        designation; without it, the row's index label) and ``name``. Bodies whose elements
        no orbit can have (q <= 0, e < 0, an angle outside 0..360 deg or an inclination
        outside 0..180 deg; in a frame also an infinite q or e) are skipped with a warning,
        as the program skips them.
    showers : DataFrame or path
        The known showers: a file holding the published list of all meteor showers (told by
        its layout, and read by mdc-import's rules with no option given, as ``parents
        --list`` reads it) or else a catalogue in the programs' own format (as ``parents
        --catalogue``); or a DataFrame such as `read_mdc_list` or `read_catalogue` returns
        (the columns ``iau, adno, ls, ra, dec, vg, q, e, peri, node, incl``; ``lp``, and the
        shower's ``code`` and ``name``, are taken when present).
    max_moid : float
        Bodies whose orbit never comes this close to the Earth's orbit (au) are skipped:
        they have no rows. ``float("inf")`` keeps every body.
    max_d : float
        The largest D of a candidate.
    criterion : {"sh", "d", "h"}
        The criterion that decides and ranks the candidates: Southworth and Hawkins' D_SH,
        Drummond's D' or Jopek's D_H (see `dcrit`, `d_drummond`, `d_jopek`).
    threads : int
        Worker threads; 0: every usable CPU. The frames are the same for every count.

    Returns
    -------
    (bodies, matches) : tuple of DataFrame
        The two CSV files of the program (``--csv`` and ``--matches``), with exactly their
        columns and values, bit for bit.

        ``bodies``: two rows per body predicted, in the order of the files (or the frame),
        one per node: ``body, name`` (designation and name; None where empty), ``q, e, peri,
        node, incl`` its orbit, ``moid1, moid2`` the closest approach of the half of the
        orbit after and before perihelion to the Earth's orbit (au; NaN when none within
        100 au), ``node_k`` the node (1: the node the body reaches after perihelion, 2: the
        one before it), ``method, solution`` the method letter and solution of the node's
        prediction (``'-'`` and NA when no method reached the node), ``ls_pred, ra_pred,
        dec_pred, vg_pred`` the predicted solar longitude, RA and DEC (deg, equatorial
        J2000.0) and Vg (km/s), ``d_pred`` its change measure D, then for each method M and
        solution s ``Ms_ls, Ms_ra, Ms_dec, Ms_vg, Ms_d`` as in the radiants CSV (both rows
        of a body carry all its methods' solutions), and ``message``: the consistency check
        that ended the body's prediction (its values are then NaN), None for the others.

        ``matches``: one row per candidate, the candidates of each body in the order of
        their ranking D: ``body, node_k`` (the node whose predicted solar longitude lies
        nearer the shower's; a tie: 1), ``lp, iau, adno, code, name`` the shower (its LP,
        or a catalogue's last integer), ``d_sh, d_d, d_h`` D_SH, D' and D_H between the
        body's orbit and the shower's mean orbit, ``d_sh_adjusted`` D_SH between the orbit
        the node's chosen method adjusted and the shower's, ``sep`` the great-circle angle
        between the predicted and the catalogued radiant (deg), ``dls`` predicted minus
        catalogue solar longitude in [-180, 180) deg, ``dvg`` predicted minus catalogue Vg
        (km/s), ``rank`` the place of this body among all bodies' candidates of the shower
        by the ranking D (1: the closest; of equal values the body read first).

    Warns
    -----
    CatalogueWarning
        In the program's words, as it writes them on standard error: each line of an orbit
        file that is not an orbit of its format ("CometEls.txt: line 7: columns 31-39 (q):
        ..."), each body skipped ("NEA.txt: line 9: (3200) Phaethon: e = -0.1 is below 0;
        the body is skipped"; in a frame "row 9: ..."), the first 20 of each kind per file
        and a count of the others; the faulty lines of the list and the catalogue's
        warnings. The other lines are read and computed.

    Raises
    ------
    FileFault
        An orbit file, the list or the catalogue missing, unreadable, over 64 MiB, an orbit
        file in none of the three formats, a catalogue value that is not a number.
    """
    threads = _threads(threads)
    max_moid = _limit("max_moid", max_moid)
    max_d = _limit("max_d", max_d)
    if not isinstance(criterion, str):
        raise TypeError(f"criterion must be a str, not {type(criterion).__name__}")
    if criterion not in _CRITERIA:
        raise ValueError(f"criterion must be one of {', '.join(_CRITERIA)}, not {criterion!r}")
    orbit_arg = _orbit_frame_columns(orbits) if isinstance(orbits, pd.DataFrame) else _orbit_files(orbits)
    if isinstance(showers, pd.DataFrame):
        shower_arg: Any = _catalogue_arrays(showers)
    elif isinstance(showers, (str, os.PathLike)):
        shower_arg = os.fspath(showers)
    else:
        raise TypeError(f"showers must be a DataFrame or the path of the list or of a catalogue, "
                        f"not {type(showers).__name__}")
    bodies, matches, messages = _core.parents(orbit_arg, shower_arg, max_moid, max_d, criterion, threads)
    for line in messages:
        warnings.warn(line, CatalogueWarning, stacklevel=2)
    return _frame(bodies, status_column=None), _frame(matches, status_column=None)


# ---- files -------------------------------------------------------------------------------


def read_catalogue(path) -> pd.DataFrame:
    """A shower catalogue file, read as the programs read it.

    Twelve values per shower separated by blanks or commas (IAU number, additional number,
    LS, RA, DEC, Vg, q, e, peri, node, incl, a trailing integer); the warnings the programs
    give (values after a record, a record cut short, values no shower can have) come as
    CatalogueWarning, and the faults that end their run (a missing file, a value that is
    not a number) raise FileFault naming the file and the line.

    Returns
    -------
    DataFrame
        ``line`` (position in the catalogue, 1-based), ``iau, adno``, ``code, name,
        status, parent`` (None: a catalogue file does not name its showers; see
        `read_mdc_list`), ``ls, ra, dec, vg, q, e, peri, node, incl, lp``: the columns the
        CSV files begin with.
    """
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError(f"path must be a str or os.PathLike, not {type(path).__name__}")
    table, warns = _core.read_catalogue(os.fspath(path))
    _warn(warns)
    return _frame(table, status_column=MESSAGE_COLUMN).drop(columns=MESSAGE_COLUMN)


def _flag(name: str, value: Any) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be True or False, not {type(value).__name__}")
    return bool(value)


def _status_flags(status: Any) -> list[int] | None:
    """None, one status flag or several, as a list of 32-bit integers."""
    if status is None:
        return None
    values = [status] if isinstance(status, (numbers.Number, np.generic)) else status
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        raise TypeError(f"status must be an integer or integers such as [-2, 0, 1], not {type(status).__name__}")
    flags = []
    for v in values:
        if isinstance(v, (bool, np.bool_)) or not isinstance(v, numbers.Integral):
            raise TypeError(f"status flags are integers, not {type(v).__name__} ({v!r})")
        if not -(2**31) <= int(v) < 2**31:
            raise ValueError(f"status flag {v} lies outside the 32-bit integers")
        flags.append(int(v))
    return flags


def read_mdc_list(path, accept_uncertain: bool = False, derive_e: bool = False, status=None, *,
                  left_out: bool = False):
    """The published list of all meteor showers as a catalogue, read and judged as mdc-import reads it.

    The IAU Meteor Data Center's list (one solution, a parameter set of a shower, per line,
    fields separated by '|'; ':' begins a comment, a line naming the columns is a heading).
    A solution makes a catalogue record when LP, IAUNo and AdNo are integers and its nine
    values LaSun, Ra, De, Vg, q, e, peri, node and inc are all given; each value is the
    double the programs read from the line mdc-import writes of it, so that this frame is
    ``read_catalogue`` of mdc-import's output, value for value, with the showers' names.

    Parameters
    ----------
    path : str or os.PathLike
        The list (streamfulldata.csv).
    accept_uncertain : bool
        Take values in parentheses (the list's mark of an uncertain or unpublished value)
        as given; otherwise such a solution is left out (mdc-import --accept-uncertain).
    derive_e : bool
        A missing e becomes 1 - q/a where the semi-major axis a is given (not 999, the
        list's unknown a) and the result is not negative (--derive-e).
    status : int or sequence of int, optional
        Keep only the solutions of these activity status flags (1: established showers,
        0: the working list, -2: in question; --status); None keeps all.
    left_out : bool
        Also return the solutions left out.

    Returns
    -------
    DataFrame, or (DataFrame, DataFrame) with ``left_out``
        One row per usable solution in the order of the list: ``line`` (its position in
        the catalogue mdc-import writes, 1-based), ``iau, adno``, ``code, name, status,
        parent`` (the shower's three-letter code, name, activity status flag and parent
        body as the list writes them, str; None where blank), ``ls, ra, dec, vg`` (deg,
        J2000.0; km/s), ``q, e, peri, node, incl`` (au, deg, ecliptic J2000.0), ``lp``
        (the list's running number), then ``activity`` (the list's "annual" or years),
        ``list_line`` (its line in the file, 1-based) and ``e_derived`` (True where e was
        derived from q and a). The first columns are those of `read_catalogue`, and the
        frame goes straight into `check_radiants` and `check_elements`, which carry the
        identity into their rows.

        With ``left_out``, also one row per solution left out: ``list_line, lp, iau,
        adno`` (NA where not an integer), ``code, name, status``, ``reason`` (the first
        that applies of ``unreadable``, ``status``, ``missing``, ``uncertain``) and
        ``details`` (the fields concerned, as mdc-import's --skipped list gives them:
        ``missing=e,peri``, ``fields=25``).

    Warns
    -----
    CatalogueWarning
        For each faulty line, as mdc-import names it on its standard error (a field that
        is not a number, an LP, IAUNo or AdNo that is not an integer, a line of another
        number of fields): "streamfulldata.csv: line 7: field 14 (q): "0.5.94" is not a
        number". The line is left out and the others are read (mdc-import then exits 2).

    Raises
    ------
    FileFault
        The list is missing, cannot be read, holds more than 64 MiB, or has no line of the
        list's layout; the message names the file, as mdc-import's does.
    """
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError(f"path must be a str or os.PathLike, not {type(path).__name__}")
    rules = (_flag("accept_uncertain", accept_uncertain), _flag("derive_e", derive_e), _status_flags(status))
    _flag("left_out", left_out)
    solutions, skipped, warns = _core.read_mdc_list(os.fspath(path), *rules)
    _warn(warns)
    frame = _frame(solutions, status_column=MESSAGE_COLUMN).drop(columns=MESSAGE_COLUMN)
    if not left_out:
        return frame
    return frame, _frame(skipped, status_column=MESSAGE_COLUMN).drop(columns=MESSAGE_COLUMN)


def usable_cpus() -> int:
    """The number of CPUs this process may run on: the worker threads of ``threads=0``."""
    return _core.usable_cpus()
