// The Moon's geocentric place (Brown's theory truncated as in Meeus, Astronomical Formulae for
// Calculators, 1979).
#pragma once

// Ecliptic place of the Moon, mean equinox of date, for DYNTIME. Out: longitude (degrees, not
// reduced to 0..360), latitude (degrees), distance (Earth radii).
void MOON(double& lon, double& lat, double& r);
