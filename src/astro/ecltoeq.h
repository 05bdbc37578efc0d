// Ecliptic to equatorial coordinates.
#pragma once

// In: ecliptic longitude, latitude (degrees). Out: ra in (0, 2pi], dec (radians), with the
// obliquity of OBLIQUITY.
void ECLTOEQ(double lon, double lat, double& ra, double& dec);
