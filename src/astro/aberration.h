// Annual aberration.
#pragma once

// Adds the classical annual aberration (constant 20.49552 arcsec) for the Sun of SUNPOS and the
// obliquity of OBLIQUITY. In/out: ra, dec in radians.
void ABERRATION(double& ra, double& dec);
