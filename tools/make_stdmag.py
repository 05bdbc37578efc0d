#!/usr/bin/env python3
"""Writes data/STDMAG.TXT, the standard magnitudes of the brightest satellites that visual observers
have measured, from the satellite database of Debian's `previsat` package (donnees.sat).

Usage: python3 tools/make_stdmag.py DONNEES.SAT [COUNT] > data/STDMAG.TXT

DONNEES.SAT is /usr/share/Astropedia/PreviSat/data/donnees.sat once the package is installed, or the
same file unpacked without installing it:
    apt-get download previsat && dpkg -x previsat_*.deb /tmp/previsat
COUNT (default 300) is how many objects are kept: those still in orbit when the database was made
whose standard magnitude comes from visual observations (flag "v"), brightest first. The database's
magnitude is the visual magnitude at 1000 km range, half illuminated (90 degrees phase), which is the
definition MagFile uses.
"""
import sys


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    with open(path, encoding="latin-1") as f:
        header = f.readline()
        reentry_at, name_at = header.index("rentree"), header.index("nom usuel")
        rows = []
        for line in f:
            fields = line.split()
            if len(fields) < 9:
                continue
            number, mag, flag = fields[0], float(fields[5]), fields[6]
            reentered = line[reentry_at:reentry_at + 10].strip()
            if flag != "v" or mag >= 99 or reentered:
                continue
            rows.append((mag, number, line[name_at:].strip()))
    rows.sort(key=lambda r: (r[0], r[1]))
    print("# Standard magnitudes: visual magnitude at 1000 km range and 90 degrees phase angle (half phase).")
    print("# Catalogue number, magnitude, then the name as a comment. Made by tools/make_stdmag.py;")
    print("# source and terms in data/README.md.")
    for mag, number, name in rows[:count]:
        print(f"{number}  {mag:4.1f}  {name}")


if __name__ == "__main__":
    main()
