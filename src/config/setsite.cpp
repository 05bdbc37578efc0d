#include "config/setsite.h"

#include <algorithm>
#include <cmath>

#include "astro/geodesy.h"
#include "state/astro.h"
#include "state/constants.h"

void SETSITE(double lat, double lon, float alt) {
    double rho = FINDRHO(lat);
    double h = alt / (EARTHSCALE.EarthRadius * 1000.0);  // height in Earth radii
    SITETIME.SiteLong = lon;
    SITELAT.SinLat = std::sin(lat * ANGLECONST.DegToRad);
    SITELAT.CosLat = std::cos(lat * ANGLECONST.DegToRad);
    SITETIME.GeocLat = GDTOGCLAT(lat);
    SITETIME.SiteRadius = rho + h;
    // The sea horizon seen from height h above a sphere of radius rho; below sea level there is none.
    double r = rho + h;
    HORIZON.HorizonElev = -std::acos(rho / std::max(rho, r)) * ANGLECONST.RadToDeg;
    HORIZON.HorizonDist = std::sqrt(std::max(0.0, (h + 2.0) * h));
}
