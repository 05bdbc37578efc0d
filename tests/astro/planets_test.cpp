#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/deltat.h"
#include "astro/planets.h"
#include "astro/planets_tables.h"
#include "astro/sun.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

// DYNTIME and SUNPOS for a dynamical-time Julian date.
void setDynamicalTime(double jdTT) {
    DELTAT.DeltaT = 0.0f;
    JDTOTC(jdTT);
    double lon, lat, r;
    SOLAR(lon, lat, r);
}

double angleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// The published tables as transcribed (tests/astro/fixtures, the files tools/planet_tables.py reads):
// every term of Saturn's sums and of Pluto's series must stand in the generated tables, in order.

// "sin 2zeta" -> SIN_2ZETA.
SaturnFactor factor_named(const std::string& func, const std::string& arg) {
    std::string name = func == "sin" ? "SIN_" : "COS_";
    for (char ch : arg) name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    static const char* const names[SATURN_FACTORS] = {
        "ONE",       "SIN_V",     "COS_V",     "SIN_2V",    "COS_2V",    "SIN_W",     "COS_W",     "SIN_ZETA",
        "COS_ZETA",  "SIN_2ZETA", "COS_2ZETA", "SIN_3ZETA", "COS_3ZETA", "SIN_4ZETA", "COS_4ZETA", "SIN_5ZETA",
        "COS_5ZETA", "SIN_2PSI",  "COS_2PSI",  "SIN_3PSI",  "COS_3PSI",  "SIN_Q",     "COS_Q",     "SIN_2Q",
        "COS_2Q",    "SIN_3Q",    "COS_3Q",    "SIN_4Q",    "COS_4Q"};
    for (int k = 0; k < SATURN_FACTORS; ++k)
        if (name == names[k]) return static_cast<SaturnFactor>(k);
    ADD_FAILURE() << "no factor " << name;
    return SATURN_FACTORS;
}

std::vector<std::vector<std::string>> data_rows(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path << " (run from tests/astro)";
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

TEST(PlanetTables, SaturnSumsHoldEveryPublishedTerm) {
    struct Sum {
        const char* name;
        const SaturnTerm* terms;
        std::size_t count;
        std::size_t seen = 0;
    };
    Sum sums[] = {{"A", SATURN_A, std::size(SATURN_A)},
                  {"B", SATURN_B, std::size(SATURN_B)},
                  {"C", SATURN_C, std::size(SATURN_C)},
                  {"D", SATURN_D, std::size(SATURN_D)},
                  {"LAT", SATURN_LAT, std::size(SATURN_LAT)}};
    for (const auto& row : data_rows("fixtures/saturn_1979.txt")) {
        ASSERT_TRUE(row.size() == 6 || row.size() == 9) << row[0];
        Sum* sum = nullptr;
        for (Sum& s : sums)
            if (row[0] == s.name) sum = &s;
        ASSERT_NE(sum, nullptr) << row[0];
        ASSERT_LT(sum->seen, sum->count) << "more published terms than " << row[0] << " holds";
        const SaturnTerm& t = sum->terms[sum->seen];
        SCOPED_TRACE(std::string(row[0]) + " term " + std::to_string(sum->seen));
        EXPECT_EQ(t.c0, std::stod(row[1]));
        EXPECT_EQ(t.c1, std::stod(row[2]));
        EXPECT_EQ(t.c2, std::stod(row[3]));
        SaturnFactor a = factor_named(row[4], row[5]), b = ONE;
        if (row.size() == 9) b = factor_named(row[7], row[8]);
        // A product of two factors may be stored in either order.
        EXPECT_TRUE((t.f1 == a && t.f2 == b) || (t.f1 == b && t.f2 == a));
        ++sum->seen;
    }
    for (const Sum& s : sums) EXPECT_EQ(s.seen, s.count) << s.name;
}

TEST(PlanetTables, PlutoSeriesHoldsEveryPublishedTerm) {
    std::size_t k = 0;
    for (const auto& row : data_rows("fixtures/pluto_gms1986.txt")) {
        ASSERT_EQ(row.size(), 9u);
        ASSERT_LT(k, std::size(PLUTO_TERMS));
        const PlutoTerm& q = PLUTO_TERMS[k];
        SCOPED_TRACE("Pluto term " + std::to_string(k));
        EXPECT_EQ(q.j, std::stoi(row[0]));
        EXPECT_EQ(q.s, std::stoi(row[1]));
        EXPECT_EQ(q.p, std::stoi(row[2]));
        const double want[6] = {std::stod(row[3]), std::stod(row[4]), std::stod(row[5]),
                                std::stod(row[6]), std::stod(row[7]), std::stod(row[8])};
        const double got[6] = {q.lonSin, q.lonCos, q.latSin, q.latCos, q.rSin, q.rCos};
        for (int c = 0; c < 6; ++c) EXPECT_EQ(got[c], want[c]) << "column " << c;
        ++k;
    }
    EXPECT_EQ(k, std::size(PLUTO_TERMS));
}

// Pluto at 1992 October 13.0 TD against the place of the later J2000 theory (Meeus, Astronomical
// Algorithms, example 37.a: 232.74009, 14.58782, 29.711383 AU) precessed to B1950.0. The two theories
// agree to about half an arcsecond.
TEST(FindHelio, PlutoAgreesWithTheJ2000TheoryAt1992October13) {
    double lon, lat, r;
    find_helio(9, 2448908.5 - 2415020.0, lon, lat, r);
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
    tol[1] = {0.005, 3e-4};  // Mercury
    tol[2] = {0.005, 3e-4};  // Venus
    tol[4] = {0.015, 3e-4};  // Mars
    tol[5] = {0.015, 2e-4};  // Jupiter
    tol[6] = {0.04, 4e-4};   // Saturn
    tol[7] = {0.015, 2e-4};  // Uranus
    tol[8] = {0.012, 2e-4};  // Neptune
    tol[9] = {0.002, 3e-5};  // Pluto, whose series is far more accurate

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
        find_helio(code, when, lh, bh, r);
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
        find_helio(code, 0.0, lon, lat, dist);
        EXPECT_EQ(dist, 0.0);
    }
}

}  // namespace
