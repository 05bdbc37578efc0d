#!/usr/bin/python3
"""Visible passes by an independent computation, compared with `vespra --passes --visible`.

A pass is visible while the satellite is at least MINELEV degrees up (geometric, no refraction), outside
the Earth's umbra (a conical shadow of the Sun; the penumbra counts as sunlit), and the Sun is below
TWILIGHT degrees at the site (geometric, geodetic zenith). The satellite comes from skyfield (python-sgp4
with WGS-72 old constants, opsmode 'a'; WGS-84 geodetic site), the Sun from PyEphem (astrometric J2000
place, which matches skyfield's GCRS positions to well below the precision needed here). The window is
scanned every second; each edge is then bisected to 10 ms.

Usage: /usr/bin/python3 tools/visible_skyfield.py VESPRA CONFIG NAME START DAYS
         runs VESPRA --passes --visible --sat NAME --from START --days DAYS --format csv CONFIG in the
         current folder, reads the site and element file (relative to the current folder) from CONFIG,
         and prints both lists and the largest differences.
         Exit status 0 when the lists hold the same passes, in rise order, within 2 s.
START is an ISO date-time in UT, e.g. 2018-01-21T00:00:00Z.
"""
import csv
import datetime as dt
import io
import math
import subprocess
import sys

import ephem
import numpy as np
from skyfield.api import load, wgs84

from allsat_skyfield import satellite  # python-sgp4 with this project's constants

EARTH_KM = 6378.135
SUN_KM = 696000.0
AU_KM = 149597870.7


def read_config(path):
    keys = {}
    for line in open(path, encoding="utf-8", errors="replace"):
        if "=" in line:
            k, v = line.rstrip("\r\n").split("=", 1)
            keys[k.strip().lower()] = v.strip()
    return keys


def read_sets(path, name):
    lines = [l.rstrip("\r\n") for l in open(path, encoding="latin-1")]
    found, title = [], None
    for i, l in enumerate(lines):
        if l.startswith("1 ") and i + 1 < len(lines) and lines[i + 1].startswith("2 "):
            n = (title or "").strip()
            if name.upper() in n.upper() or l[2:7].strip() == name:
                found.append((n, l, lines[i + 1]))
            title = None
        elif not l.startswith("2 "):
            title = l
    return found


class Sky:
    """The Sun for one site: its geocentric J2000 vector (km) and its altitude at the site (degrees)."""

    def __init__(self, lat, lon, height):
        self.obs = ephem.Observer()
        self.obs.lat, self.obs.lon, self.obs.elevation = str(lat), str(lon), height
        self.obs.pressure = 0  # geometric

    def at(self, when):
        d = ephem.Date(when.replace(tzinfo=None))
        s = ephem.Sun(d)
        r = s.earth_distance * AU_KM
        ra, de = float(s.a_ra), float(s.a_dec)
        vec = np.array([math.cos(de) * math.cos(ra), math.cos(de) * math.sin(ra), math.sin(de)]) * r
        self.obs.date = d
        s.compute(self.obs)
        return vec, math.degrees(float(s.alt))


def in_umbra(sat_km, sun_km):
    d = np.linalg.norm(sun_km)
    u = sun_km / d
    along = -(sat_km @ u)
    if along <= 0:
        return False
    perp = np.linalg.norm(sat_km + along * u)
    # The umbra narrows from the Earth's radius by (Rsun - Rearth) / D per km behind the Earth.
    return perp < EARTH_KM - along * (SUN_KM - EARTH_KM) / d


