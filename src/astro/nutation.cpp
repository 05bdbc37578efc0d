// Nutation.
#include "astro/nutation.h"

#include <cmath>

#include "astro/angles.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

// A mean argument: constant + (rate term mod 360) + quadratic term, degrees, to radians in [0, 2pi).
double meanArg(double c0, double rate, double c2, double t) {
    return FMOD2P((c0 + std::fmod(rate * t, 360.0) + c2 * t * t) * ANGLECONST.DegToRad);
}

}  // namespace

// The 1900-based series: 13 terms in longitude, 9 in obliquity, arcseconds, for the target equinox in
// dynamical time.
void NUTATION() {
    const double t = (EPOCHSET.TargetEquinox - EPOCHS.J1900 + DELTAT.DeltaT / 86400.0) / 36525.0;
    const double l = meanArg(279.6967, 36000.7689, 0.000303, t);     // Sun's mean longitude
    const double lm = meanArg(270.4342, 481267.8831, -0.001133, t);  // Moon's mean longitude
    const double m = meanArg(358.4758, 35999.0498, -0.00015, t);     // Sun's mean anomaly
    const double mm = meanArg(296.1046, 477198.8491, 0.009192, t);   // Moon's mean anomaly
    const double om = FMOD2P((259.1833 - 1934.142 * t + 0.002078 * t * t) * ANGLECONST.DegToRad);

    const double dpsi = -(17.2327 + 0.01737 * t) * std::sin(om) - (1.2729 + 0.00013 * t) * std::sin(2 * l) +
                        0.2088 * std::sin(2 * om) - 0.2037 * std::sin(2 * lm) + (0.1261 - 0.00031 * t) * std::sin(m) +
                        0.0675 * std::sin(mm) - (0.0497 - 0.00012 * t) * std::sin(2 * l + m) -
                        0.0342 * std::sin(2 * lm - om) - 0.0261 * std::sin(2 * lm + mm) + 0.0214 * std::sin(2 * l - m) -
                        0.0149 * std::sin(2 * l - 2 * lm + mm) + 0.0124 * std::sin(2 * l - om) +
                        0.0114 * std::sin(2 * lm - mm);
    const double deps = (9.21 + 0.00091 * t) * std::cos(om) + (0.5522 - 0.00029 * t) * std::cos(2 * l) -
                        0.0904 * std::cos(2 * om) + 0.0884 * std::cos(2 * lm) + 0.0216 * std::cos(2 * l + m) +
                        0.0183 * std::cos(2 * lm - om) + 0.0113 * std::cos(2 * lm + mm) - 0.0093 * std::cos(2 * l - m) -
                        0.0066 * std::cos(2 * l - om);

    const double dpsiDeg = dpsi / 3600.0;
    const double depsDeg = deps / 3600.0;
    SITETIME.LST += dpsiDeg * OBLIQUITY.CosEps;  // equation of the equinoxes; not reduced to 0..360
    NUTANGLES.DeltaPsi = dpsiDeg * ANGLECONST.DegToRad;
    NUTANGLES.DeltaEps = depsDeg * ANGLECONST.DegToRad;
}

void NUTATE(double& ra, double& dec) {
    const double a = ra, d = dec;
    const double tand = std::tan(d);
    ra = a + (OBLIQUITY.CosEps + OBLIQUITY.SinEps * std::sin(a) * tand) * NUTANGLES.DeltaPsi -
         std::cos(a) * tand * NUTANGLES.DeltaEps;
    dec = d + OBLIQUITY.SinEps * std::cos(a) * NUTANGLES.DeltaPsi + std::sin(a) * NUTANGLES.DeltaEps;
}
