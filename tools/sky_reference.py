#!/usr/bin/python3
"""Reference places of a few stars for the star-pass test, from PyEphem (Debian python3-ephem), an
independent implementation: the astrometric place of a J2000 catalogue star (with its proper motion) for
the mean equinox and epoch of each date.

    /usr/bin/python3 tools/sky_reference.py > tests/sky/fixtures/star_places.csv

Columns: name, RA J2000 (hours), Dec J2000 (degrees), proper motion in RA times cos Dec and in Dec
(mas/yr), Julian date (UT), RA and Dec of date (hours, degrees).

    /usr/bin/python3 tools/sky_reference.py --apparent > tests/sky/fixtures/apparent_places.csv

Apparent geocentric places (precession, proper motion, nutation and annual aberration, equinox of date)
of bright stars of the shipped catalogue, from PyEphem's own star list. Columns: name, SAO number,
Julian date (UT), RA and Dec of date (hours, degrees).
"""
import math
import sys

import ephem

STARS = [  # Hipparcos positions (J2000, epoch 2000) and proper motions
    ("61 Cyg A", "21:06:53.94", "38:44:57.9", 4168.0, 3269.0),
    ("Sirius", "6:45:08.92", "-16:42:58.0", -546.0, -1223.1),
    ("Polaris", "2:31:49.09", "89:15:50.8", 44.5, -11.9),
    ("Arcturus", "14:15:39.67", "19:10:56.7", -1093.5, -1999.4),
    ("Acrux", "12:26:35.89", "-63:05:56.7", -35.4, -14.7),
]
DATES = ["1900/1/1", "1950/6/1", "2024/3/20", "2100/1/1"]

if "--apparent" in sys.argv:
    SHIPPED = [("Sirius", 151881), ("Polaris", 308), ("Arcturus", 100944), ("Vega", 67174), ("Canopus", 234480),
               ("Achernar", 232481), ("Deneb", 49941), ("Rigel", 131907)]
    print("# name, sao, jd, ra_h, dec_deg")
    for name, sao in SHIPPED:
        s = ephem.star(name)
        for d in DATES:
            date = ephem.Date(d)
            s.compute(date)
            print(f"{name},{sao},{float(date) + 2415020.0:.5f},{math.degrees(s.g_ra) / 15:.8f},"
                  f"{math.degrees(s.g_dec):.7f}")
    sys.exit(0)

print("# name, ra2000_h, dec2000_deg, pmra_mas, pmdec_mas, jd, ra_h, dec_deg")
for name, ra, dec, pmra, pmdec in STARS:
    s = ephem.FixedBody()
    s._ra, s._dec = ephem.hours(ra), ephem.degrees(dec)
    s._pmra, s._pmdec, s._epoch = pmra, pmdec, ephem.J2000
    for d in DATES:
        date = ephem.Date(d)
        s.compute(date, epoch=date)
        jd = float(date) + 2415020.0
        print(f"{name},{math.degrees(s._ra) / 15:.8f},{math.degrees(s._dec):.7f},{pmra},{pmdec},{jd:.5f},"
              f"{math.degrees(s.a_ra) / 15:.8f},{math.degrees(s.a_dec):.7f}")
