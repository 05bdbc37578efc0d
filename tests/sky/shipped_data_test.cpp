// The star catalogue, its index, the star names and the deep-sky objects shipped in data/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/instant.h"
#include "astro/astronomy.h"
#include "sky/catalog.h"
#include "sky/listread.h"
#include "sky/stars.h"
#include "sky_fixture.h"
#include "state/astro.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "state/sky.h"

namespace {

const std::string kData = VESPRA_DATA_DIR;

std::vector<unsigned char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct Entry {
    int32_t number;
    int16_t record;
};

std::vector<Entry> read_index(const std::string& path) {
    const auto b = read_bytes(path);
    std::vector<Entry> v;
    for (size_t i = 0; i + 5 <= b.size(); i += 5) {
        const int16_t low = static_cast<int16_t>(b[i + 1] | (b[i + 2] << 8));
        const int16_t rec = static_cast<int16_t>(b[i + 3] | (b[i + 4] << 8));
        v.push_back(Entry{b[i] * 10000 + low, rec});
    }
    return v;
}

struct Object {
    std::string id, name;
    double ra, dec, mag;
};

// All records of a sky text file; every record must read.
std::vector<Object> read_objects(const std::string& path, double& year) {
    std::ifstream in(path);
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && read_equinox_record(line, year)) << path;
    std::vector<Object> v;
    while (std::getline(in, line)) {
        Object o;
        EXPECT_TRUE(read_object_record(line, o.id, o.name, o.ra, o.dec, o.mag)) << line;
        v.push_back(o);
    }
    return v;
}

}  // namespace

TEST(ShippedData, CatalogueRecordsAreWholeSortedAndPlausible) {
    const std::string path = kData + "/MAG6.DAT";
    ASSERT_EQ(std::filesystem::file_size(path) % kStarRecordLength, 0u);
    // The bare name finds the shipped copy in the data folder (a full path may not fit the field).
    SETTINGS.StarFile = "MAG6.DAT";
    INDEXSTAR();
    const int32_t n = star_count();
    EXPECT_GT(n, 9000);  // the Bright Star Catalogue
    EXPECT_EQ(STARINDEX.ZoneCount, 20);
    OpenCatalogue cat(path);
    ASSERT_TRUE(cat.ok());
    EXPECT_EQ(catalogue_records(), n + 1);
    double previous = 0.0;
    int brighterThan65 = 0;
    for (int32_t rec = 1; rec <= n; ++rec) {
        StarRecord s;
        ASSERT_TRUE(read_star(rec, true, s));
        ASSERT_GE(s.RA, previous) << "record " << rec;
        previous = s.RA;
        ASSERT_LT(s.RA, 24.0);
        ASSERT_LE(std::fabs(s.Dec), 90.0);
        ASSERT_GT(s.Mag, -2.0f);
        ASSERT_LT(s.Mag, 8.5f);
        ASSERT_LT(std::fabs(s.PmDec), 11.0f) << rec;  // no star moves faster than Barnard's
        if (s.Mag <= 6.5f) ++brighterThan65;
    }
    EXPECT_GT(brighterThan65, 8000);
    for (int i = 0; i < STARINDEX.ZoneCount; ++i) EXPECT_LE(STARINDEX.ZoneRA[i], STARINDEX.ZoneRA[i + 1]);
}

TEST(ShippedData, IndexIsSortedAndFindsKnownStars) {
    const auto index = read_index(kData + "/MAG6.IDX");
    ASSERT_GT(index.size(), 9000u);
    for (size_t i = 1; i < index.size(); ++i) ASSERT_LE(index[i - 1].number, index[i].number) << i;
    std::map<int32_t, int16_t> bySao;
    for (const auto& e : index) bySao.emplace(e.number, e.record);

    OpenCatalogue cat(kData + "/MAG6.DAT");
    struct Known {
        const char* name;
        int32_t sao;
        double ra, dec;
        float mag;
    };
    for (Known k : {Known{"Sirius", 151881, 6.7525, -16.716, -1.46f}, Known{"Vega", 67174, 18.6156, 38.784, 0.03f},
                    Known{"Polaris", 308, 2.5302, 89.264, 2.02f}, Known{"Betelgeuse", 113271, 5.9195, 7.407, 0.50f}}) {
        ASSERT_TRUE(bySao.count(k.sao)) << k.name;
        StarRecord s;
        ASSERT_TRUE(read_star(bySao[k.sao], true, s)) << k.name;
        EXPECT_NEAR(s.RA, k.ra, 0.001) << k.name;
        EXPECT_NEAR(s.Dec, k.dec, 0.01) << k.name;
        EXPECT_NEAR(s.Mag, k.mag, 0.02) << k.name;
    }
    // Sirius moves -0.0386 s of time and -1.223" of arc per year (Hipparcos).
    StarRecord sirius;
    ASSERT_TRUE(read_star(bySao[151881], true, sirius));
    EXPECT_NEAR(sirius.PmRA, -0.0386, 0.001);
    EXPECT_NEAR(sirius.PmDec, -1.223, 0.005);
}

