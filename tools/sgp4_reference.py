#!/usr/bin/python3
"""Reference states for the SGP4 verification test: every set of python-sgp4's verification file
SGP4-VER.TLE (near-earth and deep-space), propagated by python-sgp4 with the old WGS-72 constants
and the 'a' (AFSPC) operation mode, at the times the file lists for the set.

Usage: /usr/bin/python3 tools/sgp4_reference.py [SGP4-VER.TLE] > tests/sgp/fixtures/sgp4_ver_reference.txt
       /usr/bin/python3 tools/sgp4_reference.py tests/sgp/fixtures/sgp4_edge_deep.tle \
           > tests/sgp/fixtures/sgp4_edge_deep_reference.txt   (sets of our own in the same layout)

The file gives after line 2 of each set a start, stop and step in minutes. The times written are 0,
then start, start + step, ... while below stop, then stop (as the verification driver of the
revised report steps them), without stopping at an error.

Output: per set a line "SET <catalogue number> <near|deep>" (deep: period of 225 minutes or more),
its line 1 and line 2 cut to 69 columns, then one line per time: tsince (min), x, y, z (km), xdot,
ydot, zdot (km/s); or tsince, "ERR" and python-sgp4's error code (1 mean eccentricity out of range,
2 mean motion below zero, 3 perturbed eccentricity out of range, 4 semi-latus rectum below zero,
6 radius below one earth radius) and its message.
"""
import math
import os
import subprocess
import sys
from importlib.metadata import version

from sgp4.api import WGS72OLD, Satrec


def default_path():
    out = subprocess.run(["dpkg", "-L", "python3-sgp4"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.endswith("SGP4-VER.TLE"):
            return line
    sys.exit("SGP4-VER.TLE not found: install python3-sgp4 or give its path")


def satellite(l1, l2):
    """python-sgp4's satellite for the two lines, initialised in the 'a' operation mode."""
    s = Satrec.twoline2rv(l1, l2, WGS72OLD)
    epoch = (s.jdsatepoch - 2433281.5) + s.jdsatepochF
    s.sgp4init(WGS72OLD, 'a', s.satnum, epoch, s.bstar, s.ndot, s.nddot, s.ecco, s.argpo, s.inclo,
               s.mo, s.no_kozai, s.nodeo)
    return s


def times(start, stop, step):
    out = [0.0]
    t = start
    while t < stop - 1e-9:
        out.append(t)
        t += step
    out.append(stop)
    seen, unique = set(), []
    for t in out:
        key = round(t, 7)
        if key not in seen:
            seen.add(key)
            unique.append(t)
    return unique


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else default_path()
    with open(path) as f:
        lines = [l.rstrip("\n") for l in f]
    print("# python-sgp4 %s, WGS-72 old constants, opsmode 'a', from %s" %
          (version("sgp4"), os.path.basename(path)))
    for i, l1 in enumerate(lines[:-1]):
        full2 = lines[i + 1]
        if not (l1.startswith("1 ") and full2.startswith("2 ")):
            continue
        l1, l2 = l1[:69], full2[:69]
        start, stop, step = (float(x) for x in full2[69:].split())
        sat = satellite(l1, l2)
        deep = 2.0 * math.pi / sat.no_unkozai >= 225.0
        print("SET %s %s" % (l2[2:7], "deep" if deep else "near"))
        print(l1)
        print(l2)
        for t in times(start, stop, step):
            err, r, v = sat.sgp4_tsince(t)
            if err != 0:
                print("%.7f ERR %d %s" % (t, err, sat.error_message))
                continue
            print("%.7f %.9f %.9f %.9f %.12f %.12f %.12f" % ((t,) + tuple(r) + tuple(v)))


if __name__ == "__main__":
    main()
