// Spherical to rectangular coordinates, and the shift from the Earth's centre to the observer.
#pragma once

// In: ra, dec (radians), distance r. Out: x, y, z in the unit of r.
void RADECTOXYZ(double ra, double dec, double r, double& x, double& y, double& z);

// Place of a geocentric position (x, y, z) seen from a site at geocentric latitude geoclat (degrees),
// sidereal time st (degrees) and distance rho from the Earth's centre (unit of x, y, z).
// Out: ra in (0, 2pi], dec (radians), distance r; in the frame of the input vector.
void TOPOCENTRIC(double x, double y, double z, double geoclat, double st, double rho, double& ra, double& dec,
                 double& r);
