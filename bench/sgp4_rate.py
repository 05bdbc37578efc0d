#!/usr/bin/python3
"""python-sgp4 side of bench/sgp4_rate.cpp: SGP4 propagations per second of the sets in the element
file argv[1] at tsince = 0, 10, ..., 1440 minutes. Prints one line: ns per propagation, the count, and
the sum of the x coordinates (km) as a check that the same work was done."""
import sys
import time
from importlib.metadata import version

from sgp4.api import WGS72OLD, Satrec, accelerated

lines = open(sys.argv[1]).read().split("\n")
sats = []
i = 0
while i + 1 < len(lines):
    if lines[i].startswith("1 ") and lines[i + 1].startswith("2 "):
        sats.append(Satrec.twoline2rv(lines[i], lines[i + 1], WGS72OLD))
        i += 1
    i += 1
times = [float(t) for t in range(0, 1441, 10)]


def one_round():
    total = 0.0
    for s in sats:
        f = s.sgp4_tsince
        for t in times:
            e, r, v = f(t)
            if e == 0:
                total += r[0]
    return total


count, total = 0, 0.0
start = time.perf_counter()
while True:
    total = one_round()
    count += len(sats) * len(times)
    elapsed = time.perf_counter() - start
    if elapsed >= 2.0:
        break
print("python-sgp4 %s%s ns_per_propagation=%.1f propagations=%d sum_x=%.3f"
      % (version("sgp4"), " (C++ extension)" if accelerated else " (pure Python)",
         elapsed * 1e9 / count, count, total))
