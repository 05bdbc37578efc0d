// Apparent topocentric place of the Sun, the Moon or a planet.
#include "astro/cbody.h"

#include <cmath>

#include "astro/aberration.h"
#include "astro/ecltoeq.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/planets.h"
#include "astro/precess.h"
#include "astro/sun.h"
#include "astro/topocentric.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

// Apparent radius of each planet at 1 AU, arcseconds, by body code 1..9 (3, the Earth, unused).
constexpr float kPlanetRadius[10] = {0.0f, 3.43f, 8.54f, 0.0f, 4.66f, 98.47f, 83.33f, 36.56f, 34.28f, 1.65f};

}  // namespace

// Ecliptic place of date -> equatorial of the map's equinox -> aberration -> precession from the map
// instant (Pluto's series are referred to B1950.0) -> nutation -> seen from the site.
void CBODY(int16_t code, double& ra, double& dec, float& radius, double& dist) {
    double lon, lat, r;
    if (code == -1) {
        SOLAR(lon, lat, r);
        r *= EARTHSCALE.AUinRadii;
    } else if (code == 0) {
        MOON(lon, lat, r);
    } else {
        FINDPLANET(code, lon, lat, r);
        r *= EARTHSCALE.AUinRadii;
    }
    double a, d;
    if (code == 9) {
        // Pluto's place is referred to the ecliptic of B1950.0: turn it with that epoch's obliquity,
        // not the map equinox's, before precessing it from B1950.0.
        const ObliquityRec target = OBLIQUITY;
        const double eps = mean_obliquity(EPOCHS.B1950);
        OBLIQUITY.SinEps = std::sin(eps * ANGLECONST.DegToRad);
        OBLIQUITY.CosEps = std::cos(eps * ANGLECONST.DegToRad);
        ECLTOEQ(lon, lat, a, d);
        OBLIQUITY = target;
    } else {
        ECLTOEQ(lon, lat, a, d);
    }
    ABERRATION(a, d);
    PRECESS(a, d, code == 9 ? EPOCHS.B1950 : SITETIME.JD, a, d);
    if (REDUCTIONS.Nut) NUTATE(a, d);
    double x, y, z;
    RADECTOXYZ(a, d, r, x, y, z);
    if (code == -1) {
        SUNMOONXYZ.SunX = x;
        SUNMOONXYZ.SunY = y;
        SUNMOONXYZ.SunZ = z;
    } else if (code == 0) {
        SUNMOONXYZ.MoonX = x;
        SUNMOONXYZ.MoonY = y;
        SUNMOONXYZ.MoonZ = z;
    }
    double rho;
    TOPOCENTRIC(x, y, z, SITETIME.GeocLat, SITETIME.LST, SITETIME.SiteRadius, a, d, rho);
    ra = a * ANGLECONST.RadToDeg / 15.0;
    dec = d * ANGLECONST.RadToDeg;
    dist = rho / EARTHSCALE.AUinRadii;
    if (code == -1) radius = static_cast<float>(6252.2003 / rho);
    else if (code == 0) radius = static_cast<float>(15.612478 / rho);
    else if (code >= 1 && code <= 9) radius = static_cast<float>(kPlanetRadius[code] / (dist * 3600.0));
    else radius = 0.0f;  // not a body: FINDPLANET gave zeros, and the radius table is not read past its end
}
