// Mean obliquity of the ecliptic.
#include "astro/obliquity.h"

#include <cmath>

#include "state/astro.h"
#include "state/constants.h"

// Newcomb's expression in Julian centuries from 1900 January 0.5 (no delta T).
double mean_obliquity(double jd) {
    const double t = (jd - EPOCHS.J1900) / 36525.0;
    return 23.452294 - 0.0130125 * t - 0.00000164 * t * t + 0.000000503 * t * t * t;
}

void SETOBLIQUITY() {
    const double eps = mean_obliquity(EPOCHSET.TargetEquinox);
    OBLIQUITY.SinEps = std::sin(eps * ANGLECONST.DegToRad);
    OBLIQUITY.CosEps = std::cos(eps * ANGLECONST.DegToRad);
}
