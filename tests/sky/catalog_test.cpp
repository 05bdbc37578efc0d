// Star catalogue: zone index, record search and the record ranges of the star passes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "graphics/console.h"
#include "platform/datapath.h"
#include "sky/catalog.h"
#include "sky/stars.h"
#include "sky_fixture.h"
#include "state/mapview.h"
#include "state/settings.h"
#include "state/sky.h"

using skytest::spread;
using skytest::write_catalogue;

namespace {

void use_catalogue(const std::string& path) {
    SETTINGS.StarFile = path;
    INDEXSTAR();
}

double ra_of(int32_t rec) {
    double ra = -1.0;
    EXPECT_TRUE(read_star_ra(rec, ra)) << rec;
    return ra;
}

// star_ra_passes of the open catalogue over right ascensions ra_min to ra_max (hours; wraps: through 0 h).
// Returns the count of passes; the sky range is left empty afterwards.
int16_t star_passes(double ra_min, double ra_max, bool wraps, int32_t (&first)[2], int32_t (&last)[2]) {
    SKYRANGE.RAMin = ra_min;
    SKYRANGE.RAMax = ra_max;
    SKYRANGE.RAWraps = wraps;
    int16_t count = 0;
    star_ra_passes(first, last, count);
    SKYRANGE = SkyRangeRec{};
    return count;
}

}  // namespace

TEST(StarIndex, HundredStarsMakeSeventeenZonesOfSix) {
    use_catalogue(write_catalogue("F100.DAT", spread(100)));
    ASSERT_EQ(STARINDEX.ZoneCount, 17);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(STARINDEX.ZoneFirst[i], 1 + 6 * i) << i;
    EXPECT_EQ(STARINDEX.ZoneFirst[17], 101);
    EXPECT_EQ(star_count(), 100);
    EXPECT_DOUBLE_EQ(STARINDEX.ZoneRA[0], 0.0);
    EXPECT_DOUBLE_EQ(STARINDEX.ZoneRA[1], 24.0 * 5 / 100);  // RA of record 6, the last of zone 0
    EXPECT_DOUBLE_EQ(STARINDEX.ZoneRA[16], 24.0 * 95 / 100);
    EXPECT_DOUBLE_EQ(STARINDEX.ZoneRA[17], 24.0);
}

TEST(StarIndex, ZoneCountBySize) {
    struct Case {
        int stars;
        int zones;
    };
    for (Case c :
         {Case{1, 3}, Case{19, 21}, Case{359, 21}, Case{360, 20}, Case{379, 21}, Case{400, 20}, Case{9096, 20}}) {
        use_catalogue(write_catalogue("FN.DAT", spread(c.stars)));
        EXPECT_EQ(STARINDEX.ZoneCount, c.zones) << c.stars << " stars";
        EXPECT_EQ(star_count(), c.stars);
        EXPECT_DOUBLE_EQ(STARINDEX.ZoneRA[STARINDEX.ZoneCount], 24.0);
        for (int i = 0; i < STARINDEX.ZoneCount; ++i) {
            EXPECT_LE(STARINDEX.ZoneRA[i], STARINDEX.ZoneRA[i + 1]) << c.stars << " zone " << i;
        }
    }
}

TEST(StarIndex, MissingCatalogueGivesEmptyIndexAndMessage) {
    use_catalogue(write_catalogue("F100.DAT", spread(100)));
    std::string console;
    set_console_sink([&](std::string_view s) { console += s; });
    SETTINGS.StarFile = "NOSUCH.DAT";
    INDEXSTAR();
    set_console_sink({});
    EXPECT_EQ(STARINDEX.ZoneCount, 0);
    EXPECT_EQ(STARINDEX.ZoneFirst[0], 1);
    EXPECT_EQ(star_count(), 0);
    // The message names both places looked in: the current folder and the data folder.
    const std::string here = (std::filesystem::current_path() / "NOSUCH.DAT").string();
    const std::string shipped = platform::data_dir() + "/NOSUCH.DAT";
    EXPECT_NE(console.find("Star datafile \"NOSUCH.DAT\" not found in " + here + " or " + shipped + "."),
              std::string::npos)
        << console;
}

TEST(StarIndex, TooShortFileIsNoCatalogue) {
    use_catalogue(write_catalogue("F0.DAT", {}));  // the closing record alone
    EXPECT_EQ(STARINDEX.ZoneCount, 0);
    EXPECT_EQ(star_count(), 0);
}

TEST(FirstStar, FindsLastRecordNotAboveRA) {
    const std::string path = write_catalogue("F100.DAT", spread(100));
    use_catalogue(path);
    OpenCatalogue cat(path);
    ASSERT_TRUE(cat.ok());
    // Records r hold RA 0.24 (r - 1); zone 3 is records 19..24.
    struct Case {
        double ra;
        double frac;
        int32_t rec;
    };
    for (Case c :
         {Case{4.5, 0.5, 19 + 0}, Case{4.8, 0.0, 21}, Case{5.0, 1.0, 21}, Case{5.3, 0.9, 23}, Case{4.0, 0.2, 19}}) {
        int32_t rec = 19;
        FIRSTSTAR(rec, 24, c.ra, c.frac);
        EXPECT_EQ(rec, c.rec) << "ra " << c.ra;
    }
    int32_t rec = 19;
    FIRSTSTAR(rec, 24, 5.0, std::nan(""));  // an empty zone's fraction must not derail the search
    EXPECT_EQ(rec, 21);
}

TEST(StarPasses, OnePassInsideTheRange) {
    const std::string path = write_catalogue("F100.DAT", spread(100));
    use_catalogue(path);
    OpenCatalogue cat(path);
    int32_t first[2], last[2];
    const int16_t count = star_passes(2.0, 4.0, false, first, last);
    ASSERT_EQ(count, 1);
    EXPECT_LE(ra_of(first[0]), 2.0);
    EXPECT_GT(ra_of(first[0] + 1), 2.0);
    EXPECT_LE(ra_of(last[0]), 4.0);
    EXPECT_GT(ra_of(last[0] + 1), 4.0);
}

TEST(StarPasses, RangeThroughZeroHoursReadsToTheEndThenFromTheStart) {
    const std::string path = write_catalogue("F100.DAT", spread(100));
    use_catalogue(path);
    OpenCatalogue cat(path);
    int32_t first[2], last[2];
    const int16_t count = star_passes(22.0, 1.5, true, first, last);
    ASSERT_EQ(count, 2);
    EXPECT_LE(ra_of(first[0]), 22.0);
    EXPECT_GT(ra_of(first[0] + 1), 22.0);
    EXPECT_EQ(last[0], 100);
    EXPECT_EQ(first[1], 1);
    EXPECT_LE(ra_of(last[1]), 1.5);
    EXPECT_GT(ra_of(last[1] + 1), 1.5);
}

TEST(StarPasses, EqualRightAscensionsDoNotBreakTheSearch) {
    std::vector<StarRecord> stars(40, StarRecord{5.0, 10.0, 2.0f, 0.0f, 0.0f});
    const std::string path = write_catalogue("FEQ.DAT", stars);
    use_catalogue(path);
    OpenCatalogue cat(path);
    int32_t first[2], last[2];
    const int16_t count = star_passes(4.0, 6.0, false, first, last);
    ASSERT_EQ(count, 1);
    EXPECT_GE(first[0], 1);
    EXPECT_LE(first[0], last[0]);
    EXPECT_LE(last[0], 40);
}
