// The elevation of a body seen from the site, and the Earth's shadow cast by the Sun or the Moon.
#pragma once

#include <cstdint>

// Elevation (degrees) of a geocentric position x, y, z (Earth radii) seen from a sea-level site at
// latitude lat (degrees) and sidereal time st (degrees).
double SOLARALT(double x, double y, double z, double lat, double st);

// Shadow state of a satellite at (bx, by, bz) lit by a source at (ax, ay, az), geocentric, Earth radii.
// body 1 is the Sun, any other value the Moon. Result: 0 umbra, 1 penumbra, 2 lit.
int16_t ECLIPSE(double ax, double ay, double az, double bx, double by, double bz, int16_t body);
// ECLIPSE with P's latitude and the spheroid's radius there worked out every time, where ECLIPSE
// itself skips them far from the shadow's edge; the two always agree.
int16_t eclipse_worked_out(double ax, double ay, double az, double bx, double by, double bz, int16_t body);
