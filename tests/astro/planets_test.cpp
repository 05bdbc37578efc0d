#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/deltat.h"
#include "astro/planets.h"
#include "astro/planets_tables.h"
#include "astro/sun.h"
#include "state/astro.h"

namespace {

// DYNTIME and SUNPOS for a dynamical-time Julian date.
void setDynamicalTime(double jdTT) {
    DELTAT.DeltaT = 0.0f;
    JDTOTC(jdTT);
    double lon, lat, r;
    SOLAR(lon, lat, r);
}

double angleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

struct SaturnCase {
    const char* name;
    const SaturnTerm& term;
    SaturnTerm expected;
};

// The terms of Saturn's sums that are printed with the theory: the opening terms of A, B, C and D,
// the closing term of A and the whole latitude correction.
TEST(PlanetTables, SaturnSumsHoldThePrintedTerms) {
    const SaturnCase cases[] = {
        {"A sin V", SATURN_A[0], {-0.814181, 0.018150, 0.016714, SIN_V, ONE}},
        {"A cos V", SATURN_A[1], {-0.010497, 0.160906, -0.004100, COS_V, ONE}},
        {"A sin 2V", SATURN_A[2], {0.007581, 0, 0, SIN_2V, ONE}},
        {"A sin W", SATURN_A[3], {-0.007986, 0, 0, SIN_W, ONE}},
        {"A sin zeta", SATURN_A[4], {-0.148811, 0, 0, SIN_ZETA, ONE}},
        {"A sin 4zeta", SATURN_A[7], {-0.006339, 0, 0, SIN_4ZETA, ONE}},
        {"A sin Q", SATURN_A[8], {-0.006244, 0, 0, SIN_Q, ONE}},
        {"A cos zeta cos 2Q", SATURN_A[21], {-0.005236, 0, 0, COS_ZETA, COS_2Q}},
        {"A cos 3psi cos 2Q", SATURN_A[23], {-0.007528, 0, 0, COS_3PSI, COS_2Q}},
        {"B sin V", SATURN_B[0], {0.077108, 0.007186, -0.001533, SIN_V, ONE}},
        {"B cos V", SATURN_B[1], {0.045803, -0.014766, -0.000536, COS_V, ONE}},
        {"B sin zeta", SATURN_B[2], {-0.007075, 0, 0, SIN_ZETA, ONE}},
        {"C sin V", SATURN_C[0], {-7927, 2548, 91, SIN_V, ONE}},
        {"C cos V", SATURN_C[1], {13381, 1226, -253, COS_V, ONE}},
        {"C sin 2V", SATURN_C[2], {248, -121, 0, SIN_2V, ONE}},
        {"C cos 2V", SATURN_C[3], {-305, -91, 0, COS_2V, ONE}},
        {"D sin V", SATURN_D[0], {0, 572, 0, SIN_V, ONE}},
        {"D cos V", SATURN_D[1], {2933, 0, 0, COS_V, ONE}},
        {"D cos zeta", SATURN_D[2], {33629, 0, 0, COS_ZETA, ONE}},
        {"D cos 5zeta", SATURN_D[6], {-320, 0, 0, COS_5ZETA, ONE}},
        {"LAT sin Q cos zeta", SATURN_LAT[0], {0.000747, 0, 0, COS_ZETA, SIN_Q}},
        {"LAT cos Q cos zeta", SATURN_LAT[1], {0.001069, 0, 0, COS_ZETA, COS_Q}},
        {"LAT sin 2zeta sin 2Q", SATURN_LAT[2], {0.002108, 0, 0, SIN_2ZETA, SIN_2Q}},
        {"LAT cos 2zeta sin 2Q", SATURN_LAT[3], {0.001261, 0, 0, COS_2ZETA, SIN_2Q}},
        {"LAT sin 2zeta cos 2Q", SATURN_LAT[4], {0.001236, 0, 0, SIN_2ZETA, COS_2Q}},
        {"LAT cos 2zeta cos 2Q", SATURN_LAT[5], {-0.002075, 0, 0, COS_2ZETA, COS_2Q}},
    };
    for (const SaturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.term.c0, c.expected.c0);
        EXPECT_EQ(c.term.c1, c.expected.c1);
        EXPECT_EQ(c.term.c2, c.expected.c2);
        EXPECT_EQ(c.term.f1, c.expected.f1);
        EXPECT_EQ(c.term.f2, c.expected.f2);
    }
}

