// The Earth's shadow and the elevation of a body seen from a sea-level site.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "astro/eclipse.h"
#include "astro/geodesy.h"

namespace {

constexpr double kSun = 23455.0;  // the Sun's distance, Earth radii

}  // namespace

// With the Sun on the x axis and the satellite 1.1 Earth radii behind the Earth's centre, P lies on
// the equator, so the wider allowance (0.2 degree) and the 15 km limit apply: the penumbra spans y
// from about 0.9935 to 1.0037.
TEST(Eclipse, UmbraPenumbraAndLight) {
    struct Case {
        double y;
        int16_t state;
    };
    const Case cases[] = {
        {0.0, 0},    {0.5, 0}, {0.9925, 0}, {0.9945, 1}, {1.0, 1},  {1.0030, 1},
        {1.0045, 2}, {1.2, 2}, {-0.5, 0},   {-1.0, 1},   {-1.2, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ECLIPSE(kSun, 0, 0, -1.1, c.y, 0, 1), c.state) << c.y;
    // Nearer to the source than the Earth's centre is: lit, even inside the Earth's disc.
    EXPECT_EQ(ECLIPSE(kSun, 0, 0, 0.5, 0.1, 0, 1), 2);
    EXPECT_EQ(ECLIPSE(kSun, 0, 0, 0.01, 0.9, 0, 1), 2);
    // Exactly behind the centre (P at the centre).
    EXPECT_EQ(ECLIPSE(kSun, 0, 0, -1.5, 0, 0, 1), 0);
}

// Moonlight: the line of sight converges on the Moon 60 Earth radii away, so the shadow edge moves
// out to y of about 1.012 to 1.022; any code other than 1 takes the Moon's radius, and the Sun's
// radius at that distance would leave the satellite in penumbra throughout.
TEST(Eclipse, Moonlight) {
    struct Case {
        double y;
        int16_t state;
    };
    const Case cases[] = {{1.005, 0}, {1.011, 0}, {1.0125, 1}, {1.017, 1}, {1.021, 1}, {1.0225, 2}, {1.03, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ECLIPSE(60.0, 0, 0, -1.1, c.y, 0, 0), c.state) << c.y;
        EXPECT_EQ(ECLIPSE(60.0, 0, 0, -1.1, c.y, 0, 2), c.state) << c.y;
        EXPECT_EQ(ECLIPSE(60.0, 0, 0, -1.1, c.y, 0, 1), 1) << c.y;
    }
}

// A sight line grazing 0.005 Earth radii above the spheroid at 45 degrees of geocentric latitude:
// with the source on the same side of the equator as P the allowance is 0.1 degree and the limit
// 20 km (penumbra here), on the other side 0.2 degree and 15 km (lit). North and south mirror.
TEST(Eclipse, AllowanceDependsOnTheSideOfTheEquator) {
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    const double lat = std::atan(1.006739662) * 180.0 / M_PI;  // geodetic latitude of P
    const double p = FINDRHO(lat) + 0.005;
    struct Case {
        double pz, wx, wy, wz;
        int16_t state;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 1},   // P north, source north (A_z > 0)
        {-1, 0, 1, 0, 1},  // P south, source south
        {1, s, 0, -c, 2},  // P north, source far south
        {-1, s, 0, c, 2},  // P south, source far north
    };
    for (const Case& k : cases) {
        const double px = p * c, pz = k.pz * p * s;
        const double ax = px + kSun * k.wx, ay = kSun * k.wy, az = pz + kSun * k.wz;
        const double bx = px - 1.1 * k.wx, by = -1.1 * k.wy, bz = pz - 1.1 * k.wz;
        EXPECT_EQ(ECLIPSE(ax, ay, az, bx, by, bz, 1), k.state) << k.pz << " " << az;
    }
}

// ECLIPSE decides far from the shadow's edge without P's latitude; it must never differ from the test
// that works the latitude out. Satellites from just above the surface to beyond the geostationary
// ring, around the edge of the shadow of the Sun and of the Moon, at every latitude of P.
TEST(Eclipse, ShortcutAgreesWithTheWorkedOutTest) {
    std::mt19937 g(27);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), behind(0.0, 8.0), edge(0.95, 1.05), wide(0.0, 1.4);
    std::array<int, 3> seen{};
    for (int n = 0; n < 200000; ++n) {
        double w[3] = {unit(g), unit(g), unit(g)};
        const double wn = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        double e[3] = {unit(g), unit(g), unit(g)};
        const double ew = (e[0] * w[0] + e[1] * w[1] + e[2] * w[2]) / (wn * wn);
        for (int i = 0; i < 3; ++i) e[i] -= ew * w[i];
        const double en = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        if (wn < 1e-3 || en < 1e-3) continue;
        const int16_t body = n % 2 == 0 ? 1 : 2;
        const double source = body == 1 ? kSun : 60.0;
        const double t = behind(g), q = n % 4 < 2 ? edge(g) : wide(g);
        double a[3], b[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = source * w[i] / wn;
            b[i] = -t * w[i] / wn + q * e[i] / en;
        }
        const int16_t shortcut = ECLIPSE(a[0], a[1], a[2], b[0], b[1], b[2], body);
        ASSERT_EQ(shortcut, eclipse_worked_out(a[0], a[1], a[2], b[0], b[1], b[2], body))
            << "source " << a[0] << " " << a[1] << " " << a[2] << " satellite " << b[0] << " " << b[1] << " " << b[2];
        ++seen[shortcut];
    }
    // Every state was met, the penumbra many times.
    for (int state = 0; state < 3; ++state) EXPECT_GT(seen[state], 1000) << state;
}

TEST(SolarAlt, ElevationFromTheSite) {
    struct Case {
        double x, y, z, lat, st, elev, tol;
    };
    const Case cases[] = {
        {kSun, 0, 0, 0, 0, 90.0, 1e-9},    // overhead at the equator
        {0, kSun, 0, 0, 0, 0.0, 0.003},    // on the horizon, less the parallax
        {0, 0, 1e7, 40, 123, 40.0, 1e-4},  // the pole stands at the latitude
        {-kSun, 0, 0, 0, 0, -90.0, 1e-9},  // underfoot
        {0, 2.0, 0, 0, 90, 90.0, 1e-9},    // a satellite overhead
    };
    for (const Case& c : cases) EXPECT_NEAR(SOLARALT(c.x, c.y, c.z, c.lat, c.st), c.elev, c.tol);
}
