// Local mean sidereal time, the one formula the map instant, the track drawing and the pass search use.
#pragma once

#include "astro/angles.h"
#include "state/constants.h"

// Local mean sidereal time in degrees, [0, 360), at Julian date jd (UT) whose UT time of day is u
// degrees, for a site at east longitude siteLong degrees: GMST at 0h UT by the IAU 1982 polynomial in
// Julian centuries from J2000 (taken with the time of day in T, so the sum advances 360.98565 degrees
// per day), plus u and the longitude. u may leave 0..360 when a zone moves the instant into another
// UT day. Inline: every track and search sample needs it.
inline double local_sidereal(double jd, double u, double siteLong) {
    const double t = (jd - EPOCHS.J2000) / 36525.0;
    return FMOD360(100.460618 + 36000.77005 * t + 0.000388 * t * t + siteLong + u);
}
