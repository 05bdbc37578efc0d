#!/usr/bin/python3
"""Passes of every set of an element file by skyfield's find_events, for bench/allsat.cpp (timing) and for
checking an all-satellite report against an independent pass finder.

The sets are propagated by python-sgp4 with this project's constants (WGS-72 old, opsmode 'a'); the site
is geodetic (WGS-84); elevations are geometric (no refraction).

Usage: /usr/bin/python3 tools/allsat_skyfield.py events ELEMENTS START HOURS MINELEV LAT LON HEIGHT_M
         prints "sets=N events=N seconds=S" (the search time alone, sets loaded beforehand)
       /usr/bin/python3 tools/allsat_skyfield.py compare ELEMENTS START HOURS MINELEV LAT LON HEIGHT_M ZONE REPORT
         matches the passes of REPORT (text report, times on the zone clock ZONE hours east) with
         find_events and prints the largest differences of rise, set, peak time and peak elevation.
START is an ISO date-time in UT, e.g. 2018-01-21T00:00:00.
"""
import datetime as dt
import sys
import time

from sgp4.api import WGS72OLD, Satrec
from skyfield.api import EarthSatellite, load, wgs84


def read_sets(path):
    sets, name = [], None
    lines = [l.rstrip("\r\n") for l in open(path, encoding="latin-1")]
    i = 0
    while i < len(lines):
        l = lines[i]
        if l.startswith("1 ") and len(l) >= 69 and i + 1 < len(lines) and lines[i + 1].startswith("2 "):
            sets.append((name or "", l, lines[i + 1]))
            i += 2
            name = None
            continue
        name = l
        i += 1
    return sets


def satellite(l1, l2, ts):
    s = Satrec.twoline2rv(l1, l2, WGS72OLD)
    epoch = s.jdsatepoch + s.jdsatepochF - 2433281.5
    s.sgp4init(WGS72OLD, 'a', s.satnum, epoch, s.bstar, s.ndot, s.nddot, s.ecco, s.argpo, s.inclo, s.mo,
               s.no_kozai, s.nodeo)
    return EarthSatellite.from_satrec(s, ts)


def events(args):
    path, start, hours, minel, lat, lon, h = args[:7]
    ts = load.timescale()
    t0d = dt.datetime.fromisoformat(start).replace(tzinfo=dt.timezone.utc)
    t0 = ts.from_datetime(t0d)
    t1 = ts.from_datetime(t0d + dt.timedelta(hours=float(hours)))
    site = wgs84.latlon(float(lat), float(lon), elevation_m=float(h))
    sats = []
    for name, l1, l2 in read_sets(path):
        try:
            sats.append((name, l1, satellite(l1, l2, ts)))
        except Exception:
            pass
    return ts, t0, t1, site, float(minel), sats


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    ts, t0, t1, site, minel, sats = events(args)
    found = {}
    n = 0
    clock = time.perf_counter()
    for name, l1, sat in sats:
        try:
            t, e = sat.find_events(site, t0, t1, altitude_degrees=minel)
        except Exception:
            continue
        n += len(t)
        found[l1[2:7].strip()] = (sat, list(zip(t.tt, e)))
    seconds = time.perf_counter() - clock
    if mode == "events":
        print("sets=%d events=%d seconds=%.3f" % (len(sats), n, seconds))
        return
    zone = float(args[7])
    compare(args[8], found, ts, site, zone, t0, minel)


def parse_report(path, zone):
    """The passes of a text report. The file is UTF-8 and its columns count characters (a degree sign is
    one), so each line is decoded before it is sliced; lines that are no pass record are passed over."""
    passes = []
    for l in open(path, encoding="utf-8").read().split("\n")[2:]:
        if len(l) < 72 or l[2] != "/" or l[11] != ":":
            continue
        mo, d, y = (int(x) for x in l[0:8].split("/"))
        date = dt.datetime(2000 + y, mo, d, tzinfo=dt.timezone.utc)

        def at(col):
            h, m, s = (int(x) for x in l[col:col + 8].split(":"))
            return dt.timedelta(hours=h, minutes=m, seconds=s)

        rise = date + at(9)
        peak = date + at(28)
        end = date + at(47)
        while peak < rise:
            peak += dt.timedelta(days=1)
        while end < peak:
            end += dt.timedelta(days=1)
        off = dt.timedelta(hours=zone)
        # The catalogue number ends in column 72 (a longer one runs past it); the set's name follows.
        tokens = l[64:].split()
        number = tokens[1] if tokens[0].startswith("+") else tokens[0]
        passes.append((number, rise - off, peak - off, end - off, int(l[42:44])))
    return passes


def altitudes(sat, site, ts, jds):
    return (sat - site).at(ts.tt_jd(jds)).altaz()[0].degrees


