// Ecliptic to equatorial coordinates.
#include "astro/ecltoeq.h"

#include <cmath>

#include "state/astro.h"
#include "state/constants.h"

// The right ascension is atan2 of the negated pair plus pi, which puts it in (0, 2pi].
void ECLTOEQ(double lon, double lat, double& ra, double& dec) {
    const double l = lon * ANGLECONST.DegToRad, b = lat * ANGLECONST.DegToRad;
    const double ce = OBLIQUITY.CosEps, se = OBLIQUITY.SinEps;
    dec = std::asin(std::sin(b) * ce + std::cos(b) * se * std::sin(l));
    ra = std::atan2(-(std::sin(l) * ce - std::tan(b) * se), -std::cos(l)) + ANGLECONST.Pi;
}
