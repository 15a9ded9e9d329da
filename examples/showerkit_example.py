"""The published list of all meteor showers with showerkit: predict every radiant from its
orbit, draw the catalogue and predicted radiants on a Sun-centred map, and list the ten
showers whose predicted radiant lies farthest from the catalogue one.

Usage: python3 showerkit_example.py LIST FIGURE
(LIST: the published list itself, examples/mdc/streamfulldata.csv, read as mdc-import reads it)
"""

import sys

import matplotlib

matplotlib.use("Agg")  # write the figure to a file, no window
import matplotlib.pyplot as plt
import numpy as np

import showerkit as sk

list_file, figure_file = sys.argv[1], sys.argv[2]

# Load the list (its complete solutions, with each shower's code and name) and predict every
# radiant from its orbit, the Q- and B-methods at the catalogue's solar longitude as in the
# radiants program.
cat = sk.read_mdc_list(list_file)
pred = sk.predict(cat.q, cat.e, cat.peri, cat.node, cat.incl, ls=cat.ls)

# Angle between the catalogue and the predicted radiant (deg), by the haversine formula.
ra1, dec1, ra2, dec2 = (np.radians(v) for v in (cat.ra, cat.dec, pred.ra_pred, pred.dec_pred))
hav = np.sin((dec2 - dec1) / 2) ** 2 + np.cos(dec1) * np.cos(dec2) * np.sin((ra2 - ra1) / 2) ** 2
cat["method"] = pred.method
cat["separation"] = np.degrees(2 * np.arcsin(np.sqrt(hav)))

# Sun-centred ecliptic coordinates of both radiants: lambda - lambda_Sun against beta.
observed = sk.ecliptic_from_equatorial(cat.ra, cat.dec, ls=cat.ls)
predicted = sk.ecliptic_from_equatorial(pred.ra_pred, pred.dec_pred, ls=pred.ls_pred)

fig, ax = plt.subplots(figsize=(11, 6), layout="constrained")
colours = dict(zip("QBWAHP", plt.get_cmap("tab10").colors))


def centred(lon):  # Sun-centred longitude relative to the apex (270 deg), in [-180, 180)
    return (lon - 270 + 180) % 360 - 180


x_obs, x_pred = centred(observed.sun_centred_lon), centred(predicted.sun_centred_lon)
for m, colour in colours.items():
    rows = (pred.method == m).to_numpy()
    # Join each pair the short way; pairs across the map's edge are left unjoined.
    near = rows & (np.abs(x_obs - x_pred) < 180).to_numpy()
    ax.plot(np.vstack([x_obs[near], x_pred[near]]), np.vstack([observed.lat[near], predicted.lat[near]]),
            color=colour, lw=0.5, alpha=0.5)
    ax.scatter(x_pred[rows], predicted.lat[rows], s=6, color=colour, label=f"{m}-method ({rows.sum()})")
ax.scatter(x_obs, observed.lat, s=10, facecolors="none", edgecolors="0.4", lw=0.5, label="catalogue radiant")

top = cat.sort_values("separation", ascending=False).head(10)
for k in top.index:
    ax.annotate(f"{cat.code[k]} {cat.iau[k]}/{cat.adno[k]}", (x_obs[k], observed.lat[k]), fontsize=7,
                color="crimson")
ax.set_xlim(180, -180)  # longitude grows to the left, as on the sky; the apex in the middle
ax.set_ylim(-90, 90)
ax.set_xticks(range(-180, 181, 30), [f"{(x + 270) % 360}" for x in range(-180, 181, 30)])
ax.set_yticks(range(-90, 91, 30))
for x, name in ((0, "apex"), (-90, "antihelion"), (90, "helion")):
    ax.axvline(x, color="0.8", lw=0.8)
    ax.text(x, 86, name, ha="center", fontsize=8, color="0.4")
ax.set_xlabel("Sun-centred ecliptic longitude λ − λ☉ (deg)")
ax.set_ylabel("ecliptic latitude β (deg)")
ax.set_title(f"Published list of all meteor showers: {len(cat)} radiants, catalogue (rings) and predicted (dots)")
ax.grid(color="0.92")
ax.legend(fontsize=8, loc="lower left", ncol=4)
fig.savefig(figure_file, dpi=110)

print(f"{(pred.status != '').sum()} orbits failed a check; {pred.method.eq('-').sum()} have no prediction")
print("The ten showers whose predicted radiant lies farthest from the catalogue radiant (deg):")
print(top[["iau", "adno", "code", "name", "ls", "ra", "dec", "method", "separation"]].to_string(
    index=False, float_format="%.2f"))
print(f"figure: {figure_file}")
