// Kepler's equation, the Sun and the Moon, and their apparent places seen from a site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/ephem_reference.h"
#include "../common/instant.h"
#include "../common/restore.h"
#include "astro/angles.h"
#include "astro/cbody.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/kepler.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/setinstant.h"
#include "astro/sun.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

void setDynamicalTime(double jdTT) {
    DELTAT.DeltaT = 0.0f;
    JDTOTC(jdTT);
}

}  // namespace

TEST(Kepler, SolvesTheEquation) {
    double ea;
    KEPLER(37.0, 0.0, ea);
    EXPECT_EQ(ea, 37.0);
    for (double e : {0.0167, 0.2, 0.6}) {
        KEPLER(0.0, e, ea);
        EXPECT_EQ(ea, 0.0);
        KEPLER(180.0, e, ea);
        EXPECT_NEAR(ea, 180.0, 1e-12);
        for (double m : {1.0, 47.0, 133.0, 250.0, 359.0}) {
            KEPLER(m, e, ea);
            EXPECT_NEAR(ea - e * 180.0 / M_PI * std::sin(ea * M_PI / 180.0), m, 1e-8) << e << " " << m;
        }
    }
    KEPLER(5.0, 0.1, ea);  // a worked example of the literature: E = 5.554589 degrees
    EXPECT_NEAR(ea, 5.554589, 1e-6);
}

TEST(Solar, WorkedDates) {
    struct Case {
        double jdTT, lon, r;
    };
    const Case cases[] = {{2448908.5, 199.906, 0.99760}, {2451545.0, 280.377, 0.98332}};
    for (const Case& c : cases) {
        setDynamicalTime(c.jdTT);
        double lon, lat, r;
        SOLAR(lon, lat, r);
        EXPECT_NEAR(FMOD360(lon), c.lon, 0.0005) << c.jdTT;  // to the last printed digit
        EXPECT_EQ(lat, 0.0);
        EXPECT_NEAR(r, c.r, 0.000005);
        EXPECT_EQ(SUNPOS.SunLong, lon);
        EXPECT_EQ(SUNPOS.SunDist, r);
        EXPECT_NEAR(SUNPOS.SinSunLong, std::sin(lon * M_PI / 180.0), 1e-12);
        EXPECT_NEAR(SUNPOS.CosSunLong, std::cos(lon * M_PI / 180.0), 1e-12);
    }
}

// The perturbations stay within their amplitudes (0.00845 degree, 0.0000775 AU).
TEST(Solar, PerturbationsAreBounded) {
    double most = 0.0;
    for (double t = -1.0; t <= 2.0; t += 0.0137) {
        double lon = 100.0, r = 1.0;
        PERTURB(t, lon, r);
        EXPECT_LE(std::fabs(lon - 100.0), 0.00845);
        EXPECT_LE(std::fabs(r - 1.0), 0.0000775);
        most = std::max(most, std::fabs(lon - 100.0));
    }
    EXPECT_GT(most, 0.004);
}

TEST(Moon, WorkedDate) {
    setDynamicalTime(2448724.5);
    double lon, lat, r;
    MOON(lon, lat, r);
    EXPECT_NEAR(FMOD360(lon), 133.161, 0.0005);  // to the last printed digit
    EXPECT_NEAR(lat, -3.229, 0.0005);
    EXPECT_NEAR(r, 57.762, 0.0005);
}

class CBodyTest : public ::testing::Test {
protected:
    vsptest::RestoreOnExit<SettingsRec, TrackTimeRec, ReductionsRec, SiteTimeRec, SiteLatRec> saved{
        SETTINGS, TRACKTIME, REDUCTIONS, SITETIME, SITELAT};
    void SetUp() override {
        SETTINGS.LocalStart = false;
        REDUCTIONS = ReductionsRec{};
        REDUCTIONS.Nut = true;
    }
    // The map instant nearest (to the second) to jd (UT) at a sea-level site.
    void setInstant(double jd, double deltaT, double lat, double lon) { vsptest::site_instant(jd, deltaT, lat, lon); }
};

// Apparent topocentric places of date against an independent modern ephemeris (tools/sunmoon_reference.py)
// from 1901 to 2100 at four sites: the classical series hold about 0.01 degree for the Sun and a few
// hundredths for the Moon.
TEST_F(CBodyTest, SunAndMoonAgreeWithModernEphemeris) {
    std::ifstream in("fixtures/sunmoon_ephem.csv");
    ASSERT_TRUE(in) << "fixtures/sunmoon_ephem.csv";
    std::string line;
    int rows = 0;
    double worst[2] = {0, 0}, worstDist[2] = {0, 0};
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream f(line);
        double jd, dt, lat, lon, want[2][3];
        f >> jd >> dt >> lat >> lon >> want[0][0] >> want[0][1] >> want[0][2] >> want[1][0] >> want[1][1] >> want[1][2];
        ASSERT_TRUE(f) << line;
        setInstant(jd, dt, lat, lon);
        for (int body = 0; body < 2; ++body) {
            double ra, dec, dist;
            float radius;
            CBODY(int16_t(body - 1), ra, dec, radius, dist);
            const double dra = std::remainder(ra - want[body][0], 24.0) * 15.0 * std::cos(dec * M_PI / 180.0);
            const double sep = std::hypot(dra, dec - want[body][1]);
            worst[body] = std::max(worst[body], sep);
            if (body == 0) {
                worstDist[0] = std::max(worstDist[0], std::fabs(dist - want[0][2]));
                EXPECT_NEAR(radius, 6252.2003 / (dist * EARTHSCALE.AUinRadii), 1e-6);
            } else {
                const double er = dist * EARTHSCALE.AUinRadii;
                worstDist[1] = std::max(worstDist[1], std::fabs(er - want[1][2]));
                EXPECT_NEAR(radius, 15.612478 / er, 1e-6);
            }
        }
        ++rows;
    }
    EXPECT_EQ(rows, 40);
    std::printf("largest error: Sun %.4f deg, %.6f AU; Moon %.4f deg, %.4f Earth radii\n", worst[0], worstDist[0],
                worst[1], worstDist[1]);
    EXPECT_LT(worst[0], 0.01);
    EXPECT_LT(worstDist[0], 0.00003);
    EXPECT_LT(worst[1], 0.03);
    EXPECT_LT(worstDist[1], 0.01);
}

