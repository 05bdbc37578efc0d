// The Sun's geocentric place (Newcomb's Sun, in the form of Meeus, Astronomical Formulae for
// Calculators, 1979).
#pragma once

// Geometric ecliptic place of the Sun, mean equinox of date, for DYNTIME. Out: longitude (degrees,
// not reduced to 0..360), latitude (always 0), distance (AU). Fills SUNPOS.
void SOLAR(double& lon, double& lat, double& r);

// Adds the perturbations by the Moon, Venus, Mars and Jupiter. In: t (DYNTIME.DynT).
// In/out: lon (degrees), r (AU).
void PERTURB(double t, double& lon, double& r);
