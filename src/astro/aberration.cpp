// Annual aberration.
#include "astro/aberration.h"

#include <cmath>

#include "state/astro.h"

void ABERRATION(double& ra, double& dec) {
    const double kappa = 9.9365085e-05;  // 20.49552 arcseconds
    const double cs = SUNPOS.CosSunLong, ss = SUNPOS.SinSunLong;
    const double ce = OBLIQUITY.CosEps, se = OBLIQUITY.SinEps;
    const double ca = std::cos(ra), sa = std::sin(ra);
    const double cd = std::cos(dec), sd = std::sin(dec);
    const double dra = -kappa * (ca * cs * ce + sa * ss) / cd;
    const double ddec = kappa * (cs * (ce * sa * sd - se * cd) - ca * sd * ss);
    ra += dra;
    dec += ddec;
}