// Pluto's largest terms as printed, the argument 2J (radius only), and the number of non-zero
// coefficients of each series: 59 in longitude, 41 in latitude, 54 in radius.
TEST(PlanetTables, PlutoSeriesHoldsThePrintedTerms) {
    const PlutoTerm expected[] = {
        {0, 0, 1, -19.977972, 19.667536, -5.323113, -15.024245, 6.623876, 6.95599},
        {0, 0, 2, 0.987114, -4.93935, 3.497557, 1.735457, -1.181808, -0.054836},
        {0, 0, 3, 0.577978, 1.226898, -1.059559, 0.299464, 0.163227, -0.139603},
    };
    for (int k = 0; k < 3; ++k) {
        const PlutoTerm &a = PLUTO_TERMS[k], &b = expected[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(a.j, b.j);
        EXPECT_EQ(a.s, b.s);
        EXPECT_EQ(a.p, b.p);
        EXPECT_EQ(a.lonSin, b.lonSin);
        EXPECT_EQ(a.lonCos, b.lonCos);
        EXPECT_EQ(a.latSin, b.latSin);
        EXPECT_EQ(a.latCos, b.latCos);
        EXPECT_EQ(a.rSin, b.rSin);
        EXPECT_EQ(a.rCos, b.rCos);
    }
    int lon = 0, lat = 0, rad = 0;
    bool has2J = false;
    for (const PlutoTerm& q : PLUTO_TERMS) {
        lon += (q.lonSin != 0) + (q.lonCos != 0);
        lat += (q.latSin != 0) + (q.latCos != 0);
        rad += (q.rSin != 0) + (q.rCos != 0);
        if (q.j == 2 && q.s == 0 && q.p == 0) {
            has2J = true;
            EXPECT_EQ(q.lonSin, 0.0);
            EXPECT_EQ(q.latCos, 0.0);
            EXPECT_EQ(q.rSin, 0.000025);
            EXPECT_EQ(q.rCos, 0.000016);
        }
    }
    EXPECT_EQ(lon, 59);
    EXPECT_EQ(lat, 41);
    EXPECT_EQ(rad, 54);
    EXPECT_TRUE(has2J);
}

// Pluto at 1992 October 13.0 TD against the place of the later J2000 theory (Meeus, Astronomical
// Algorithms, example 37.a: 232.74009, 14.58782, 29.711383 AU) precessed to B1950.0. The two theories
// agree to about half an arcsecond.
TEST(FindHelio, PlutoAgreesWithTheJ2000TheoryAt1992October13) {
    double lon, lat, r;
    FINDHELIO(9, 2448908.5 - 2415020.0, lon, lat, r);
    EXPECT_NEAR(lon, 232.04077, 0.0002);
    EXPECT_NEAR(lat, 14.59334, 0.0002);
    EXPECT_NEAR(r, 29.711383, 2e-5);
}

struct EphemRow {
    double jdTT;
    int code;
    double lon, lat, dist;
};

std::vector<EphemRow> readEphemFixture() {
    std::vector<EphemRow> rows;
    std::ifstream in("fixtures/planets_ephem.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        for (char& ch : line)
            if (ch == ',') ch = ' ';
        std::istringstream s(line);
        EphemRow r{};
        if (s >> r.jdTT >> r.code >> r.lon >> r.lat >> r.dist) rows.push_back(r);
    }
    return rows;
}

// Geocentric places against PyEphem's astrometric places (tools/ephem_reference.py) at twelve
// instants 1900-2100. The tolerances are the accuracy of these truncated theories (Saturn's sums
// leave the most), with the error of the Sun's place that enters through the Earth's position.
TEST(FindPlanet, AgreesWithModernEphemerisWithinTheAccuracyOfTheTheory) {
    struct Tolerance {
        double angle;  // degrees, longitude (times cos latitude) and latitude
        double dist;   // relative
    };
    Tolerance tol[10] = {};
    tol[1] = {0.005, 3e-4};   // Mercury
    tol[2] = {0.005, 3e-4};   // Venus
    tol[4] = {0.015, 3e-4};   // Mars
    tol[5] = {0.015, 2e-4};   // Jupiter
    tol[6] = {0.04, 4e-4};    // Saturn
    tol[7] = {0.015, 2e-4};   // Uranus
    tol[8] = {0.012, 2e-4};   // Neptune
    tol[9] = {0.002, 3e-5};   // Pluto, whose series is far more accurate

    const std::vector<EphemRow> rows = readEphemFixture();
    ASSERT_EQ(rows.size(), 96u) << "fixtures/planets_ephem.csv";
    for (const EphemRow& e : rows) {
        SCOPED_TRACE(::testing::Message() << "JD " << e.jdTT << " code " << e.code);
        setDynamicalTime(e.jdTT);
        double lon, lat, dist;
        FINDPLANET(static_cast<int16_t>(e.code), lon, lat, dist);
        const double cosLat = std::cos(e.lat * ANGLECONST.DegToRad);
        EXPECT_NEAR(angleDiff(lon, e.lon) * cosLat, 0.0, tol[e.code].angle);
        EXPECT_NEAR(lat, e.lat, tol[e.code].angle);
        EXPECT_NEAR(dist / e.dist - 1.0, 0.0, tol[e.code].dist);
    }
}

// The planet is taken at the instant less the light time of the first pass, the Earth at the
// instant itself; the distance returned is that of the corrected pass. (Pluto's Earth is carried to
// B1950.0 as well; the comparison with the ephemeris above checks that frame.)
TEST(FindPlanet, TakesThePlanetOneLightTimeEarlierAndTheEarthAtTheInstant) {
    const int16_t codes[] = {1, 2, 4, 5, 6, 7, 8};
    setDynamicalTime(2451545.0);
    const SunPosRec sun = SUNPOS;
    const double t = DYNTIME.DynDays;
    const double d2r = ANGLECONST.DegToRad;
    // Earth's heliocentric position from the Sun's geocentric one.
    const double ex = -sun.SunDist * std::cos(sun.SunLong * d2r), ey = -sun.SunDist * std::sin(sun.SunLong * d2r);
    auto geocentric = [&](int16_t code, double when, double& lon, double& lat, double& dist) {
        double lh, bh, r;
        FINDHELIO(code, when, lh, bh, r);
        const double x = r * std::cos(bh * d2r) * std::cos(lh * d2r) - ex;
        const double y = r * std::cos(bh * d2r) * std::sin(lh * d2r) - ey;
        const double z = r * std::sin(bh * d2r);
        dist = std::sqrt(x * x + y * y + z * z);
        lon = std::atan2(y, x) / d2r;
        lat = std::asin(z / dist) / d2r;
    };
    for (int16_t code : codes) {
        SCOPED_TRACE(code);
        double lon0, lat0, dist0;
        geocentric(code, t, lon0, lat0, dist0);
        double lonLT, latLT, distLT;
        geocentric(code, t - 0.0057756 * dist0, lonLT, latLT, distLT);

        double lon, lat, dist;
        FINDPLANET(code, lon, lat, dist);
        EXPECT_NEAR(angleDiff(lon, lonLT), 0.0, 1e-9);
        EXPECT_NEAR(lat, latLT, 1e-9);
        EXPECT_NEAR(dist, distLT, 1e-12);
        EXPECT_NE(dist, dist0);
        // The light time moves the planet by far more than the tolerance above.
        EXPECT_GT(std::fabs(angleDiff(lon, lon0)) + std::fabs(lat - lat0), 1e-5);
        // Neither the Sun nor the instant has moved.
        EXPECT_EQ(SUNPOS.SunLong, sun.SunLong);
        EXPECT_EQ(SUNPOS.SunDist, sun.SunDist);
        EXPECT_EQ(DYNTIME.DynDays, t);
    }
}

// The Earth and codes outside the table are not planets to find: zeros, nothing read out of range.
TEST(FindPlanet, InvalidCodesGiveZeros) {
    setDynamicalTime(2451545.0);
    for (int16_t code : {int16_t(3), int16_t(0), int16_t(-1), int16_t(10), int16_t(-32768)}) {
        SCOPED_TRACE(code);
        double lon = 1, lat = 1, dist = 1;
        FINDPLANET(code, lon, lat, dist);
        EXPECT_EQ(lon, 0.0);
        EXPECT_EQ(lat, 0.0);
        EXPECT_EQ(dist, 0.0);
        FINDHELIO(code, 0.0, lon, lat, dist);
        EXPECT_EQ(dist, 0.0);
    }
}

}  // namespace
