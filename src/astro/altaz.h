// Equatorial and horizon coordinates, and angular separation.
#pragma once

// In: ra (hours), dec (degrees), sidereal time st (degrees; negative means SITETIME.LST).
// Out: azimuth from north through east in (0, 360], elevation (degrees); site latitude from SITELAT.
void GETALTAZ(double ra, double dec, double st, double& az, double& el);

// Inverse of GETALTAZ at SITETIME.LST. In: azimuth, elevation (degrees).
// Out: ra in (0, 24] hours, dec (degrees).
void AATORD(double az, double el, double& ra, double& dec);

// Angle between two directions. In: ra (hours) and dec (degrees) of each. Result degrees.
float ANGULARSEP(double ra1, double dec1, double ra2, double dec2);
