#!/usr/bin/python3
"""Reference positions for the SGP4 test: every near-earth set (period under 225 minutes) of
python-sgp4's verification file SGP4-VER.TLE, propagated by python-sgp4 with the old WGS-72
constants from -1440 to +1440 minutes in steps of 60.

Usage: /usr/bin/python3 tools/sgp4_reference.py [SGP4-VER.TLE] > tests/sgp/fixtures/sgp4_ver_reference.txt

Output: per set a line "SET <catalogue number>", its line 1 and line 2 cut to 69 columns, then one line
per time: tsince (min), x, y, z (km), xdot, ydot, zdot (km/s) and a flag: "F" where python-sgp4 has raised
the decayed eccentricity to its floor of 1e-6 (the project's SGP4 takes 0 there), "-" otherwise. Times at
which python-sgp4 reports an error (a decayed satellite, an eccentricity out of range) are left out.
"""
import os
import subprocess
import sys

import sgp4
from importlib.metadata import version as _v
from sgp4.api import WGS72OLD, Satrec


def default_path():
    out = subprocess.run(["dpkg", "-L", "python3-sgp4"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.endswith("SGP4-VER.TLE"):
            return line
    return os.path.join(os.path.dirname(sgp4.__file__), "SGP4-VER.TLE")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else default_path()
    with open(path) as f:
        lines = [l.rstrip("\n") for l in f]
    print("# python-sgp4 %s, WGS-72 old constants, from %s" % (_v("sgp4"),
                                                              os.path.basename(path)))
    for i, l1 in enumerate(lines[:-1]):
        l2 = lines[i + 1]
        if not (l1.startswith("1 ") and l2.startswith("2 ")):
            continue
        l1, l2 = l1[:69], l2[:69]
        sat = Satrec.twoline2rv(l1, l2, WGS72OLD)
        if 1440.0 / (sat.no_kozai * 1440.0 / (2.0 * 3.141592653589793)) >= 225.0:
            continue
        print("SET %s" % l2[2:7])
        print(l1)
        print(l2)
        for t in range(-1440, 1441, 60):
            err, r, v = sat.sgp4_tsince(float(t))
            if err != 0:
                continue
            flag = "F" if sat.em <= 1e-6 else "-"
            print("%6d %17.9f %17.9f %17.9f %14.9f %14.9f %14.9f %s" % ((t,) + tuple(r) + tuple(v) + (flag,)))


if __name__ == "__main__":
    main()
