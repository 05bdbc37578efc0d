// Visual magnitudes of the planets.
#pragma once

#include <cstdint>

// Apparent visual magnitude of planet code (1 Mercury, 2 Venus, 4 Mars .. 9 Pluto, as CBODY) at
// heliocentric distance r and geocentric distance delta (AU), phase angle i (degrees): the expressions
// of the Astronomical Almanac 1984 as given in Meeus, Astronomical Algorithms (1998), chapter 41.
// Saturn's rings are left out (they brighten it by up to about 1 magnitude). 99 for another code.
double planet_mag(int16_t code, double r, double delta, double i);

// Phase angle (degrees) and heliocentric distance (AU) of a body at geocentric distance delta (AU)
// and elongation elong (degrees) from the Sun, the Sun being sunDist AU away.
void phase_geometry(double delta, double sunDist, double elong, double& r, double& i);
