#!/usr/bin/env python3
"""Builds Vespra's star catalogue, its catalogue-number index, the star-name file and the deep-sky file
from public catalogues that Debian packages carry.

    tools/make_catalogue.py [--out DIR]        the shipped files MAG6.DAT, MAG6.IDX, STARNAME.TXT,
                                               DEEPSKY.TXT (default DIR: the repository's data/)
    tools/make_catalogue.py --large FILE       a large catalogue (Hipparcos and Tycho stars to about
                                               magnitude 8, about 126,000) for benchmarks; no index

Sources (see data/README.md for their terms):
  /usr/share/xplanet/stars/BSC                       (xplanet) Bright Star Catalogue, 5th revised ed.:
                                                     J2000 dec, RA, V magnitude, Flamsteed/Bayer name,
                                                     HR, HD, SAO
  /usr/share/stellarium/stars/default/cross-id.dat   (stellarium-data) HIP/SAO/HD/HR cross-identifications
  /usr/share/stellarium/stars/default/hip_pm.dat     (stellarium-data) Hipparcos proper motions, mas/yr
  /usr/share/stellarium/skycultures/western/star_names.fab   (stellarium-data) proper names by HIP
  /usr/share/kstars/OpenNGC.kscat                    (kstars-data) OpenNGC NGC/IC catalogue (SQLite)
  /usr/share/kstars/stars.dat                        (kstars-data) Hipparcos/Tycho extract (--large only)

Star catalogue record (28 bytes, little-endian): RA hours (float64), Dec degrees (float64), magnitude
(float32), proper motion in RA in seconds of time per year (float32), proper motion in Dec in seconds of
arc per year (float32). Records ascend in RA; one final record (RA 24 h, magnitude 99) closes the file,
so a catalogue of N stars has N + 1 records.

Index record (5 bytes): SAO div 10000 (uint8), SAO mod 10000 (int16), record number from 1 (int16),
ascending by SAO number.
"""

import argparse
import math
import os
import sqlite3
import struct
import sys

BSC = "/usr/share/xplanet/stars/BSC"
CROSS_ID = "/usr/share/stellarium/stars/default/cross-id.dat"
HIP_PM = "/usr/share/stellarium/stars/default/hip_pm.dat"
STAR_NAMES = "/usr/share/stellarium/skycultures/western/star_names.fab"
OPENNGC = "/usr/share/kstars/OpenNGC.kscat"
KSTARS_STARS = "/usr/share/kstars/stars.dat"

RECORD = struct.Struct("<ddfff")
INDEX = struct.Struct("<Bhh")
SENTINEL = (24.0, 0.0, 99.0, 0.0, 0.0)

# Names preferred to the first listed one, so that the cluster rule of the name labels (prefixes Ple Cel
# Ste Alc Atl Ele Mai Mer Tay) knows every Pleiad.
NAME_OVERRIDE = {17579: "Sterope"}

# Common names that OpenNGC does not carry.
EXTRA_NAMES = {"M1": "Crab Nebula"}

DEEP_MAG_LIMIT = 14.0


