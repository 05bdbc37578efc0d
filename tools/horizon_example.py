#!/usr/bin/env python3
"""Writes examples/horizon.txt, the made-up land outline of the horizon example (examples/land.cfg).

The outline is invented, not surveyed: a skyline seen from the example site in Sydney (33.8688 S,
151.2093 E, 58 m), running from the east through the south to the west. Each point is given by its
azimuth and distance from the site and its height; the file holds them as the program reads land
contour text files: latitude and longitude in degrees (east positive) and height in km, one point a
line. Lines that are not three numbers (like the comment lines at the top) are passed over.

    python3 tools/horizon_example.py > examples/horizon.txt
"""
import math

SITE_LAT, SITE_LON = -33.8688, 151.2093
EARTH_KM = 6371.0

# (azimuth deg, distance km, height km) knots of the skyline; points are interpolated between them.
KNOTS = [
    (90, 9.0, 0.0),     # the sea shore to the east
    (110, 7.0, 0.0),
    (125, 5.0, 0.06),   # a headland
    (135, 3.5, 0.12),
    (145, 60.0, 0.02),  # a distant low coast beyond the sea horizon: folded down onto the horizon
    (155, 60.0, 0.02),
    (160, 6.0, 0.15),   # the near hills begin
    (172, 4.0, 0.32),
    (180, 3.2, 0.45),   # a peak due south
    (186, 4.2, 0.30),
    (200, 6.0, 0.38),
    (215, 8.0, 0.42),
    (235, 9.0, 0.25),
    (250, 12.0, 0.30),
    (270, 15.0, 0.20),  # dwindling to the west
]


def destination(az_deg, km):
    """Latitude and longitude (degrees) at a distance along an azimuth on a sphere."""
    lat1, lon1 = math.radians(SITE_LAT), math.radians(SITE_LON)
    az, d = math.radians(az_deg), km / EARTH_KM
    lat2 = math.asin(math.sin(lat1) * math.cos(d) + math.cos(lat1) * math.sin(d) * math.cos(az))
    lon2 = lon1 + math.atan2(math.sin(az) * math.sin(d) * math.cos(lat1),
                             math.cos(d) - math.sin(lat1) * math.sin(lat2))
    return math.degrees(lat2), math.degrees(lon2)


def main():
    print("# Made-up horizon outline for the Sydney example site (see tools/horizon_example.py).")
    print("# latitude (deg), longitude (deg east), height (km); one point a line, one curve.")
    for (a0, d0, h0), (a1, d1, h1) in zip(KNOTS, KNOTS[1:]):
        steps = int(a1 - a0)
        for i in range(steps):
            t = i / steps
            # A little ripple on the heights so that the hills do not look drawn with a ruler.
            ripple = 0.015 * math.sin(7.3 * (a0 + t * (a1 - a0))) if h0 > 0.05 else 0.0
            lat, lon = destination(a0 + t * (a1 - a0), d0 + t * (d1 - d0))
            print(f"{lat:.5f} {lon:.5f} {h0 + t * (h1 - h0) + ripple:.3f}")
    a, d, h = KNOTS[-1]
    lat, lon = destination(a, d)
    print(f"{lat:.5f} {lon:.5f} {h:.3f}")


if __name__ == "__main__":
    main()