// The apparent radii: the Sun at 1 AU 0.26656 degree, the Moon at 60 Earth radii 0.26021 degree.
// SUNMOONXYZ holds the geocentric vectors whose length is the geocentric distance.
TEST_F(CBodyTest, RadiiAndTheStoredVectors) {
    setInstant(2451545.0, 63.8, 0.0, 0.0);
    double ra, dec, dist;
    float radius;
    CBODY(-1, ra, dec, radius, dist);
    EXPECT_NEAR(radius * dist, 0.26656, 0.00001);
    const SunMoonXYZRec& v = SUNMOONXYZ;
    EXPECT_NEAR(std::sqrt(v.SunX * v.SunX + v.SunY * v.SunY + v.SunZ * v.SunZ) / EARTHSCALE.AUinRadii, SUNPOS.SunDist,
                1e-12);
    EXPECT_NEAR(std::atan2(v.SunY, v.SunX) * 12.0 / M_PI + 24.0, ra, 0.001);  // parallax is tiny
    CBODY(0, ra, dec, radius, dist);
    EXPECT_NEAR(radius * dist * EARTHSCALE.AUinRadii / 60.0, 0.26021, 0.00001);
    const double moonGeo = std::sqrt(v.MoonX * v.MoonX + v.MoonY * v.MoonY + v.MoonZ * v.MoonZ);
    EXPECT_GT(moonGeo, 55.0);
    EXPECT_LT(moonGeo, 64.0);
    EXPECT_NEAR(std::fabs(moonGeo - dist * EARTHSCALE.AUinRadii), 0.5, 0.5);  // one Earth radius at most
}

// Jupiter and Pluto through CBODY against PyEphem's apparent geocentric places of date (the accuracy
// benchmark's reference, bench/data): Pluto's place must be precessed from B1950.0, the frame of its
// series (from the map instant it would be off by up to 0.7 degree), Jupiter's from the instant. The
// apparent radius of a planet is its radius at 1 AU over the distance in AU.
TEST_F(CBodyTest, PlanetsFromTheirOwnFramesAndTheRadiusRule) {
    const std::string path = vsptest::ephem_reference_path();
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (vsptest::ephem_comment(line)) continue;
        vsptest::EphemRow r;
        ASSERT_TRUE(vsptest::read_ephem_row(line, r)) << line;
        const auto [jd, dt, code, ra0, dec0, dist0] = r;
        if (code != 5 && code != 9) continue;
        SCOPED_TRACE(::testing::Message() << "JD " << jd << " code " << code);
        vsptest::geocentric_instant_of_date(jd, dt);  // from the Earth's centre
        double ra, dec, dist;
        float radius;
        CBODY(-1, ra, dec, radius, dist);
        CBODY(int16_t(code), ra, dec, radius, dist);
        const double dra = std::remainder(ra * 15.0 - ra0, 360.0) * std::cos(dec0 * M_PI / 180.0);
        EXPECT_LT(std::hypot(dra, dec - dec0), code == 9 ? 0.002 : 0.015);
        EXPECT_NEAR(dist / dist0, 1.0, 3e-4);
        EXPECT_NEAR(radius, (code == 9 ? 1.65f : 98.47f) / (dist * 3600.0), 1e-9);
        ++rows;
    }
    EXPECT_EQ(rows, 600);
    EPOCHSET = EpochSetRec{};
    SETOBLIQUITY();
    NUTANGLES = NutAnglesRec{};
    DELTAT = DeltaTRec{};
}

// Codes that are no body (FINDPLANET gives zeros for them) give a zero radius, read from nowhere.
TEST_F(CBodyTest, CodesOutsideTheTableGiveNoDisc) {
    setInstant(2451545.0, 63.8, 40.0, -105.0);
    for (int16_t code : {int16_t(3), int16_t(10), int16_t(-2), int16_t(32767), int16_t(-32768)}) {
        double ra, dec, dist;
        float radius = -1.0f;
        CBODY(-1, ra, dec, radius, dist);
        CBODY(code, ra, dec, radius, dist);
        EXPECT_EQ(radius, 0.0f) << code;
    }
}
