"""Checks against independent implementations: ERFA's Earth ephemeris, astropy's calendar and
its ecliptic frames, and the published formula of the D-criterion.

Each test states the largest difference measured on this machine (Debian 12: pyerfa 2.0.0.1,
astropy 5.2.1) and asserts a bound just above it, so that a change in the routines shows.
"""

import warnings

import erfa
import numpy as np
import pytest
from astropy import units as u
from astropy.coordinates import FK5, BarycentricMeanEcliptic, SkyCoord
from astropy.time import Time

import showerkit

J2000 = 2451545.0
ARCSEC = 1 / 3600
rng = np.random.default_rng(20240521)


def test_earth_state_against_erfa_epv00_over_1900_to_2100():
    # ERFA's epv00 (heliocentric Earth, a fit to a full planetary theory, BCRS axes) turned to
    # the ecliptic and equinox J2000.0 by ecm06 at J2000.0; every 6 hours over 1900-2100.
    jd = np.arange(2415020.5, 2488069.5, 0.25)
    pvh, _ = erfa.epv00(jd, 0.0)
    to_ecliptic = erfa.ecm06(J2000, 0.0)
    r_erfa = pvh["p"] @ to_ecliptic.T
    v_erfa = pvh["v"] @ to_ecliptic.T
    ours = showerkit.earth_state(jd)
    r = ours[["x", "y", "z"]].to_numpy()
    v = ours[["vx", "vy", "vz"]].to_numpy()

    dr = np.linalg.norm(r - r_erfa, axis=1)
    dv = np.linalg.norm(v - v_erfa, axis=1)
    dlon = np.degrees(np.angle(np.exp(1j * (np.arctan2(r[:, 1], r[:, 0]) - np.arctan2(r_erfa[:, 1], r_erfa[:, 0])))))
    # Measured: position 1.83e-4 au (27,400 km, in 2061), velocity 9.32e-6 au/day (16 m/s),
    # heliocentric longitude 37.4 arcsec. The series is a mean-element ellipse without the
    # planets' perturbations, and the Earth's offset from the Earth-Moon barycentre (4.7e-5 au,
    # 12.6 m/s) is not in it either.
    assert dr.max() < 1.9e-4
    assert dv.max() < 9.6e-6
    assert np.abs(dlon).max() < 38 * ARCSEC
    # Over the year 2000 of the programs' searches: 1.19e-4 au, 8.7e-6 au/day, 24.7 arcsec.
    year = (jd >= 2451544.5) & (jd <= 2451910.5)
    assert dr[year].max() < 1.25e-4 and np.abs(dlon[year]).max() < 25 * ARCSEC


def _astropy_jd(year_astronomical, month, day, hour=0):
    t = Time({"year": year_astronomical, "month": month, "day": day, "hour": hour}, format="ymdhms", scale="tt")
    return t.jd1 + t.jd2


def _gregorian_minus_julian(year_astronomical, month):
    # Days by which the Gregorian calendar runs ahead of the Julian one on a date of the given
    # year and month: one more for every century year not divisible by 400, counted from the
    # Julian leap day that the Gregorian calendar drops (so January and February belong to
    # the year before), and none in the third century.
    y = np.where(month < 3, year_astronomical - 1, year_astronomical)
    return np.floor_divide(y, 100) - np.floor_divide(y, 400) - 2


def test_julian_and_calendar_date_against_astropy_in_the_gregorian_calendar():
    n = 20000
    year = rng.integers(1583, 10000, n)
    month = rng.integers(1, 13, n)
    day = rng.integers(1, 29, n)
    hour = rng.choice([0, 6, 12, 18], n)
    expected = _astropy_jd(year, month, day, hour)
    ours = showerkit.julian(year, month, day + hour / 24)
    # Measured: identical (0 days) for whole days and quarters.
    assert np.array_equal(ours, expected)
    back = showerkit.calendar_date(expected)
    assert np.array_equal(back.year, year) and np.array_equal(back.month, month)
    assert np.array_equal(back.day, day + hour / 24)
    # The first Gregorian day and the reform: 1582 October 4 (Julian) is followed by October 15.
    assert showerkit.julian(1582, 10, 15.0) == _astropy_jd(1582, 10, 15)
    assert showerkit.julian(1582, 10, 15.0) - showerkit.julian(1582, 10, 4.0) == 1


def test_julian_and_calendar_date_against_astropy_over_the_proleptic_julian_calendar():
    # Before 1582 October 15 the programs count in the Julian calendar, carried back before
    # AD 1 without a year 0; astropy's calendar is the proleptic Gregorian one (ERFA's, valid
    # from 4799 BC). The same day is found by moving astropy's date by the calendars' offset.
    n = 20000
    year = rng.integers(-4799, 1582, n)  # astronomical years: 0 is 1 BC
    month = rng.integers(1, 13, n)
    day = rng.integers(1, 29, n)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # ERFA calls years before 1600 dubious
        expected = _astropy_jd(year, month, day) + _gregorian_minus_julian(year, month)
    ours_year = np.where(year <= 0, year - 1, year)
    ours = showerkit.julian(ours_year, month, day.astype(float))
    # Measured: identical for every date.
    assert np.array_equal(ours, expected)
    back = showerkit.calendar_date(expected)
    assert np.array_equal(back.year, ours_year) and np.array_equal(back.month, month)
    assert np.array_equal(back.day, day)


