#!/usr/bin/python3
"""Validation of the parents program on real data.

Runs `parents` on orbit files of comets and asteroids against the published list of all
meteor showers, takes every solution of the list whose parent-body field names a body that
is in the files, and tells for each such pair where the named parent ranks among the
candidates of that solution (rank 1: no body of the files comes closer by D_SH), its D_SH
and the angle between the predicted and the catalogued radiant.

    tests/parents_validation.py PARENTS LIST ORBITS... [--readme README.md] [--check] [--workdir DIR]

Without --check it prints the table as README.md shows it. With --check it also requires
that the well-established pairs (ESTABLISHED below) come out first, that the bodies ranked
ahead of 2P/Encke for the Taurids are named, and that README.md holds this very table
between the lines <!-- parents-validation --> and <!-- /parents-validation -->; it exits 1
with the differences otherwise.
"""

import argparse
import csv
import os
import re
import subprocess
import sys
import tempfile

# Pairs the meteor literature takes as established: body key and IAU numbers. Each must
# rank first for at least one solution of each of its showers that names it.
ESTABLISHED = [
    ("109P", [7]),      # Perseids
    ("55P", [13]),      # Leonids
    ("1P", [31, 8]),    # eta Aquariids, Orionids
    ("21P", [9]),       # Draconids
    ("8P", [15]),       # Ursids
    ("C/1861 G1", [6]),  # Lyrids
    ("(3200)", [4]),    # Geminids
    ("2003 EH1", [10]),  # Quadrantids
]
# The Taurid complex holds many near-Earth asteroids on orbits like 2P/Encke's.
TAURIDS = ("2P", [2, 17])

# Why an established parent does not rank first for a solution that names it, from the
# solution's own orbit in the list: keyed by IAU number and AdNo.
NOTES = {
    (9, 0): "solution 0 (1995): e 0.584, incl 25.5 deg against 0.711 and 32.1 deg of 21P",
    (13, 7): "solution 7 (radar, 2010): e 0.61 against 0.905 of 55P; D above 0.25, no candidate",
    (15, 1): "solution 1 (radar, 2008): e 1.09, a hyperbola, against 0.821 of 8P",
    (2, 2): "solutions 2 and 4 (radar, 2008 and 2010): node 16 deg, arg 122 deg against 334 and 187 deg of 2P; "
            "D above 0.25, no candidate",
    (2, 5): "the Taurid complex: the bodies ahead are named below the table",
    (17, 6): "the Taurid complex: the bodies ahead are named below the table",
}

PERIODIC = re.compile(r"(?<![\d/])(\d{1,4})([PDI])(?=[/(\s]|$)")
COMET = re.compile(r"(?<![A-Za-z])([CPDXI])[/_]\s*(\d{3,4})\s*([A-Z])(\d{0,3})(?![\dA-Za-z])")
NUMBERED = re.compile(r"^\(?(\d{1,6})\)?\s+([A-Z][a-z]+)")
NUMBERED_PARENS = re.compile(r"\((\d{1,6})\)")
PROVISIONAL = re.compile(r"(?<![\d/])(\d{4})\s*([A-Z]{2})\s*(\d{0,3})(?!\d)")


def keys_of(text):
    """The designations a text names: '1P', 'C/1917 F1', '(3200)', '2003 EH1'."""
    keys = []
    for m in PERIODIC.finditer(text):
        keys.append(f"{int(m.group(1))}{m.group(2)}")
    for m in COMET.finditer(text):
        keys.append(f"{m.group(1)}/{m.group(2)} {m.group(3)}{m.group(4)}")
    m = NUMBERED.match(text.strip("? "))
    if m:
        keys.append(f"({int(m.group(1))})")
    for m in NUMBERED_PARENS.finditer(text):
        keys.append(f"({int(m.group(1))})")
    for m in PROVISIONAL.finditer(text):
        keys.append(f"{m.group(1)} {m.group(2)}{m.group(3)}")
    return list(dict.fromkeys(keys))


def body_keys(body, name):
    """The keys a body of the orbit files answers to: its designation, and for a numbered
    minor planet without a name its provisional designation; a plain list's name by the
    designations it holds."""
    keys = [body] + keys_of(body)
    if re.fullmatch(r"\d{4} [A-Z]{2}\d*", name or ""):
        keys.append(name)
    return keys


def read_list(path):
    """Solutions of the list with a parent body: (lp, iau, adno) -> (code, parent text)."""
    named = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith(":"):
                continue
            fields = [x.strip() for x in line.rstrip("\r\n").split("|")]
            if len(fields) != 26 or not fields[0].isdigit():
                continue
            parent = fields[22]
            if parent and parent.lower() not in ("unknown",):
                named[(fields[0], fields[1], fields[2])] = (fields[3], parent)
    return named


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode not in (0,):
        sys.exit(f"{' '.join(cmd)}: exit {r.returncode}\n{r.stderr}")


