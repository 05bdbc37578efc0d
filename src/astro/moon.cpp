// The Moon's geocentric place.
#include "astro/moon.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/moon_terms.h"
#include "state/astro.h"
#include "state/constants.h"

namespace {

double sinDeg(double x) { return std::sin(x * ANGLECONST.DegToRad); }
double cosDeg(double x) { return std::cos(x * ANGLECONST.DegToRad); }

// Argument of a term (degrees) and its factor E^|m| for the Earth's orbital eccentricity.
struct TermArgs {
    double d, m, mp, f, e;
    double arg(const MoonTerm& k) const { return k.d * d + k.m * m + k.mp * mp + k.f * f; }
    double factor(const MoonTerm& k) const { return k.m == 0 ? 1.0 : (k.m == 1 || k.m == -1 ? e : e * e); }
};

}  // namespace

// Mean arguments in dynamical centuries from 1900 January 0.5 (fast rates reduced modulo 360 before
// the constants are added), the additive corrections, then the 50 + 45 + 30 periodic terms.
void MOON(double& lon, double& lat, double& r) {
    const double t = DYNTIME.DynT, t2 = DYNTIME.DynT2, t3 = DYNTIME.DynT3;
    double lm = FMOD360(270.434164 + std::fmod(481267.8831 * t, 360.0) - 0.001133 * t2 + 0.0000019 * t3);
    double m = FMOD360(358.475833 + 35999.0498 * t - 0.00015 * t2 - 0.0000033 * t3);
    double mp = FMOD360(296.104608 + std::fmod(477198.8491 * t, 360.0) + 0.009192 * t2 + 0.0000144 * t3);
    double d = FMOD360(350.737486 + std::fmod(445267.1142 * t, 360.0) - 0.001436 * t2 + 0.0000019 * t3);
    double f = FMOD360(11.250889 + std::fmod(483202.0251 * t, 360.0) - 0.003211 * t2 - 0.0000003 * t3);
    const double om = FMOD360(259.183275 - 1934.142 * t + 0.002078 * t2 + 0.0000022 * t3);

    const double s = sinDeg(51.2 + 20.2 * t);
    lm += 0.000233 * s;
    m -= 0.001778 * s;
    mp += 0.000817 * s;
    d += 0.002011 * s;
    const double g = 0.003964 * sinDeg(346.56 + 132.87 * t - 0.0091731 * t2);
    lm += g;
    mp += g;
    d += g;
    f += g;
    const double so = sinDeg(om);
    const double omLong = om + 275.05 - 2.3 * t;
    lm += 0.001964 * so;
    mp += 0.002541 * so;
    d += 0.001964 * so;
    f -= 0.024691 * so + 0.004328 * sinDeg(omLong);

    const TermArgs a{d, m, mp, f, 1.0 - 0.002495 * t - 0.00000752 * t2};
    double sl = 0.0, sb = 0.0, sp = 0.0;
    for (const MoonTerm& k : kMoonLonTerms) sl += k.coef * a.factor(k) * sinDeg(a.arg(k));
    for (const MoonTerm& k : kMoonLatTerms) sb += k.coef * a.factor(k) * sinDeg(a.arg(k));
    for (const MoonTerm& k : kMoonParTerms) sp += k.coef * a.factor(k) * cosDeg(a.arg(k));

    lon = lm + sl;
    lat = sb * (1.0 - 0.0004664 * cosDeg(om) - 0.0000754 * cosDeg(omLong));
    r = 1.0 / sinDeg(0.950724 + sp);  // horizontal parallax to Earth radii
}
