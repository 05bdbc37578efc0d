// Angle reduction and the sexagesimal split, used by every layer that works with angles.
#pragma once

#include <cmath>
#include <cstdint>

#include "state/constants.h"

// x reduced to [0, 2pi) (radians) and to [0, 360) (degrees); inline, as every track sample needs them.
inline double FMOD2P(double x) {
    const double tp = ANGLECONST.TwoPi;
    double r = x - tp * std::trunc(x / tp);
    if (r < 0) r += tp;
    return r;
}
inline double FMOD360(double x) {
    double r = x - 360.0 * std::trunc(x / 360.0);
    if (r < 0) r += 360.0;
    return r;
}
// Splits x (degrees or hours) into whole d, whole m and s; for negative x all parts are zero or negative.
void DECTODMS(double x, int16_t& d, int16_t& m, float& s);
// Whole hours, minutes and seconds of x hours, rounded to the nearest second (1.9999 h is 2:00:00).
void HRSTOHMS(double x, int16_t& hours, int16_t& minutes, int16_t& seconds);
