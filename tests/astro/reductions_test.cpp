// Coordinate reductions: precession, nutation, aberration, frame changes, horizon coordinates,
// refraction and separation.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/aberration.h"
#include "astro/altaz.h"
#include "astro/ecltoeq.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/precess.h"
#include "astro/refraction.h"
#include "astro/topocentric.h"
#include "state/astro.h"
#include "state/settings.h"

namespace {

constexpr double kArcsec = M_PI / 180.0 / 3600.0;

struct Vec {
    double x, y, z;
};
Vec unit(double ra, double dec) { return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)}; }
double angle(Vec a, Vec b) {
    const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a.x * b.x + a.y * b.y + a.z * b.z);
}

void setLatitude(double lat) {
    SITELAT.SinLat = std::sin(lat * M_PI / 180.0);
    SITELAT.CosLat = std::cos(lat * M_PI / 180.0);
}

void setEquinox(double jd) {
    EPOCHSET.TargetEquinox = jd;
    SETOBLIQUITY();
}

}  // namespace

TEST(Precess, SameEpochIsTheIdentity) {
    setEquinox(2451545.0);
    double ra, dec;
    PRECESS(-0.5, 0.3, 2451545.0, ra, dec);
    EXPECT_NEAR(ra, 2 * M_PI - 0.5, 1e-14);
    EXPECT_NEAR(dec, 0.3, 1e-14);
}

// From J2000 one Julian century ahead: zeta 2306.538", z 2307.331", theta 2003.842"; the equinox
// point moves to 307.599 s of right ascension and 2003.717" of declination. The second call with the
// same epochs reuses the cached angles; a new target recomputes them.
TEST(Precess, OneCenturyAndTheCache) {
    setEquinox(2451545.0 + 36525.0);
    const long before = precess_eval_count();
    double ra = 0.0, dec = 0.0;
    PRECESS(ra, dec, 2451545.0, ra, dec);
    EXPECT_NEAR(ra / kArcsec / 15.0, 307.599, 0.0005);
    EXPECT_NEAR(dec / kArcsec, 2003.717, 0.0005);
    double ra2, dec2;
    PRECESS(0.0, 0.0, 2451545.0, ra2, dec2);
    EXPECT_EQ(ra2, ra);
    EXPECT_EQ(dec2, dec);
    EXPECT_EQ(precess_eval_count(), before + 1);
    setEquinox(2451545.0);
    PRECESS(ra, dec, 2451545.0, ra2, dec2);
    EXPECT_EQ(precess_eval_count(), before + 2);
    EXPECT_NEAR(ra2, ra, 1e-14);  // not the stale angles
}

// There and back over 50 years returns the start within the truncation of the angle polynomials.
TEST(Precess, ForwardAndBackAgree) {
    const double places[][2] = {{0.1, 0.2}, {2.0, -1.2}, {4.5, 1.4}, {6.2, -0.05}};
    for (const auto& p : places) {
        setEquinox(2451545.0 + 18262.5);
        double ra, dec;
        PRECESS(p[0], p[1], 2451545.0, ra, dec);
        EXPECT_GT(angle(unit(ra, dec), unit(p[0], p[1])), 300 * kArcsec);
        setEquinox(2451545.0);
        PRECESS(ra, dec, 2451545.0 + 18262.5, ra, dec);
        EXPECT_LT(angle(unit(ra, dec), unit(p[0], p[1])), 0.001 * kArcsec);
    }
}

// 1987 April 10, 0 h dynamical time: the full IAU 1980 theory gives -3.788" and +9.443"; the short
// 1900-based series agrees to a few hundredths of an arcsecond.
TEST(Nutation, AnglesAndEquationOfTheEquinoxes) {
    DELTAT.DeltaT = 0.0f;
    setEquinox(2446895.5);
    SITETIME.LST = 100.0;
    NUTATION();
    EXPECT_NEAR(NUTANGLES.DeltaPsi / kArcsec, -3.788, 0.05);
    EXPECT_NEAR(NUTANGLES.DeltaEps / kArcsec, 9.443, 0.05);
    EXPECT_NEAR(SITETIME.LST, 100.0 + NUTANGLES.DeltaPsi * 180.0 / M_PI * OBLIQUITY.CosEps, 1e-12);
}