def test_day_fractions_against_astropy():
    jd = 2451545.0 + rng.uniform(-1e6, 1e6, 20000)
    ours = showerkit.calendar_date(jd)
    # Measured: the round trip gives every Julian date back exactly; at most one unit in its
    # last place is promised.
    back = showerkit.julian(ours.year, ours.month, ours.day)
    assert np.all(np.abs(back - jd) <= np.spacing(jd))
    ymdhms = Time(jd, format="jd", scale="tt").ymdhms
    theirs = ymdhms["day"] + (ymdhms["hour"] * 3600 + ymdhms["minute"] * 60 + ymdhms["second"]) / 86400
    gregorian = jd >= 2299160.5
    assert np.array_equal(ours.year[gregorian], ymdhms["year"][gregorian])
    assert np.array_equal(ours.month[gregorian], ymdhms["month"][gregorian])
    # Measured: the day with its fraction agrees within 6.2e-10 s, the resolution of a day of
    # the month held in a double.
    assert np.abs(ours.day[gregorian] - theirs[gregorian]).max() * 86400 < 1e-9


def test_ecliptic_rotation_against_astropy_at_j2000():
    n = 20000
    ra = rng.uniform(0, 360, n)
    dec = np.degrees(np.arcsin(rng.uniform(-1, 1, n)))
    ours = showerkit.ecliptic_from_equatorial(ra, dec)
    theirs = SkyCoord(ra * u.deg, dec * u.deg, frame=FK5(equinox="J2000")).transform_to(
        BarycentricMeanEcliptic(equinox="J2000"))
    sep = SkyCoord(ours.lon.to_numpy() * u.deg, ours.lat.to_numpy() * u.deg).separation(
        SkyCoord(theirs.lon.deg * u.deg, theirs.lat.deg * u.deg)).arcsec
    # Measured: 0.061 arcsec at most: the obliquity 23.439291 deg (84381.448") against the
    # 84381.406" of astropy's IAU 2006 frame, and the frame bias between FK5 J2000.0 and ICRS.
    assert sep.max() < 0.063
    # Sun-centred longitude: lambda - lambda_Sun in [0, 360).
    sc = showerkit.ecliptic_from_equatorial(ra, dec, ls=100.0).sun_centred_lon
    assert np.allclose((ours.lon - 100.0) % 360, sc, atol=1e-9) and sc.between(0, 360, inclusive="left").all()


def _southworth_hawkins(a, b):
    # R. B. Southworth and G. S. Hawkins (1963), written from the paper with numpy.
    q1, e1, w1, n1, i1 = np.radians(a).T
    q2, e2, w2, n2, i2 = np.radians(b).T
    q1, q2 = a[:, 0], b[:, 0]
    e1, e2 = a[:, 1], b[:, 1]
    two_sin_half_i_sq = (2 * np.sin((i1 - i2) / 2)) ** 2 + np.sin(i1) * np.sin(i2) * (2 * np.sin((n1 - n2) / 2)) ** 2
    half_i = np.arcsin(np.sqrt(two_sin_half_i_sq) / 2)
    sign = np.where(np.abs(n1 - n2) <= np.pi, 1.0, -1.0)
    pi12 = (w1 - w2) + sign * 2 * np.arcsin(np.cos((i1 + i2) / 2) * np.sin((n1 - n2) / 2) / np.cos(half_i))
    d2 = (q1 - q2) ** 2 + (e1 - e2) ** 2 + two_sin_half_i_sq + ((e1 + e2) / 2) ** 2 * (2 * np.sin(pi12 / 2)) ** 2
    return np.sqrt(d2)


def test_dcrit_against_the_published_formula():
    n = 20000
    def orbits():
        return np.column_stack([rng.uniform(0.05, 1.2, n), rng.uniform(0, 0.99, n), rng.uniform(0, 360, n),
                                rng.uniform(0, 360, n), rng.uniform(0, 179, n)])
    a, b = orbits(), orbits()
    ours = showerkit.dcrit(a, b)
    diff = np.abs(ours - _southworth_hawkins(a, b))
    # Measured: half of the pairs agree within 2.2e-16, 99.9 % within 1.2e-13 (the rounding
    # of two orders of operations); the largest differences, 1e-10, are pairs whose nodes lie
    # half a turn apart, where the arcsine of the mutual node's term has an argument near 1.
    assert np.quantile(diff, 0.999) < 2e-13
    assert diff.max() < 1e-9
    assert np.array_equal(showerkit.dcrit(a, a), np.zeros(n))
    assert np.allclose(showerkit.dcrit(b, a), ours, rtol=0, atol=1e-14)
