// Spherical to rectangular coordinates and the topocentric shift.
#include "astro/topocentric.h"

#include <cmath>

#include "state/constants.h"

void RADECTOXYZ(double ra, double dec, double r, double& x, double& y, double& z) {
    x = r * std::cos(dec) * std::cos(ra);
    y = r * std::cos(dec) * std::sin(ra);
    z = r * std::sin(dec);
}

// The site is at rho (cos lat cos st, cos lat sin st, sin lat); the right ascension of the difference
// vector is atan2 of the negated pair plus pi, in (0, 2pi].
void TOPOCENTRIC(double x, double y, double z, double geoclat, double st, double rho, double& ra, double& dec,
                 double& r) {
    const double lat = geoclat * ANGLECONST.DegToRad, th = st * ANGLECONST.DegToRad;
    const double dx = x - rho * std::cos(lat) * std::cos(th);
    const double dy = y - rho * std::cos(lat) * std::sin(th);
    const double dz = z - rho * std::sin(lat);
    r = std::sqrt(dx * dx + dy * dy + dz * dz);
    ra = std::atan2(-dy, -dx) + ANGLECONST.Pi;
    dec = std::asin(dz / r);
}