def refine_crossing(sat, site, ts, jd, minel, rising):
    """The instant near jd (TT) at which the elevation crosses minel, rising or setting: a 1 s scan of
    the four minutes about jd, then bisection to a millisecond. find_events alone can be a minute off."""
    import numpy as np
    grid = jd + (np.arange(-120, 121) / 86400.0)
    alt = altitudes(sat, site, ts, grid) - minel
    for i in range(len(grid) - 1):
        if (alt[i] < 0 <= alt[i + 1]) if rising else (alt[i] >= 0 > alt[i + 1]):
            lo, hi = grid[i], grid[i + 1]
            for _ in range(12):
                mid = (lo + hi) / 2
                above = altitudes(sat, site, ts, np.array([mid]))[0] >= minel
                if above == rising:
                    hi = mid
                else:
                    lo = mid
            return (lo + hi) / 2
    return jd


def highest(sat, site, ts, jd0, jd1):
    """Time (TT) and elevation of the highest point between jd0 and jd1: a scan every 10 s, then every
    0.1 s about the best sample."""
    import numpy as np
    grid = np.arange(jd0, jd1, 10 / 86400.0)
    alt = altitudes(sat, site, ts, grid)
    k = int(np.argmax(alt))
    fine = grid[k] + np.arange(-100, 101) / 864000.0
    alt2 = altitudes(sat, site, ts, fine)
    j = int(np.argmax(alt2))
    return fine[j], alt2[j]


def compare(report, found, ts, site, zone, t0, minel):
    t0d = t0.utc_datetime()
    worst = {"rise": 0, "set": 0, "peak time": 0, "peak elevation": 0}
    rawWorst = {}
    twoMaxima = 0
    allDiffs = []
    matched = skipped = 0
    for norad, rise, peak, end, peakEl in parse_report(report, zone):
        if norad not in found:
            skipped += 1
            continue
        sat, ev = found[norad]
        times = [(ts.tt_jd(tt).utc_datetime(), e) for tt, e in ev]
        # Passes that begin at the window's start or end at its end are cut by the window, not found.
        rises = [t for t, e in times if e == 0 and abs((t - rise).total_seconds()) < 600]
        sets = [t for t, e in times if e == 2 and abs((t - end).total_seconds()) < 600]
        if not rises or not sets or (rise - t0d).total_seconds() < 1:
            skipped += 1
            continue
        r, s = rises[0], sets[0]
        culms = [t for t, e in times if e == 1 and r <= t <= s]
        if not culms:
            skipped += 1
            continue
        alts = [(sat - site).at(ts.from_datetime(t)).altaz()[0].degrees for t in culms]
        k = max(range(len(alts)), key=lambda i: alts[i])
        raw = {"rise": abs((r - rise).total_seconds()), "set": abs((s - end).total_seconds()),
               "peak time": abs((culms[k] - peak).total_seconds())}
        for key, v in raw.items():
            rawWorst[key] = max(rawWorst.get(key, 0), v)
        # find_events' instants refined by root-finding and a scan for the highest point.
        rjd = refine_crossing(sat, site, ts, ts.from_datetime(r).tt, minel, True)
        sjd = refine_crossing(sat, site, ts, ts.from_datetime(s).tt, minel, False)
        pjd, pel = highest(sat, site, ts, rjd, sjd)
        if len(culms) > 1:
            twoMaxima += 1
        tt = lambda d: ts.from_datetime(d).tt
        # The report's peak elevation is rounded to a whole degree; its times to the second.
        diffs = {"rise": abs(rjd - tt(rise)) * 86400, "set": abs(sjd - tt(end)) * 86400,
                 "peak time": abs(pjd - tt(peak)) * 86400, "peak elevation": abs(pel - peakEl)}
        for key, v in diffs.items():
            worst[key] = max(worst[key], v)
        allDiffs.append((max(diffs["rise"], diffs["set"]), norad, rise))
        matched += 1
    print("passes matched %d (%d with two or more maxima), not comparable %d" % (matched, twoMaxima, skipped))
    for key, v in rawWorst.items():
        print("find_events alone: largest %s difference %.2f s" % (key, v))
    print("find_events refined by root-finding:")
    for key, v in worst.items():
        print("largest %s difference: %.2f %s" % (key, v, "deg" if key == "peak elevation" else "s"))
    allDiffs.sort(reverse=True)
    print("passes with a rise or set more than 2 s off: %d" % sum(1 for d in allDiffs if d[0] > 2))
    for d in allDiffs[:int(sys.argv[-1]) if sys.argv[-1].isdigit() and len(sys.argv) > 11 else 0]:
        print("  %.1f s #%s %s" % d)


if __name__ == "__main__":
    main()