// NUTATE against the rigorous rotation mean -> true equator: R1(-eps - deps) R3(-dpsi) R1(eps).
TEST(Nutation, NutateMatchesTheRotation) {
    setEquinox(2446895.5);
    NUTANGLES.DeltaPsi = -3.788 * kArcsec;
    NUTANGLES.DeltaEps = 9.443 * kArcsec;
    const double eps = std::atan2(OBLIQUITY.SinEps, OBLIQUITY.CosEps);
    auto rot1 = [](Vec v, double a) {
        return Vec{v.x, std::cos(a) * v.y + std::sin(a) * v.z, -std::sin(a) * v.y + std::cos(a) * v.z};
    };
    auto rot3 = [](Vec v, double a) {
        return Vec{std::cos(a) * v.x + std::sin(a) * v.y, -std::sin(a) * v.x + std::cos(a) * v.y, v.z};
    };
    const double places[][2] = {{0.3, 0.4}, {1.9, -0.8}, {3.5, 1.2}, {5.0, 0.0}};
    for (const auto& p : places) {
        double ra = p[0], dec = p[1];
        NUTATE(ra, dec);
        const Vec want = rot1(rot3(rot1(unit(p[0], p[1]), eps), -NUTANGLES.DeltaPsi), -eps - NUTANGLES.DeltaEps);
        EXPECT_LT(angle(unit(ra, dec), want), 0.001 * kArcsec) << p[0];
    }
    NUTANGLES = NutAnglesRec{};
}

// The classical formula against the first-order vector form u + k (v - (u.v) u), with v the
// direction of the Earth's motion, 90 degrees behind the Sun on the ecliptic.
TEST(Aberration, MatchesTheVectorForm) {
    setEquinox(2451545.0);
    const double k = 20.49552 * kArcsec;
    const double ce = OBLIQUITY.CosEps, se = OBLIQUITY.SinEps;
    const double suns[] = {10.0, 135.0, 280.0};
    const double places[][2] = {{0.2, 0.3}, {2.5, -1.0}, {4.0, 1.3}, {5.9, 0.0}};
    for (double sun : suns) {
        SUNPOS.SinSunLong = std::sin(sun * M_PI / 180.0);
        SUNPOS.CosSunLong = std::cos(sun * M_PI / 180.0);
        const Vec v{SUNPOS.SinSunLong, -SUNPOS.CosSunLong * ce, -SUNPOS.CosSunLong * se};
        for (const auto& p : places) {
            double ra = p[0], dec = p[1];
            ABERRATION(ra, dec);
            const Vec u = unit(p[0], p[1]);
            const double uv = u.x * v.x + u.y * v.y + u.z * v.z;
            const Vec want{u.x + k * (v.x - uv * u.x), u.y + k * (v.y - uv * u.y), u.z + k * (v.z - uv * u.z)};
            EXPECT_LT(angle(unit(ra, dec), want), 0.01 * kArcsec) << sun << " " << p[0];
        }
    }
    SUNPOS = SunPosRec{};
}

TEST(EclToEq, RotatesAboutTheEquinoxLine) {
    setEquinox(2451545.0);
    const double eps = std::atan2(OBLIQUITY.SinEps, OBLIQUITY.CosEps);
    const double places[][2] = {{90.0, 0.0}, {200.0, 5.0}, {330.0, -60.0}, {45.0, 89.0}, {0.0, 0.0}};
    for (const auto& p : places) {
        double ra, dec;
        ECLTOEQ(p[0], p[1], ra, dec);
        EXPECT_GT(ra, -1e-14);  // (0, 2pi] up to the rounding of the shortened pi
        EXPECT_LE(ra, 2 * M_PI);
        const Vec e = unit(p[0] * M_PI / 180.0, p[1] * M_PI / 180.0);
        const Vec want{e.x, std::cos(eps) * e.y - std::sin(eps) * e.z, std::sin(eps) * e.y + std::cos(eps) * e.z};
        EXPECT_LT(angle(unit(ra, dec), want), 1e-12) << p[0];
    }
    double ra, dec;
    ECLTOEQ(90.0, 0.0, ra, dec);
    EXPECT_NEAR(ra, M_PI / 2, 1e-14);
    EXPECT_NEAR(dec, eps, 1e-14);
}

TEST(Topocentric, ShiftsToTheSite) {
    double x, y, z;
    RADECTOXYZ(M_PI / 2, 0.0, 60.0, x, y, z);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 60.0, 1e-12);
    EXPECT_NEAR(z, 0.0, 1e-12);
    struct Case {
        double x, y, z, lat, st, rho, ra, dec, r;
    };
    const Case cases[] = {
        {0, 60, 0, 0, 90, 1, M_PI / 2, 0, 59},  // overhead
        {0, 0, 60, 0, 0, 1, M_PI, std::asin(60 / std::sqrt(3601.0)), std::sqrt(3601.0)},
        {60, 0, 0, 0, 90, 1, 2 * M_PI - std::atan2(1, 60), 0, std::sqrt(3601.0)},
        {-10, 0, 0, 0, 0, 0, M_PI, 0, 10},  // from the centre
    };
    for (const Case& c : cases) {
        double ra, dec, r;
        TOPOCENTRIC(c.x, c.y, c.z, c.lat, c.st, c.rho, ra, dec, r);
        EXPECT_NEAR(ra, c.ra, 1e-12);
        EXPECT_NEAR(dec, c.dec, 1e-12);
        EXPECT_NEAR(r, c.r, 1e-12);
    }
}

