// Planet magnitudes from distances and elongation, against PyEphem.
#include <gtest/gtest.h>

#include "astro/planetmag.h"

// PyEphem 4.1 (python3-ephem, whose own expressions differ slightly) on 2024-12-07, 2023-11-03 and
// 2025-01-16, planets more than 20% lit: magnitude, distances from the Sun and the Earth, the Sun's
// distance and the elongation. Our phase geometry must give back the heliocentric distance, and our
// magnitude agree within 0.3.
TEST(PlanetMag, AgreesWithPyEphem) {
    const struct {
        int code;
        double mag, r, delta, sun, elong;
    } cases[] = {
        {2, -4.05, 0.72579, 0.93192, 0.98520, 44.381},   {4, -0.61, 1.58648, 0.76841, 0.98520, 129.151},
        {5, -2.65, 5.07445, 4.08942, 0.98520, 178.800},  {7, 5.62, 19.55751, 18.63424, 0.98520, 159.054},
        {8, 7.87, 29.89490, 29.67864, 0.98520, 101.753}, {1, -0.58, 0.46475, 1.42165, 0.99220, 8.572},
        {2, -4.19, 0.71965, 0.76981, 0.99220, 46.105},   {4, 1.54, 1.55665, 2.54350, 0.99220, 4.646},
        {5, -2.76, 4.97452, 3.98257, 0.99220, 178.569},  {7, 5.63, 19.62284, 18.64859, 0.99220, 168.801},
        {8, 7.84, 29.90519, 29.19687, 0.99220, 134.873}, {1, -0.28, 0.46491, 1.33860, 0.98368, 15.043},
        {2, -4.30, 0.72061, 0.63973, 0.98368, 47.047},   {4, -1.25, 1.62618, 0.64359, 0.98368, 175.711},
        {5, -2.49, 5.08751, 4.33578, 0.98368, 135.806},  {7, 5.68, 19.55076, 19.08079, 0.98368, 117.248},
        {8, 7.92, 29.89385, 30.35114, 0.98368, 61.471},
    };
    for (const auto& c : cases) {
        double r = 0, i = 0;
        phase_geometry(c.delta, c.sun, c.elong, r, i);
        EXPECT_NEAR(r, c.r, 2e-4) << c.code << " " << c.elong;
        EXPECT_NEAR(planet_mag(static_cast<int16_t>(c.code), r, c.delta, i), c.mag, 0.3) << c.code << " " << c.elong;
    }
    EXPECT_EQ(planet_mag(3, 1, 1, 0), 99.0);
}
