// Derived quantities of the observer's site.
#pragma once

// From the geodetic latitude and east longitude (degrees) and the height above sea level (metres):
// SITETIME.SiteLong, GeocLat and SiteRadius (Earth radii), SITELAT.SinLat and CosLat, and the
// visible sea horizon of HORIZON (its elevation in degrees, its distance in Earth radii).
void SETSITE(double lat, double lon, float alt);
