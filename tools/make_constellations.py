#!/usr/bin/env python3
"""Writes data/CONSTELL.TXT, the constellation figures of the map, from Debian's stellarium-data.

    tools/make_constellations.py [--out DIR]

Sources (see data/README.md for their terms):
  /usr/share/stellarium/skycultures/western/constellationship.fab      figure lines as HIP number pairs
  /usr/share/stellarium/skycultures/western/constellation_names.eng.fab  English names
  /usr/share/xplanet/stars/BSC and stellarium's cross-id.dat, through tools/make_catalogue.py: the
  positions (J2000) of the stars, found by their HIP numbers.

A line to a star that is not in the Bright Star Catalogue extract is left out, and so is a figure
that keeps no line.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_catalogue  # noqa: E402

LINES = "/usr/share/stellarium/skycultures/western/constellationship.fab"
NAMES = "/usr/share/stellarium/skycultures/western/constellation_names.eng.fab"


def star_positions():
    by_hr, by_hd, by_sao = make_catalogue.read_cross_ids()
    positions = {}
    for s in make_catalogue.read_bsc():
        hip = by_hr.get(s["hr"]) or by_hd.get(s["hd"]) or (by_sao.get(s["sao"]) if s["sao"] else None)
        if hip and hip not in positions:
            positions[hip] = (s["ra"], s["dec"])
    return positions


def names():
    table = {}
    with open(NAMES, encoding="utf-8") as f:
        for line in f:
            cols = line.split("\t")
            if len(cols) >= 2 and cols[0].strip() and not line.startswith("#"):
                table[cols[0].strip()] = cols[1].strip().strip('"')
    return table


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    out = ap.parse_args().out
    pos = star_positions()
    full = names()
    records = ["2000.0"]
    kept = dropped = 0
    with open(LINES, encoding="ascii") as f:
        for line in f:
            cols = line.split()
            if len(cols) < 2 or line.startswith("#"):
                continue
            abbr, hips = cols[0], [int(c) for c in cols[2:]]
            segs = []
            for a, b in zip(hips[0::2], hips[1::2]):
                if a in pos and b in pos:
                    segs.append((pos[a], pos[b]))
                else:
                    dropped += 1
            if not segs:
                continue
            kept += len(segs)
            # The name stands at the mean of the figure's stars, taken on the sphere.
            x = y = z = 0.0
            for p, q in segs:
                for ra, dec in (p, q):
                    r, d = math.radians(ra * 15), math.radians(dec)
                    x += math.cos(d) * math.cos(r)
                    y += math.cos(d) * math.sin(r)
                    z += math.sin(d)
            ra = (math.degrees(math.atan2(y, x)) / 15) % 24
            dec = math.degrees(math.atan2(z, math.hypot(x, y)))
            records.append(f"N '{abbr}' '{full.get(abbr, abbr)}' {ra:9.6f} {dec:9.5f}")
            for (r1, d1), (r2, d2) in segs:
                records.append(f"L '{abbr}' {r1:9.6f} {d1:9.5f} {r2:9.6f} {d2:9.5f}")
    with open(os.path.join(out, "CONSTELL.TXT"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(records) + "\n")
    print(f"{kept} lines kept, {dropped} left out (a star not in the catalogue)")


if __name__ == "__main__":
    main()
