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

namespace {

// The grazing allowance and height limit of P on the source's side of the equator (near) and on the
// other (wide), and the bounds of the spheroid's radius: FINDRHO lies in [0.996647, 1.0]. The margin
// dwarfs every rounding in the terms compared.
constexpr double kRhoLow = 0.99664, kRhoHigh = 1.000001, kMargin = 1e-9;
constexpr double kAllowWide = 0.00349067, kLimitWide = 0.002351785;  // 0.2 degree, 15 km
constexpr double kAllowNear = 0.00174533, kLimitNear = 0.003135713;  // 0.1 degree, 20 km

// The line of sight from the satellite to the source passes the Earth at P, its point nearest the
// centre; its height there, widened by a grazing allowance, is compared with the radius of the
// source's disc carried to P. A satellite nearer to the source than the Earth's centre is lit.
int16_t shadow(double ax, double ay, double az, double bx, double by, double bz, int16_t body, bool shortcut) {
    const double ux = bx - ax, uy = by - ay, uz = bz - az;
    const double d2 = ux * ux + uy * uy + uz * uz;
    const double d = std::sqrt(d2);
    if (std::sqrt(ax * ax + ay * ay + az * az) > d) return 2;

    const double k = -(ax * ux + ay * uy + az * uz) / d2;
    const double px = ax + k * ux, py = ay + k * uy, pz = az + k * uz;
    const double p = std::sqrt(px * px + py * py + pz * pz);
    const double s = std::sqrt((px - bx) * (px - bx) + (py - by) * (py - by) + (pz - bz) * (pz - bz));
    const double r = s * (body == 1 ? 109.123 : 0.2724933) / d;

    // Far from the shadow's edge the answer holds whatever P's latitude: clear of the Earth on either
    // side of the equator, or inside the umbra on either. Only near the edge are the latitude and the
    // radius of the spheroid there worked out.
    if (shortcut && p - kRhoHigh + s * kAllowNear - r > kLimitNear + kMargin) return 2;
    if (shortcut && p - kRhoLow + s * kAllowWide + r < kLimitWide - kMargin) return 0;

    // P at the centre (the satellite exactly behind it): taken on the equator; p = 0 gives the umbra.
    const double latc = p > 0 ? std::asin(pz / p) : 0.0;
    const double lat = std::atan(1.006739662 * std::tan(latc)) * ANGLECONST.RadToDeg;
    const double rho = FINDRHO(lat);

    double allowance = kAllowWide, limit = kLimitWide;
    if (az * lat > 0) {
        allowance = kAllowNear;
        limit = kLimitNear;
    }
    const double h = p - rho + s * allowance;
    if (h + r < limit) return 0;
    if (h - r > limit) return 2;
    return 1;
}

}  // namespace

int16_t ECLIPSE(double ax, double ay, double az, double bx, double by, double bz, int16_t body) {
    return shadow(ax, ay, az, bx, by, bz, body, true);
}

int16_t eclipse_worked_out(double ax, double ay, double az, double bx, double by, double bz, int16_t body) {
    return shadow(ax, ay, az, bx, by, bz, body, false);
}
