#!/usr/bin/python3
"""Reference values of Drummond's D' and Jopek's D_H for test_dcrit_criteria.cpp.

Computed here from the papers' own formulas, independently of the C++ code:
  D' (Drummond 1981, Icarus 45, 545): the angle I between the orbital planes from
     cos I = cos i1 cos i2 + sin i1 sin i2 cos(node1 - node2), the angle theta between the
     perihelion directions from their ecliptic longitude l = node + arctan(cos i tan arg)
     (+180 deg when cos arg < 0) and latitude b = arcsin(sin i sin arg), by arccosines;
  D_H (Jopek 1993, Icarus 106, 603): the Southworth-Hawkins plane term
     (2 sin(I/2))^2 = (2 sin((i1 - i2)/2))^2 + sin i1 sin i2 (2 sin((node1 - node2)/2))^2 and
     dpi = (arg1 - arg2) + 2 arcsin(cos((i1 + i2)/2) sin((node1 - node2)/2) / cos(I/2)), the
     arcsine's sign turned when the nodes differ by more than 180 deg.
The C++ code takes Drummond's angles from unit vectors with atan2 and D_H's angular terms
from dcrit; the pairs below keep every angle well away from 0 and 180 deg, where an
arccosine would lose digits, so both ways agree to a few 1e-15.

Run: /usr/bin/python3 tests/reference_dcrit.py   (prints the C++ table rows)
"""
import math

R = math.pi / 180

# (name, orbit 1, orbit 2); orbits are q (au), e, arg. of perihelion, node, incl (deg).
PAIRS = [
    ("109P and the Perseids", (0.964399, 0.963176, 153.2448, 139.8458, 112.9171), (0.949, 0.96, 150.4, 139.7, 113.0)),
    ("1P and the Orionids", (0.571790, 0.967982, 112.3617, 59.4631, 162.1654), (0.578, 0.968, 81.5, 28.7, 164.3)),
    ("Phaethon and the Geminids", (0.1402224, 0.8897185, 322.30651, 265.09557, 22.31264), (0.141, 0.898, 324.2, 261.6, 23.5)),
    ("2P and the Southern Taurids", (0.338794, 0.847251, 187.2807, 334.0181, 11.3473), (0.34, 0.82, 117.9, 27.6, 6.0)),
    ("nodes 340 deg apart", (0.98, 0.60, 10.0, 350.0, 10.0), (0.90, 0.65, 355.0, 10.0, 12.0)),
    ("prograde and retrograde", (0.50, 0.80, 90.0, 100.0, 5.0), (0.52, 0.85, 95.0, 290.0, 175.0)),
    ("a hyperbola", (0.10, 0.99, 200.0, 45.0, 90.0), (0.12, 1.20, 210.0, 47.0, 88.0)),
    ("unrelated", (0.30, 0.90, 30.0, 80.0, 20.0), (0.60, 0.50, 300.0, 250.0, 70.0)),
]


def perihelion_longitude_latitude(o):
    _, _, w, node, i = o
    l = node + math.degrees(math.atan(math.cos(i * R) * math.tan(w * R)))
    if math.cos(w * R) < 0:
        l += 180.0
    b = math.degrees(math.asin(math.sin(i * R) * math.sin(w * R)))
    return l, b


def d_drummond(a, b):
    q1, e1, _, n1, i1 = a
    q2, e2, _, n2, i2 = b
    cos_i = math.cos(i1 * R) * math.cos(i2 * R) + math.sin(i1 * R) * math.sin(i2 * R) * math.cos((n1 - n2) * R)
    planes = math.degrees(math.acos(cos_i))
    l1, b1 = perihelion_longitude_latitude(a)
    l2, b2 = perihelion_longitude_latitude(b)
    cos_t = math.sin(b1 * R) * math.sin(b2 * R) + math.cos(b1 * R) * math.cos(b2 * R) * math.cos((l1 - l2) * R)
    theta = math.degrees(math.acos(cos_t))
    return math.sqrt(((e1 - e2) / (e1 + e2)) ** 2 + ((q1 - q2) / (q1 + q2)) ** 2 + (planes / 180) ** 2
                     + ((e1 + e2) / 2) ** 2 * (theta / 180) ** 2)


def d_jopek(a, b):
    q1, e1, w1, n1, i1 = a
    q2, e2, w2, n2, i2 = b
    dn = (n1 - n2) * R
    plane = (2 * math.sin((i1 - i2) * R / 2)) ** 2 + math.sin(i1 * R) * math.sin(i2 * R) * (2 * math.sin(dn / 2)) ** 2
    cos_half_i = math.sqrt(1 - plane / 4)
    sense = -1.0 if abs(dn) > math.pi else 1.0
    dpi = (w1 - w2) * R + sense * 2 * math.asin(math.cos((i1 + i2) * R / 2) * math.sin(dn / 2) / cos_half_i)
    return math.sqrt((e1 - e2) ** 2 + ((q1 - q2) / (q1 + q2)) ** 2 + plane
                     + ((e1 + e2) / 2) ** 2 * (2 * math.sin(dpi / 2)) ** 2)


def literal(v):
    return repr(float(v))


for name, a, b in PAIRS:
    orbit = lambda o: "{{" + ", ".join(literal(x) for x in o) + "}}"
    print('      {"%s", %s, %s, %s, %s},' % (name, orbit(a), orbit(b), literal(d_drummond(a, b)), literal(d_jopek(a, b))))
