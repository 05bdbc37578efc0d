// Nutation in longitude and obliquity (the 1900-based series, 13 terms in longitude, 9 in obliquity).
#pragma once

// Fills NUTANGLES for EPOCHSET.TargetEquinox in dynamical time and adds the equation of the
// equinoxes (delta psi cos eps, degrees) to SITETIME.LST.
void NUTATION();

// Applies NUTANGLES to a mean place. In/out: ra, dec in radians.
void NUTATE(double& ra, double& dec);
