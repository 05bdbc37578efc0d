#!/usr/bin/python3
# Reference places of the IRIS pass over Boulder on 2018-01-21 used by tests/tracks: rise above 0 deg,
# entry into the Earth's shadow, and azimuth/elevation at two instants, from PyEphem (python3-ephem),
# no refraction. Prints the C++ table rows.
import math
import ephem

L1 = "1 39197U 13033A   18020.68431051  .00000114  00000-0  22651-4 0  9994"
L2 = "2 39197  97.9303 203.9328 0027547 189.2474 170.8233 14.78490547246228"
sat = ephem.readtle("IRIS", L1, L2)
obs = ephem.Observer()
obs.lat, obs.lon, obs.elevation, obs.pressure = "40.015", "-105.27", 1655, 0
start = ephem.Date("2018/1/21 11:58:00")
prev_alt, prev_ecl = None, None
for k in range(0, 16 * 60):
    obs.date = start + k * ephem.second
    sat.compute(obs)
    if prev_alt is not None and prev_alt < 0 <= sat.alt:
        print("// rises at", obs.date)
    if prev_ecl is not None and sat.eclipsed != prev_ecl:
        print("// enters the shadow at", obs.date)
    prev_alt, prev_ecl = sat.alt, sat.eclipsed
for t in ("2018/1/21 12:03:00", "2018/1/21 12:09:00"):
    obs.date = ephem.Date(t)
    sat.compute(obs)
    print("{\"%s\", %.3f, %.3f, %s}," % (t, math.degrees(sat.az), math.degrees(sat.alt), "true" if sat.eclipsed else "false"))

# Passes above 10 degrees from 11:50 UT for the pass-search tests, by a scan in whole seconds: the
# first and last seconds at or above 10 degrees, and the highest second.
start = ephem.Date("2018/1/21 11:50:00")
inside, best = False, None
for k in range(0, 13 * 3600):
    obs.date = start + k * ephem.second
    sat.compute(obs)
    alt = math.degrees(sat.alt)
    if alt >= 10 and not inside:
        inside, first, best = True, obs.date, (alt, obs.date, math.degrees(sat.az))
    if inside and alt >= 10:
        last = obs.date
        if alt > best[0]:
            best = (alt, obs.date, math.degrees(sat.az))
    if inside and alt < 10:
        inside = False
        print("// above 10 deg from %s to %s, highest %.2f deg at az %.2f at %s" % (first, last, best[0], best[2], best[1]))
