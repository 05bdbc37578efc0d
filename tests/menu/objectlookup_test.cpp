#include "menu/objectlookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/cbody.h"
#include "astro/deltat.h"
#include "scratch.h"
#include "sky/catalog.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

using menutest::scratch_file;

struct Star {
    double ra, dec;
};

void put(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }

// A catalogue of these stars and its closing record, in the folder `folder` of the scratch area; with
// an index of (catalogue number, record) pairs unless index is empty. Returns the catalogue's path.
std::string make_catalogue(const std::string& folder, const std::vector<Star>& stars,
                           const std::vector<std::pair<int32_t, int16_t>>& index) {
    std::filesystem::create_directories(scratch_file(folder));
    std::string dat;
    auto record = [&](double ra, double dec, float mag) {
        float zero = 0.0f;
        put(dat, &ra, 8);
        put(dat, &dec, 8);
        put(dat, &mag, 4);
        put(dat, &zero, 4);
        put(dat, &zero, 4);
    };
    for (const Star& s : stars) record(s.ra, s.dec, 3.0f);
    record(24.0, 0.0, 99.0f);
    const std::string path = scratch_file(folder + "/CAT.V1.DAT");  // within the 40 characters of StarFile
    menutest::write_text(path, dat);
    std::string idx;
    for (auto [number, rec] : index) {
        unsigned char high = static_cast<unsigned char>(number / 10000);
        int16_t low = static_cast<int16_t>(number % 10000);
        put(idx, &high, 1);
        put(idx, &low, 2);
        put(idx, &rec, 2);
    }
    std::filesystem::remove(scratch_file(folder + "/CAT.IDX"));
    if (!index.empty()) menutest::write_text(scratch_file(folder + "/CAT.IDX"), idx);
    return path;
}

const char kStarNames[] = "2000.0\n"
                          "'alp CMa' 'Sirius'   6.752478 -16.716116 -1.46\n"
                          "'58 Per'  ''         4.607    41.2646     4.25\n"
                          "this record does not read\n"
                          "'bet Ori' 'Rigel'    5.242298  -8.201638  0.12\n";

class ObjectLookup : public ::testing::Test {
protected:
    void SetUp() override {
        SETTINGS.StarFile = make_catalogue("lookup", {{1.0, 10.0}, {6.752478, -16.716116}, {12.0, 45.0}},
                                           {{100, 3}, {151881, 2}, {200000, 1}});
        menutest::write_text(scratch_file("lookup/STARNAME.TXT"), kStarNames);
        SETTINGS.CatJD = EPOCHS.J2000;
        EPOCHSET.TargetEquinox = EPOCHS.J2000;
        REDUCTIONS.Precess = false;
    }
};

TEST_F(ObjectLookup, CatalogueNumbersThroughTheIndex) {
    struct Case {
        const char* text;
        double ra, dec;  // ra < 0: not found
    } cases[] = {
        {"100", 12.0, 45.0},   {"  151881", 6.752478, -16.716116},
        {"200000", 1.0, 10.0}, {"1881", -1, 0},  // the low part alone is another number
        {"151880", -1, 0},                       // between two entries
        {"99", -1, 0},                           // below the first
        {"300000", -1, 0},                       // beyond the last
    };
    for (const Case& c : cases) {
        double ra = 0, dec = 0;
        OBJECTCOORDS(c.text, ra, dec);
        EXPECT_EQ(ra, c.ra) << c.text;
        if (c.ra >= 0) {
            EXPECT_EQ(dec, c.dec) << c.text;
        }
    }
}

TEST_F(ObjectLookup, MissingIndexOrCatalogueFindsNothing) {
    SETTINGS.StarFile = make_catalogue("noindex", {{1.0, 10.0}}, {});
    double ra = 0, dec = 0;
    OBJECTCOORDS("100", ra, dec);
    EXPECT_LT(ra, 0);
    SETTINGS.StarFile = scratch_file("nowhere/CAT.DAT");
    OBJECTCOORDS("100", ra, dec);
    EXPECT_LT(ra, 0);
}

TEST_F(ObjectLookup, StarNamesAndDesignations) {
    struct Case {
        const char* text;
        double ra, dec;
    } cases[] = {
        {"SIR", 6.752478, -16.716116},
        {"sirius", 6.752478, -16.716116},
        {"SIRIUSX", -1, 0},
        {"alp cma", 6.752478, -16.716116},
        {"ALP CMA A", 6.752478, -16.716116},
        {"58 Per", 4.607, 41.2646},    // a designation that starts with a number
        {"rig", 5.242298, -8.201638},  // found past a record that does not read
        {"Vega", -1, 0},
        {"", -1, 0},
        {"    ", -1, 0},
    };
    for (const Case& c : cases) {
        double ra = 0, dec = 0;
        OBJECTCOORDS(c.text, ra, dec);
        if (c.ra < 0) {
            EXPECT_LT(ra, 0) << c.text;
            continue;
        }
        // The file's equinox is 1 January 2000, 0 h: half a day of precession to J2000.
        EXPECT_NEAR(ra, c.ra, 1e-5) << c.text;
        EXPECT_NEAR(dec, c.dec, 1e-5) << c.text;
    }
}