TEST(ShippedData, StarNamesReadAndHoldKnownStars) {
    double year = 0.0;
    const auto stars = read_objects(kData + "/STARNAME.TXT", year);
    EXPECT_DOUBLE_EQ(year, 2000.0);
    ASSERT_GT(stars.size(), 1000u);
    std::map<std::string, Object> byName;
    for (const auto& s : stars) {
        EXPECT_LE(s.id.size(), 8u) << s.id;
        EXPECT_LE(s.name.size(), 17u) << s.name;
        EXPECT_FALSE(s.id.empty()) << s.name;
        if (!s.name.empty()) byName[s.name] = s;
    }
    for (const char* name : {"Sirius", "Vega", "Polaris", "Betelgeuse", "Rigel", "Alcyone", "Merope", "Maia", "Electra",
                             "Taygeta", "Atlas", "Pleione", "Celaeno", "Sterope"}) {
        EXPECT_TRUE(byName.count(name)) << name;
    }
    EXPECT_EQ(byName["Sirius"].id, "alp CMa");
    EXPECT_EQ(byName["Betelgeuse"].id, "alp Ori");
    EXPECT_NEAR(byName["Vega"].ra, 18.6156, 0.001);
}

TEST(ShippedData, DeepSkyObjectsReadAndHoldMessierObjects) {
    double year = 0.0;
    const auto objects = read_objects(kData + "/DEEPSKY.TXT", year);
    EXPECT_DOUBLE_EQ(year, 2000.0);
    std::map<std::string, Object> byNumber;
    for (const auto& o : objects) {
        EXPECT_LE(o.id.size(), 11u) << o.id;
        EXPECT_LE(o.name.size(), 14u) << o.name;
        EXPECT_GE(o.ra, 0.0);
        EXPECT_LT(o.ra, 24.0);
        byNumber[o.id] = o;
    }
    int messier = 0;
    for (int m = 1; m <= 110; ++m) messier += byNumber.count("M" + std::to_string(m)) ? 1 : 0;
    EXPECT_GE(messier, 109);
    EXPECT_EQ(byNumber["M31"].name, "Andromeda Gal.");
    EXPECT_EQ(byNumber["M42"].name, "Orion Nebula");
    EXPECT_NEAR(byNumber["M42"].dec, -5.39, 0.01);
    EXPECT_TRUE(byNumber.count("NGC 7000"));
    EXPECT_GT(objects.size(), 3000u);
}

// Shipped records of bright stars (found through the index) carried to the map's date by the star pass
// with proper motion, precession, nutation and aberration, against PyEphem's apparent places from its
// own star list (tools/sky_reference.py --apparent). The shipped positions are rounded to 0.0001 h and
// 0.0001 degree, up to 2.7" in right ascension; a fault in the record layout, the units of the proper
// motions or any of the reductions is larger than the tolerance.
TEST(ShippedData, StarPassPutsShippedStarsAtTheirApparentPlaces) {
    const std::string catalogue = kData + "/MAG6.DAT";
    const auto bytes = read_bytes(catalogue);
    std::map<int32_t, int16_t> bySao;
    for (const auto& e : read_index(kData + "/MAG6.IDX")) bySao.emplace(e.number, e.record);
    std::ifstream in("fixtures/apparent_places.csv");
    ASSERT_TRUE(in) << "fixtures/apparent_places.csv";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string values = line.substr(line.find(',') + 1);
        std::replace(values.begin(), values.end(), ',', ' ');
        std::istringstream f(values);
        int32_t sao;
        double jd, ra, dec;
        f >> sao >> jd >> ra >> dec;
        ASSERT_TRUE(f && bySao.count(sao)) << line;
        const size_t at = static_cast<size_t>(bySao[sao] - 1) * kStarRecordLength;
        ASSERT_LE(at + kStarRecordLength, bytes.size()) << line;
        StarRecord star;  // the shipped record, decoded here independently of the reader
        std::memcpy(&star.RA, &bytes[at], 8);
        std::memcpy(&star.Dec, &bytes[at + 8], 8);
        std::memcpy(&star.Mag, &bytes[at + 16], 4);
        std::memcpy(&star.PmRA, &bytes[at + 20], 4);
        std::memcpy(&star.PmDec, &bytes[at + 24], 4);
        SETTINGS.StarFile = skytest::write_catalogue("APP.DAT", {star});
        INDEXSTAR();
        skytest::rectangular_map(ra, dec, 1.0);
        SETTINGS.LocalStart = false;
        SITELAT = SiteLatRec{0.0, 1.0};
        vsptest::set_map_clock(jd);
        REDUCTIONS = ReductionsRec{};
        REDUCTIONS.Nut = true;  // with proper motion and precession, epoch and equinox of date
        SETINSTANT();
        JDTOTC(SITETIME.JD);
        double sunRA, sunDec, dist;
        float size;
        CBODY(-1, sunRA, sunDec, size, dist);  // the Sun of the instant, for the aberration
        SKYRANGE = SkyRangeRec{};
        ASSERT_EQ(plot_sky_stars(), 1) << line;
        EXPECT_LT(ANGULARSEP(POINTBUF.PtLon[1], POINTBUF.PtLat[1], ra, dec) * 3600.0, 4.0) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 32);
    REDUCTIONS = ReductionsRec{};
}