def rows_of(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def plain_line(row):
    name = row["body"].replace('"', "'")
    return f'"{name}" {row["q"]} {row["e"]} {row["peri"]} {row["node"]} {row["incl"]}\n'


def validation(parents, list_path, orbits, workdir):
    every = os.path.join(workdir, "every.csv")
    bodies_csv = os.path.join(workdir, "bodies.csv")
    run([parents, *orbits, "--max-moid", "inf", "--list", list_path, "--csv", bodies_csv, "--matches", every])
    bodies = {}
    for row in rows_of(bodies_csv):
        for key in body_keys(row["body"], row["name"]):
            bodies.setdefault(key, {})[row["body"]] = row

    named = read_list(list_path)
    # The named parents that are in the files, and their D to every solution of the list.
    wanted = {}
    for (lp, iau, adno), (code, parent) in named.items():
        for key in keys_of(parent):
            for body, row in bodies.get(key, {}).items():
                wanted[body] = row
    subset = os.path.join(workdir, "parents.txt")
    with open(subset, "w") as f:
        for row in wanted.values():
            f.write(plain_line(row))
    near = os.path.join(workdir, "near.csv")
    run([parents, subset, "--max-moid", "inf", "--max-d", "inf", "--list", list_path, "--matches", near])
    distance = {(r["body"].replace('"', "'"), r["lp"], r["iau"], r["adno"]): r for r in rows_of(near)}
    rank = {(r["body"], r["lp"], r["iau"], r["adno"]): r for r in rows_of(every)}
    # The solutions parents matches against: those of the list with all nine values.
    usable = {k[1:] for k in distance}

    pairs = []
    for (lp, iau, adno), (code, parent) in sorted(named.items(), key=lambda k: (int(k[0][1]), int(k[0][2]), int(k[0][0]))):
        if (lp, iau, adno) not in usable:
            continue
        for key in keys_of(parent):
            for body in bodies.get(key, {}):
                d = distance[(body.replace('"', "'"), lp, iau, adno)]
                r = rank.get((body, lp, iau, adno))
                pairs.append({"key": key, "body": body, "parent": parent, "iau": int(iau), "adno": int(adno),
                              "lp": int(lp), "code": code, "rank": int(r["rank"]) if r else None,
                              "d_sh": float(d["d_sh"]), "sep": float(d["sep"]), "node": d["node_k"]})
    return pairs, rows_of(every)


def table(pairs):
    lines = ["| parent named by the list | body | shower | solutions (AdNo) | rank | D_SH | separation, deg | note |",
             "|---|---|---|---|---|---|---|---|"]
    groups = {}
    for p in pairs:
        groups.setdefault((p["body"], p["iau"]), []).append(p)
    for (body, iau), g in sorted(groups.items(), key=lambda kv: (kv[0][1], kv[0][0])):
        ranks = ", ".join("-" if p["rank"] is None else str(p["rank"]) for p in g)
        adnos = ", ".join(str(p["adno"]) for p in g)
        d = ", ".join(f"{p['d_sh']:.3f}" for p in g)
        sep = ", ".join(f"{p['sep']:.1f}" for p in g)
        parents = "; ".join(dict.fromkeys(p["parent"] for p in g))
        note = "; ".join(dict.fromkeys(NOTES[(iau, p["adno"])] for p in g if (iau, p["adno"]) in NOTES))
        lines.append(f"| {parents} | {body} | {iau} {g[0]['code']} | {adnos} | {ranks} | {d} | {sep} | {note} |")
    return "\n".join(lines) + "\n"


def taurid_paragraph(pairs, every):
    """The bodies ranked ahead of 2P/Encke for each Taurid solution that names it."""
    key, showers = TAURIDS
    text = []
    for p in pairs:
        if p["key"] != key or p["iau"] not in showers or not p["rank"] or p["rank"] == 1:
            continue
        ahead = sorted((r for r in every if (r["lp"], r["iau"], r["adno"]) == (str(p["lp"]), str(p["iau"]), str(p["adno"]))
                        and int(r["rank"]) < p["rank"]), key=lambda r: int(r["rank"]))
        names = ", ".join(f"{r['body']} ({float(r['d_sh']):.3f})" for r in ahead)
        text.append(f"- {p['iau']} {p['code']} solution {p['adno']}: 2P/Encke ranks {p['rank']} (D_SH {p['d_sh']:.3f}); "
                    f"ahead of it, by D_SH: {names}.")
    return "\n".join(text) + "\n"


def established_faults(pairs):
    """The established pairs that do not rank first for any solution of one of their showers."""
    faults = []
    for key, showers in ESTABLISHED:
        for iau in showers:
            ranks = [p["rank"] for p in pairs if p["key"] == key and p["iau"] == iau]
            if 1 not in ranks:
                faults.append(f"{key} and IAU {iau}: ranks {ranks}")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("parents")
    ap.add_argument("list")
    ap.add_argument("orbits", nargs="+")
    ap.add_argument("--readme")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--workdir")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        pairs, every = validation(a.parents, a.list, a.orbits, a.workdir or tmp)
    text = table(pairs) + "\n" + taurid_paragraph(pairs, every)
    if not a.check:
        print(text, end="")
        return
    faults = established_faults(pairs)
    if a.readme:
        with open(a.readme, encoding="utf-8") as f:
            readme = f.read()
        begin, end = "<!-- parents-validation -->\n", "<!-- /parents-validation -->"
        start = readme.find(begin)
        stop = readme.find(end, start)
        shown = readme[start + len(begin):stop] if start >= 0 and stop >= 0 else None
        if shown != text:
            faults.append(f"{a.readme} does not hold the table between {begin.strip()} and {end}; it should read:\n" + text)
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(pairs)} pairs of a named parent and a solution checked")


if __name__ == "__main__":
    main()