def visible_passes(sat, site, sky, ts, start, days, minel, twilight):
    n = int(days * 86400) + 1
    secs = np.arange(n)
    t = ts.utc(start.year, start.month, start.day, start.hour, start.minute, start.second + secs)
    el = (sat - site).at(t).altaz()[0].degrees
    up = el >= minel

    def ok(when):
        """Visible at one instant (a datetime, UT)."""
        tt = ts.from_datetime(when)
        e = (sat - site).at(tt).altaz()[0].degrees
        if e < minel:
            return False
        sun, alt = sky.at(when)
        return alt < twilight and not in_umbra(sat.at(tt).position.km, sun)

    flags = np.zeros(n, dtype=bool)
    for i in np.nonzero(up)[0]:
        flags[i] = ok(start + dt.timedelta(seconds=int(i)))

    def edge(i0, i1):
        """The instant between seconds i0 (one state) and i1 (the other) where the state changes."""
        lo, hi = float(i0), float(i1)
        first = ok(start + dt.timedelta(seconds=lo))
        for _ in range(7):
            mid = (lo + hi) / 2
            if ok(start + dt.timedelta(seconds=mid)) == first:
                lo = mid
            else:
                hi = mid
        return start + dt.timedelta(seconds=(lo + hi) / 2)

    passes = []
    i = 0
    while i < n:
        if not flags[i]:
            i += 1
            continue
        j = i
        while j + 1 < n and flags[j + 1]:
            j += 1
        rise = edge(i - 1, i) if i > 0 else start
        end = edge(j, j + 1) if j + 1 < n else start + dt.timedelta(seconds=j)
        k = i + int(np.argmax(el[i:j + 1]))
        passes.append((rise, start + dt.timedelta(seconds=int(k)), end, float(el[k])))
        i = j + 1
    return passes


def iso(text):
    return dt.datetime.fromisoformat(text.replace("Z", "+00:00")).astimezone(dt.timezone.utc)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    vespra, config, name, start_text, days = sys.argv[1:]
    cfg = read_config(config)
    lat, lon, height = float(cfg["lat"]), float(cfg["long"]), float(cfg.get("alt", "0"))
    minel = float(cfg.get("minelev", "10"))
    twilight = float(cfg.get("twilight", "-6"))
    ts = load.timescale()
    start = iso(start_text)
    site = wgs84.latlon(lat, lon, elevation_m=height)
    sky = Sky(lat, lon, height)
    expected = []
    for title, l1, l2 in read_sets(cfg["ephemfile"], name):
        for p in visible_passes(satellite(l1, l2, ts), site, sky, ts, start, float(days), minel, twilight):
            expected.append((l1[2:7].strip(), title) + p)
    expected.sort(key=lambda p: p[2])

    run = subprocess.run([vespra, "--passes", "--visible", "--sat", name, "--from", start_text, "--days", days,
                          "--format", "csv", config], capture_output=True, text=True)
    sys.stderr.write(run.stderr)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    got = [(r["catalog_number"], r["name"], iso(r["rise_utc"]), iso(r["peak_utc"]), iso(r["end_utc"]),
            float(r["peak_elevation_deg"])) for r in rows]

    print("site %.4f %.4f %.0f m, MinElev %.1f, Twilight %.1f, %s for %s days, sets matching %r"
          % (lat, lon, height, minel, twilight, start_text, days, name))
    print("independent: %d passes; vespra (exit %d): %d passes" % (len(expected), run.returncode, len(got)))
    for e in expected:
        print("  expected #%s %-14s rise %s peak %s (%4.1f deg) end %s"
              % (e[0], e[1][:14], e[2].strftime("%m-%d %H:%M:%S.%f")[:-4], e[3].strftime("%H:%M:%S"), e[5],
                 e[4].strftime("%H:%M:%S.%f")[:-4]))
    for g in got:
        print("  vespra   #%s %-14s rise %s peak %s (%4.1f deg) end %s"
              % (g[0], g[1][:14], g[2].strftime("%m-%d %H:%M:%S"), g[3].strftime("%H:%M:%S"), g[5],
                 g[4].strftime("%H:%M:%S")))
    ordered = all(got[i][2] <= got[i + 1][2] for i in range(len(got) - 1))
    worst = 0.0
    same = len(got) == len(expected)
    if same:
        for e, g in zip(expected, got):
            if e[0] != g[0]:
                same = False
            worst = max(worst, abs((e[2] - g[2]).total_seconds()), abs((e[4] - g[4]).total_seconds()))
    print("same passes: %s; sorted by rise: %s; largest rise/end difference: %.2f s"
          % ("yes" if same else "no", "yes" if ordered else "no", worst))
    sys.exit(0 if same and ordered and worst <= 2.0 else 1)


if __name__ == "__main__":
    main()