TEST_F(ObjectLookup, PrecessionToTheMapEquinox) {
    EPOCHSET.TargetEquinox = EPOCHS.J2000 + 50 * 365.25;
    // The name file is always precessed; the catalogue only with precession on. Both lists hold the
    // same place here, for the file's equinox of 1 January 2000, so they agree then.
    SETTINGS.CatJD = 2451544.5;
    double ra_name, dec_name, ra_num, dec_num;
    OBJECTCOORDS("Sirius", ra_name, dec_name);
    OBJECTCOORDS("151881", ra_num, dec_num);
    EXPECT_GT(std::abs(ra_name - 6.752478), 0.01);  // about 2.6 minutes of time in 50 years
    EXPECT_EQ(ra_num, 6.752478);
    REDUCTIONS.Precess = true;
    OBJECTCOORDS("151881", ra_num, dec_num);
    EXPECT_NEAR(ra_num, ra_name, 1e-12);
    EXPECT_NEAR(dec_num, dec_name, 1e-12);
}

TEST_F(ObjectLookup, SunMoonAndPlanetsByName) {
    SITETIME.JD = 2449160.5;
    struct Case {
        const char* text;
        int16_t code;
    } cases[] = {{"sun", -1},    {"Moon", 0},   {"MERCURY", 1}, {"venus", 2},   {"mars", 4}, {"MARS", 4},
                 {"Jupiter", 5}, {"saturn", 6}, {"URANUS", 7},  {"Neptune", 8}, {"pluto", 9}};
    for (const Case& c : cases) {
        double ra, dec, want_ra, want_dec, dist;
        float radius;
        OBJECTCOORDS(c.text, ra, dec);
        JDTOTC(SITETIME.JD);
        CBODY(-1, want_ra, want_dec, radius, dist);
        CBODY(c.code, want_ra, want_dec, radius, dist);
        EXPECT_EQ(ra, want_ra) << c.text;
        EXPECT_EQ(dec, want_dec) << c.text;
    }
    double ra, dec;
    OBJECTCOORDS("Marsh", ra, dec);  // seven characters compared: not Mars
    EXPECT_LT(ra, 0);
}

TEST(ObjectLookupShipped, SiriusByNumberAndByName) {
    SETTINGS.StarFile = "MAG6.DAT";
    SETTINGS.CatJD = EPOCHS.J2000;
    EPOCHSET.TargetEquinox = EPOCHS.J2000;
    REDUCTIONS.Precess = true;
    double ra_num, dec_num, ra_name, dec_name;
    OBJECTCOORDS("151881", ra_num, dec_num);
    OBJECTCOORDS("Sirius", ra_name, dec_name);
    EXPECT_NEAR(ra_num, 6.7525, 0.001);
    EXPECT_NEAR(dec_num, -16.716, 0.01);
    EXPECT_NEAR(ra_name, ra_num, 0.001);
    EXPECT_NEAR(dec_name, dec_num, 0.01);
}

TEST(ObjectLookupIndexName, FromTheCatalogueFileName) {
    EXPECT_EQ(index_file_name("MAG6.DAT"), "MAG6.IDX");
    EXPECT_EQ(index_file_name("./cats/big.v2.dat"), "./cats/big.IDX");
    EXPECT_EQ(index_file_name("STARS"), "STARS.IDX");
}

TEST(CoordsLabel, EveryProjectionAndNotation) {
    const std::string deg = "\xf8";
    struct Case {
        ProjectionKind projection;
        bool hdms;
        double lon, lat;  // RA and Dec, or Azim and Elev
        std::string text;
    } cases[] = {
        {ProjectionKind::Rectangular, false, 12.0, 0.0, "RA 12  Decl  +0"},
        {ProjectionKind::Rectangular, true, 12.0, 0.0, "RA 12h  0m  0.00s  Decl + 0" + deg + " 0' 0.0\""},
        {ProjectionKind::Polar, false, 5.5, -45.25, "RA  5.5  Decl -45.25"},
        {ProjectionKind::Polar, true, 5.5, -45.5, "RA  5h 30m  0.00s  Decl -45" + deg + "30' 0.0\""},
        {ProjectionKind::Rectangular, true, 23.99, 89.99, "RA 23h 59m 24.00s  Decl +89" + deg + "59'24.0\""},
        {ProjectionKind::Rectangular, false, 10.0, 10.0, "RA 10  Decl +10"},
        {ProjectionKind::Stereographic, false, 123.5, -10.25, "Az 123.5000" + deg + "  Elev -10.2500" + deg},
        {ProjectionKind::Stereographic, true, 123.5, -10.25,
         "Az 123" + deg + "30' 0.0\"  Elev -10" + deg + "15' 0.0\""},
        {ProjectionKind::Stereographic, true, 0.0, 45.0, "Az   0" + deg + " 0' 0.0\"  Elev +45" + deg + " 0' 0.0\""},
    };
    for (const Case& c : cases) {
        MAPATTRIB.Projection = c.projection;
        MAPFLAGS.HDMS = c.hdms;
        MAPATTRIB.RA = ALTAZVIEW.Azim = c.lon;
        MAPATTRIB.Dec = ALTAZVIEW.Elev = c.lat;
        std::string text;
        COORDSLABEL(text);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
