// Pluto's apparent geocentric place from CBODY against a modern ephemeris, 1900-2099. Its series is
// referred to the ecliptic of B1950.0; turning it with the map equinox's obliquity instead costs up to
// 0.01 degree in declination, which this tolerance catches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "../common/ephem_reference.h"
#include "../common/instant.h"
#include "astro/cbody.h"
#include "astro/deltat.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "state/constants.h"

TEST(CBodyPluto, AgreesWithModernEphemerisFrom1900To2100) {
    std::ifstream in(vsptest::ephem_reference_path());
    ASSERT_TRUE(in) << "reference table missing (tools/ephem_reference.py writes it)";
    std::string line;
    int rows = 0;
    double worst = 0;
    while (std::getline(in, line)) {
        vsptest::EphemRow r;
        if (vsptest::ephem_comment(line) || !vsptest::read_ephem_row(line, r) || r.code != 9) continue;
        const auto [jd, dt, code, ra0, dec0, dist0] = r;
        vsptest::geocentric_instant_of_date(jd, dt);
        double ra, dec, dist;
        float radius;
        CBODY(-1, ra, dec, radius, dist);
        CBODY(9, ra, dec, radius, dist);
        const double dra = std::remainder(ra * 15.0 - ra0, 360.0) * std::cos(dec0 * ANGLECONST.DegToRad);
        worst = std::max({worst, std::fabs(dra), std::fabs(dec - dec0)});
        EXPECT_NEAR(dist, dist0, 1e-4 * dist0) << "JD " << jd;
        ++rows;
    }
    EXPECT_GT(rows, 100);
    EXPECT_LT(worst, 0.003) << "largest angular error, degrees";
}
