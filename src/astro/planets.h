// Places of the planets: mean elements with the principal perturbations for Mercury to Neptune
// (J. Meeus, Astronomical Formulae for Calculators, 1979) and the periodic series of Goffin, Meeus
// and Steyaert (1986) for Pluto.
#pragma once

#include <cstdint>

// Days of light time per astronomical unit.
inline constexpr double LIGHT_DAYS_PER_AU = 0.0057756;

// Geocentric ecliptic place of a planet for DYNTIME, corrected for light time: the planet is taken
// at the instant less the light time of a first pass, the Earth (SUNPOS) at the instant itself.
// In: code 1 Mercury, 2 Venus, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto; code 3
// (the Earth) and codes outside 1..9 are not valid requests and give zeros. SOLAR must have run for
// the same instant.
// Out: lon (degrees, not reduced to 0..360), lat (degrees), dist (AU, of the corrected pass).
// Mean ecliptic and equinox of date; Pluto of B1950.0.
void FINDPLANET(int16_t code, double& lon, double& lat, double& dist);

// Heliocentric ecliptic place of a planet, geometric, for dynamical time t in days since
// J1900 (JD 2415020.0). Same codes and frames as FINDPLANET.
// Out: lon (degrees, not reduced to 0..360), lat (degrees), r (AU).
void find_helio(int16_t code, double t, double& lon, double& lat, double& r);
