// The Sun's geocentric place.
#include "astro/sun.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/kepler.h"
#include "state/astro.h"
#include "state/constants.h"

namespace {

double sinDeg(double x) { return std::sin(x * ANGLECONST.DegToRad); }
double cosDeg(double x) { return std::cos(x * ANGLECONST.DegToRad); }

}  // namespace

// Newcomb's mean elements of the Earth's orbit in days and centuries from 1900 January 0.5 (dynamical
// time); the fast rate terms are reduced modulo 360 before the constants are added.
void SOLAR(double& lon, double& lat, double& r) {
    const double t = DYNTIME.DynT, t2 = DYNTIME.DynT2, t3 = DYNTIME.DynT3, d = DYNTIME.DynDays;
    const double l = FMOD360(279.69668 + std::fmod(0.9856473354 * d, 360.0) + 0.0003025 * t2);
    const double m = FMOD360(358.47583 + std::fmod(0.985600267 * d, 360.0) - 0.00015 * t2 - 0.0000033 * t3);
    const double e = 0.01675104 - 0.0000418 * t - 0.000000126 * t2;
    double ea;
    KEPLER(m, e, ea);
    if (ea > 180.0) ea -= 360.0;
    double nu = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(ea / 2.0 * ANGLECONST.DegToRad)) *
                ANGLECONST.RadToDeg;
    if ((nu < 0) != (ea < 0)) nu += 180.0;
    if (nu < 0) nu += 360.0;
    lon = l + nu - m;
    r = 1.0000002 * (1.0 - e * cosDeg(ea));
    PERTURB(t, lon, r);
    lat = 0.0;
    SUNPOS.SunLong = lon;
    SUNPOS.SunDist = r;
    SUNPOS.SinSunLong = sinDeg(lon);
    SUNPOS.CosSunLong = cosDeg(lon);
}

// Perturbations by Venus (A, B), Jupiter (C), the Moon (D), the long-period term (E) and Mars (H).
void PERTURB(double t, double& lon, double& r) {
    const double a = 153.23 + std::fmod(22518.7541 * t, 360.0);
    const double b = 216.57 + std::fmod(45037.5082 * t, 360.0);
    const double c = 312.69 + std::fmod(32964.3577 * t, 360.0);
    const double d = 350.74 + std::fmod(445267.1142 * t, 360.0) - 0.00144 * t * t;
    const double e = 231.19 + 20.20 * t;
    const double h = 353.40 + std::fmod(65928.7155 * t, 360.0);
    lon += 0.00134 * cosDeg(a) + 0.00154 * cosDeg(b) + 0.00200 * cosDeg(c) + 0.00179 * sinDeg(d) + 0.00178 * sinDeg(e);
    r += 0.00000543 * sinDeg(a) + 0.00001575 * sinDeg(b) + 0.00001627 * sinDeg(c) + 0.00003076 * cosDeg(d) +
         0.00000927 * sinDeg(h);
}
