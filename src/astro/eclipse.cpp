// Elevation seen from the site, and the Earth's shadow.
#include "astro/eclipse.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/geodesy.h"
#include "astro/topocentric.h"
#include "state/constants.h"

double SOLARALT(double x, double y, double z, double lat, double st) {
    const double rho = FINDRHO(lat);
    double ra, dec, r;
    TOPOCENTRIC(x, y, z, lat, st, rho, ra, dec, r);
    const double h = FMOD2P(st * ANGLECONST.Pi / 180.0 - ra);
    const double phi = lat * ANGLECONST.DegToRad;
    return std::asin(std::cos(phi) * std::cos(h) * std::cos(dec) + std::sin(phi) * std::sin(dec)) * ANGLECONST.RadToDeg;
}

// The line of sight from the satellite to the source passes the Earth at P, its point nearest the
// centre; its height there, widened by a grazing allowance, is compared with the radius of the
// source's disc carried to P. A satellite nearer to the source than the Earth's centre is lit.
int16_t ECLIPSE(double ax, double ay, double az, double bx, double by, double bz, int16_t body) {
    const double ux = bx - ax, uy = by - ay, uz = bz - az;
    const double d2 = ux * ux + uy * uy + uz * uz;
    const double d = std::sqrt(d2);
    if (std::sqrt(ax * ax + ay * ay + az * az) > d) return 2;

    const double k = -(ax * ux + ay * uy + az * uz) / d2;
    const double px = ax + k * ux, py = ay + k * uy, pz = az + k * uz;
    const double p = std::sqrt(px * px + py * py + pz * pz);
    const double s = std::sqrt((px - bx) * (px - bx) + (py - by) * (py - by) + (pz - bz) * (pz - bz));

    // P at the centre (the satellite exactly behind it): taken on the equator; p = 0 gives the umbra.
    const double latc = p > 0 ? std::asin(pz / p) : 0.0;
    const double lat = std::atan(1.006739662 * std::tan(latc)) * ANGLECONST.RadToDeg;
    const double rho = FINDRHO(lat);

    double allowance = 0.00349067, limit = 0.002351785;  // 0.2 degree, 15 km
    if (az * lat > 0) {
        allowance = 0.00174533;  // 0.1 degree
        limit = 0.003135713;     // 20 km
    }
    const double h = p - rho + s * allowance;
    const double r = s * (body == 1 ? 109.123 : 0.2724933) / d;
    if (h + r < limit) return 0;
    if (h - r > limit) return 2;
    return 1;
}
