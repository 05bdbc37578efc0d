// Apparent topocentric place of the Sun, the Moon or a planet for the map instant.
#pragma once

#include <cstdint>

// Body codes: -1 Sun, 0 Moon, 1 Mercury, 2 Venus, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune,
// 9 Pluto. DYNTIME must hold the map instant (JDTOTC) and CBODY(-1) must run before the other bodies.
// Out: ra (hours) and dec (degrees) referred to the map's equinox, apparent radius (degrees),
// distance (AU). The Sun and the Moon also fill SUNMOONXYZ.
void CBODY(int16_t code, double& ra, double& dec, float& radius, double& dist);
