// Equatorial and horizon coordinates, and angular separation.
#include "astro/altaz.h"

#include <algorithm>
#include <cmath>

#include "state/astro.h"
#include "state/constants.h"

void GETALTAZ(double ra, double dec, double st, double& az, double& el) {
    const double theta = st >= 0 ? st : SITETIME.LST;
    const double h = (theta - 15.0 * ra) * ANGLECONST.DegToRad;
    const double d = dec * ANGLECONST.DegToRad;
    const double cd = std::cos(d), sd = std::sin(d);
    el = std::asin(cd * std::cos(h) * SITELAT.CosLat + sd * SITELAT.SinLat) * ANGLECONST.RadToDeg;
    az = std::atan2(std::sin(h) * cd, std::cos(h) * cd * SITELAT.SinLat - sd * SITELAT.CosLat) * ANGLECONST.RadToDeg +
         180.0;
}

// p = cos dec cos H and q = -cos dec sin H; rotating (p, q) by the sidereal time gives the direction
// of the right ascension.
void AATORD(double az, double el, double& ra, double& dec) {
    const double a = az * ANGLECONST.DegToRad, h = el * ANGLECONST.DegToRad;
    const double th = SITETIME.LST * ANGLECONST.DegToRad;
    const double p = std::sin(h) * SITELAT.CosLat - std::cos(h) * std::cos(a) * SITELAT.SinLat;
    const double q = std::sin(a) * std::cos(h);
    const double x = p * std::cos(th) - q * std::sin(th);
    const double y = p * std::sin(th) + q * std::cos(th);
    ra = std::atan2(-y, -x) * ANGLECONST.RadToDeg / 15.0 + 12.0;
    dec = std::asin(SITELAT.SinLat * std::sin(h) + SITELAT.CosLat * std::cos(h) * std::cos(a)) * ANGLECONST.RadToDeg;
}

// The cosine is clamped to [-1, 1]: rounding can push it past 1 for identical directions.
float ANGULARSEP(double ra1, double dec1, double ra2, double dec2) {
    const double d1 = dec1 * ANGLECONST.DegToRad, d2 = dec2 * ANGLECONST.DegToRad;
    const double dh = 15.0 * (ra2 - ra1) * ANGLECONST.DegToRad;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(dh);
    return static_cast<float>(std::acos(std::clamp(c, -1.0, 1.0)) * ANGLECONST.RadToDeg);
}