def read_cross_ids():
    """HR, HD and SAO numbers to HIP numbers."""
    by_hr, by_hd, by_sao = {}, {}, {}
    with open(CROSS_ID, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            cols = line.rstrip("\n").split("\t")
            if len(cols) < 5 or not cols[0].strip():
                continue
            hip = int(cols[0])
            for table, text in ((by_sao, cols[2]), (by_hd, cols[3]), (by_hr, cols[4])):
                text = text.strip()
                if text:
                    table.setdefault(int(text), hip)
    return by_hr, by_hd, by_sao


def read_proper_motions():
    """HIP number to (pmRA*cos(dec), pmDec) in mas/yr."""
    pm = {}
    with open(HIP_PM, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            cols = line.split()
            if len(cols) >= 3:
                pm[int(cols[0])] = (float(cols[1]), float(cols[2]))
    return pm


def read_proper_names():
    """HIP number to the first listed proper name of at most 17 characters."""
    names = {}
    with open(STAR_NAMES, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "|" not in line:
                continue
            hip_text, rest = line.split("|", 1)
            start = rest.find('"')
            end = rest.find('"', start + 1)
            if start < 0 or end < 0:
                continue
            name = rest[start + 1:end]
            hip = int(hip_text)
            if hip in names or len(name) > 17 or not name.isascii():
                continue
            names[hip] = name
    for hip, name in NAME_OVERRIDE.items():
        names[hip] = name
    return names


def read_bsc():
    """The xplanet extract of the Bright Star Catalogue: list of dicts."""
    stars = []
    with open(BSC, encoding="ascii") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            q1 = line.index('"')
            q2 = line.index('"', q1 + 1)
            dec, ra, mag = (float(v) for v in line[:q1].split())
            name = line[q1 + 1:q2]
            hr, hd, sao = (int(v) for v in line[q2 + 1:].split())
            stars.append(dict(ra=ra, dec=dec, mag=mag, name=name, hr=hr, hd=hd, sao=sao))
    return stars


def to_catalogue_units(dec, pm_ra_mas, pm_dec_mas):
    """Hipparcos mas/yr (RA component times cos dec) to seconds of time and seconds of arc per year."""
    cosd = math.cos(math.radians(dec))
    pm_ra = pm_ra_mas / 1000.0 / 15.0 / cosd if cosd > 1e-6 else 0.0
    return pm_ra, pm_dec_mas / 1000.0


def write_catalogue(path, records):
    """records: (ra, dec, mag, pm_ra, pm_dec) sorted by RA; the closing record is added here."""
    with open(path, "wb") as f:
        for r in records:
            f.write(RECORD.pack(*r))
        f.write(RECORD.pack(*SENTINEL))


def designation(bsc_name):
    """BSC name field (Flamsteed 3, Bayer 3, superscript 1, constellation 3) to the label designation:
    'alp CMa', 'gam2 Leo', 'mu Cen' for Bayer stars, '58 Per' for Flamsteed-only stars, '' otherwise."""
    flam = bsc_name[0:3].strip()
    bayer = bsc_name[3:6].strip().lower()
    sup = bsc_name[6:7].strip()
    const = bsc_name[7:10].strip()
    if bayer:
        return f"{bayer}{sup} {const}".strip()
    if flam:
        return f"{flam} {const}".strip()
    return ""


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def build_shipped(out_dir):
    by_hr, by_hd, by_sao = read_cross_ids()
    pm = read_proper_motions()
    names = read_proper_names()
    stars = read_bsc()

    missing_pm = 0
    for s in stars:
        hip = by_hr.get(s["hr"]) or by_hd.get(s["hd"]) or (by_sao.get(s["sao"]) if s["sao"] else None)
        s["hip"] = hip
        if hip in pm:
            s["pm"] = to_catalogue_units(s["dec"], *pm[hip])
        else:
            s["pm"] = (0.0, 0.0)
            missing_pm += 1
    stars.sort(key=lambda s: (s["ra"], s["dec"]))

    write_catalogue(os.path.join(out_dir, "MAG6.DAT"),
                    [(s["ra"], s["dec"], s["mag"], s["pm"][0], s["pm"][1]) for s in stars])

    entries = sorted((s["sao"], rec) for rec, s in enumerate(stars, start=1) if s["sao"] > 0)
    if len(stars) > 32767:
        sys.exit("catalogue too large for 16-bit record numbers in the index")
    with open(os.path.join(out_dir, "MAG6.IDX"), "wb") as f:
        for sao, rec in entries:
            f.write(INDEX.pack(sao // 10000, sao % 10000, rec))

    lines = ["2000.0"]
    named = 0
    for s in stars:
        desig = designation(s["name"])
        name = names.get(s["hip"], "") if s["hip"] else ""
        if not desig and not name:
            continue
        if not desig:
            desig = f"HR {s['hr']}"
        named += bool(name)
        lines.append(f"{quoted(desig):10} {quoted(name):19} {s['ra']:9.6f} {s['dec']:9.5f} {s['mag']:5.2f}")
    with open(os.path.join(out_dir, "STARNAME.TXT"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    deep = build_deep_sky()
    with open(os.path.join(out_dir, "DEEPSKY.TXT"), "w", encoding="ascii", newline="\n") as f:
        f.write("2000.0\n")
        for number, name, ra, dec, mag in deep:
            f.write(f"{quoted(number):13} {quoted(name):16} {ra:9.6f} {dec:9.5f} {mag:5.2f}\n")

    print(f"MAG6.DAT: {len(stars)} stars ({missing_pm} without Hipparcos proper motion); "
          f"MAG6.IDX: {len(entries)} SAO numbers; STARNAME.TXT: {len(lines) - 1} stars, {named} named; "
          f"DEEPSKY.TXT: {len(deep)} objects")


ABBREVIATIONS = [("Galaxy", "Gal."), ("Nebula", "Neb."), ("Cluster", "Cl."), ("Globular", "Glob."),
                 ("Great", "Gr."), ("Little", "Ltl.")]


def popular_name(long_name):
    """The first common name of an OpenNGC entry that fits 14 characters, else the first that
    fits once abbreviated, else the first cut to 14; '' when it has none."""
    catalogue_prefixes = ("PGC", "UGC", "NGC", "IC ", "MCG", "ESO", "CGCG", "Mrk", "Arp", "Cl ", "LBN",
                          "LDN", "Sh2", "C ", "Ced", "vdB", "Mel", "Cr ", "Tr ", "Hickson", "HCG", "UGCA",
                          "2MASX", "IRAS", "Abell", "PN ", "Basel", "Berkeley", "Stock", "Ru ", "H ")
    candidates = []
    for part in (p.strip() for p in long_name.split(",")):
        if not part or part.startswith(catalogue_prefixes) or not part.isascii():
            continue
        if part[0].isdigit() or any(ch.isdigit() for ch in part[:3]):
            continue
        candidates.append(part)
    for part in candidates:
        if len(part) <= 14:
            return part
    for part in candidates:
        for long, short in ABBREVIATIONS:
            part = part.replace(long, short)
        if len(part) <= 14:
            return part
    return candidates[0][:14].rstrip() if candidates else ""


def build_deep_sky():
    """Messier, NGC and IC objects of OpenNGC with a magnitude to DEEP_MAG_LIMIT, sorted by RA."""
    con = sqlite3.connect(f"file:{OPENNGC}?mode=ro", uri=True)
    try:
        rows = con.execute("select type, ra, dec, magnitude, name, long_name from cat").fetchall()
    finally:
        con.close()
    objects = []
    for kind, ra_deg, dec, mag, name, long_name in rows:
        messier = name.startswith("M ")
        if mag is None or (not messier and (kind in (0, 1, 2, 255) or mag > DEEP_MAG_LIMIT)):
            continue
        if " NED" in name:
            continue  # a component of a multiple galaxy, listed by NED number
        number = name.replace(" ", "") if messier else name
        assert len(number) <= 11, number
        name = EXTRA_NAMES.get(number) or popular_name(long_name or "")
        objects.append((number, name, ra_deg / 15.0, dec, mag))
    objects.sort(key=lambda o: (o[2], o[3]))
    return objects


def build_large(path):
    """Every star of the KStars Hipparcos/Tycho text extract as a catalogue without an index."""
    records = []
    with open(KSTARS_STARS, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or len(line) < 60:
                continue
            ra = int(line[0:2]) + int(line[2:4]) / 60 + float(line[4:9]) / 3600
            sign = -1.0 if line[10] == "-" else 1.0
            dec = sign * (int(line[11:13]) + int(line[13:15]) / 60 + float(line[15:19]) / 3600)
            pm_ra_mas = float(line[19:29])
            pm_dec_mas = float(line[29:38])
            mag = float(line[46:51])
            pm_ra, pm_dec = to_catalogue_units(dec, pm_ra_mas, pm_dec_mas)
            records.append((ra, dec, mag, pm_ra, pm_dec))
    records.sort()
    write_catalogue(path, records)
    print(f"{path}: {len(records)} stars")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "data"), help="output directory")
    parser.add_argument("--large", metavar="FILE", help="write the large benchmark catalogue to FILE")
    args = parser.parse_args()
    if args.large:
        build_large(args.large)
    else:
        os.makedirs(args.out, exist_ok=True)
        build_shipped(args.out)


if __name__ == "__main__":
    main()
