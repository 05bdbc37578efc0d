// Mean obliquity of the ecliptic.
#include "astro/obliquity.h"

#include <cmath>

#include "state/astro.h"

// Newcomb's expression in Julian centuries from 1900 January 0.5 (no delta T).
void SETOBLIQUITY() {
    const double t = (EPOCHSET.TargetEquinox - EPOCHS.J1900) / 36525.0;
    const double eps = 23.452294 - 0.0130125 * t - 0.00000164 * t * t + 0.000000503 * t * t * t;
    OBLIQUITY.SinEps = std::sin(eps * ANGLECONST.DegToRad);
    OBLIQUITY.CosEps = std::cos(eps * ANGLECONST.DegToRad);
}