TEST(AltAz, PoleMeridianAndInverse) {
    SITETIME.LST = 75.0;
    for (double lat : {-33.9, 0.0, 37.4, 64.8}) {
        setLatitude(lat);
        double az, el;
        GETALTAZ(3.0, 90.0, 10.0, az, el);
        EXPECT_NEAR(el, lat, 1e-9);
        GETALTAZ(5.0, lat - 20.0, -1.0, az, el);  // on the meridian at SITETIME.LST, south of the zenith
        EXPECT_NEAR(az, 180.0, 1e-9);
        EXPECT_NEAR(el, 70.0, 1e-9);
        for (double ra : {0.5, 6.0, 13.25, 23.9})
            for (double dec : {-60.0, -5.0, 0.0, 42.0, 80.0}) {
                GETALTAZ(ra, dec, -1.0, az, el);
                EXPECT_GT(az, 0.0);
                EXPECT_LE(az, 360.0);
                double ra2, dec2;
                AATORD(az, el, ra2, dec2);
                EXPECT_GT(ra2, 0.0);
                EXPECT_LE(ra2, 24.0);
                EXPECT_NEAR(std::remainder(ra2 - ra, 24.0), 0.0, 1e-9) << lat << " " << ra << " " << dec;
                EXPECT_NEAR(dec2, dec, 1e-9);
            }
    }
    // East of the meridian rises in the east.
    setLatitude(40.0);
    double az, el;
    GETALTAZ(11.0, 0.0, 75.0, az, el);
    EXPECT_NEAR(az, 90.0, 25.0);
    setLatitude(0.0);
}

TEST(ApparentElev, TablesAndBranches) {
    HORIZON.HorizonElev = 0.0;
    struct Case {
        double e, apparent;
    };
    const Case cases[] = {
        {-2.0, -1.4358},   {-1.0, -0.4358},  {0.0, 0.47402},   {0.25, 0.691935}, {10.0, 10.08697},
        {10.5, 10.583165}, {30.0, 30.02742}, {45.0, 45.01581}, {90.0, 90.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(APPARENT_ELEV(c.e), c.apparent, 2e-6) << c.e;
    // The branches meet within 0.005 degree at 5 and at 30.
    EXPECT_NEAR(APPARENT_ELEV(4.9999), APPARENT_ELEV(5.0), 0.005);
    EXPECT_NEAR(APPARENT_ELEV(30.0001), APPARENT_ELEV(30.0), 0.005);
    // Above sea level the tables are entered with the elevation above the visible horizon.
    HORIZON.HorizonElev = -1.0;
    EXPECT_NEAR(APPARENT_ELEV(-1.0), 0.47402 - 1.0, 2e-6);
    EXPECT_NEAR(APPARENT_ELEV(9.0), 9.08697, 2e-6);
    EXPECT_NEAR(APPARENT_ELEV(-2.5), -2.5 + 0.5642, 2e-6);
    HORIZON.HorizonElev = 0.0;
}

// Single-precision tables and fraction, double elevation and dip: e + R[i] + f (R[i+1] - R[i]) and
// P[i] + f (P[i+1] - P[i]) + dip, each operation rounded as its operands' precision says (values from
// a step-by-step float32 emulation). Rounding e or the dip to single first is off by up to 1e-7.
TEST(ApparentElev, RoundsAsTheMixedPrecisionFormula) {
    struct Case {
        double e, dip, apparent;
    };
    const Case cases[] = {
        {10.3, 0.0, 10.384686999907718},
        {9.3, -1.015, 9.384572854451836},
        {22.123, -0.7, 22.160499220459723},
        {2.2, -1.015, 2.4150279617309574},
    };
    for (const Case& c : cases) {
        HORIZON.HorizonElev = c.dip;
        EXPECT_NEAR(APPARENT_ELEV(c.e), c.apparent, 1e-13) << c.e << " " << c.dip;
    }
    HORIZON.HorizonElev = 0.0;
}

TEST(AngularSep, Separations) {
    struct Case {
        double ra1, dec1, ra2, dec2, sep;
    };
    const Case cases[] = {
        {5.5, 20.0, 5.5, 20.0, 0.0},       {0.0, 0.0, 6.0, 0.0, 90.0},      {0.0, 90.0, 17.0, 0.0, 90.0},
        {23.0, 10.0, 1.0, 10.0, 29.53378}, {12.0, -45.0, 0.0, 45.0, 180.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(ANGULARSEP(c.ra1, c.dec1, c.ra2, c.dec2), c.sep, 2e-4);
}
