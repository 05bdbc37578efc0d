#include "menu/sitemenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "astro/zonecities.h"
#include "menu_run.h"
#include "platform/datapath.h"
#include "platform/platform.h"
#include "scratch.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

using menutest::count;
using menutest::read_text;
using menutest::run;
using menutest::scratch_file;
using menutest::Screen;
using menutest::shows;


const std::string kFixture = std::string(VESPRA_SOURCE_DIR) + "/tests/menu/fixtures/SITELIST.CTY";
const std::string kZones = std::string(VESPRA_SOURCE_DIR) + "/tests/menu/fixtures/zone1970.tab";

class SiteMenu : public ::testing::Test {
protected:
    std::string cities = scratch_file("SITES.CTY");
    void SetUp() override {
        std::filesystem::copy_file(kFixture, cities, std::filesystem::copy_options::overwrite_existing);
        SETTINGS.CityFile = cities;
        SETTINGS.SiteName = "Test Site";
        SETTINGS.Lat = 34.0;
        SETTINGS.Long = -118.0;
        SETTINGS.Alt = 1650.0f;
        SETTINGS.Zone = -8;
        SETTINGS.ZoneName = "";
        ZONETABLEPATH = kZones;
    }
};

TEST_F(SiteMenu, Screen) {
    Screen s = run("x@ENT", [] { SITEMENU(); });
    EXPECT_EQ(s.text(4), std::string(27, ' ') + "OBSERVER SITE INFORMATION");
    const std::string c(9, ' ');
    EXPECT_EQ(s.text(6), c + "City File name: " + cities);
    EXPECT_EQ(s.text(7), c + "Ground site name: Test Site");
    EXPECT_EQ(s.text(8), c + "Local Timezone Hour:  -8");
    EXPECT_EQ(s.text(9), c + "Site coordinates: Lat  34.0000\xf8  Long -118.0000\xf8  Alt +1650 m");
    EXPECT_EQ(s.text(11), "        F1  Change City File name    F6  Change timezone hour");
    EXPECT_EQ(s.text(14), "        F4  Change site longitude    ENT Return to Main Menu");
    EXPECT_EQ(s.text(15), "        F5  Change site altitude");
    EXPECT_EQ(s.bells, 1);

    struct Case {
        float alt;
        const char* text;
    } alts[] = {{-5.7f, "Alt    -5 m"},
                {9999.9f, "Alt +9999 m"},
                {12500.0f, "Alt +12.50 km"},
                {-250000.0f, "Alt  -250.00 km"},
                {0.0f, "Alt    +0 m"}};
    for (const auto& a : alts) {
        SETTINGS.Alt = a.alt;
        s = run("ENT", [] { SITEMENU(); });
        EXPECT_EQ(s.text(9).substr(s.text(9).find("Alt")), a.text);
    }
}

TEST_F(SiteMenu, LatitudeLongitudeAndAltitudeSetTheSite) {
    Screen s = run("F3@91@F3@abc@F3@40@F4@-181@F4@-105.25@F5@high@F5@1e39@F5@1000@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "Enter latitude [ 34.0000\xf8]: "));
    EXPECT_TRUE(shows(s, "Enter longitude [-118.0000\xf8]: "));
    EXPECT_TRUE(shows(s, "Enter altitude above sea level (in meters): "));
    EXPECT_TRUE(shows(s, "Latitude must be from -90 to 90."));
    EXPECT_TRUE(shows(s, "Longitude must be from -180 to 180."));
    EXPECT_TRUE(shows(s, std::string(32, ' ') + "\x1b[31mInvalid numeric."));
    EXPECT_EQ(count(s.bytes, "Invalid numeric."), 3);  // "abc", "high" and an altitude beyond a 32-bit real
    EXPECT_EQ(SETTINGS.Lat, 40.0);
    EXPECT_EQ(SETTINGS.Long, -105.25);
    EXPECT_EQ(SETTINGS.Alt, 1000.0f);
    EXPECT_EQ(SITETIME.SiteLong, -105.25);
    EXPECT_NEAR(HORIZON.HorizonElev, -1.015, 0.001);
    EXPECT_NEAR(HORIZON.HorizonDist, 0.01771, 0.00001);
    EXPECT_EQ(s.text(9), "         Site coordinates: Lat  40.0000\xf8  Long -105.2500\xf8  Alt +1000 m");
    EXPECT_EQ(s.text(18), "");  // messages cleared
}

TEST_F(SiteMenu, SearchOffersEachMatchAndTakesTheAcceptedOne) {
    SETTINGS.SiteName = "ridge";
    Screen s = run("F7@ENT@n@ENT@ENT@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "Found \"Lakeside Ridge, ZZ\" -- Accept? [Yes] "));
    EXPECT_FALSE(shows(s, "Broken Ridge"));  // its numbers do not read: never offered
    EXPECT_TRUE(shows(s, "Found \"Ridgeway North\" -- Accept? [Yes] "));
    EXPECT_TRUE(shows(s, "Enter timezone hours or zone name [ +0]: "));
    EXPECT_EQ(SETTINGS.SiteName, "Ridgeway North");
    EXPECT_EQ(SETTINGS.Long, -1.5);
    EXPECT_EQ(SETTINGS.Lat, 52.0);
    EXPECT_EQ(SETTINGS.Alt, 30.0f);
    EXPECT_EQ(SETTINGS.Zone, 0);
    EXPECT_NEAR(SITELAT.SinLat, std::sin(52.0 * ANGLECONST.DegToRad), 1e-12);
    EXPECT_EQ(s.clears, 2);  // rebuilt after the site was taken
    EXPECT_EQ(s.text(7), "         Ground site name: Ridgeway North");
}

TEST_F(SiteMenu, AcceptedSiteEstimatesTheZoneBeforeAskingForIt) {
    SETTINGS.SiteName = "RIDGE";
    bool taken = false, changed = true;
    Screen s = run("ENT@ENT@ENT", [&] { LOCALE(taken, changed); });
    EXPECT_TRUE(taken);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(shows(s, "Enter timezone hours or zone name [ -7]: "));
    EXPECT_EQ(SETTINGS.Zone, -7);
    EXPECT_EQ(SETTINGS.SiteName, "Lakeside Ridge, ZZ");
    EXPECT_EQ(SETTINGS.Lat, 40.01);

    // Blanks as separators, and an answer typed at the zone question.
    SETTINGS.SiteName = "greenwich";
    s = run("ENT@y@-1", [&] { LOCALE(taken, changed); });
    EXPECT_EQ(SETTINGS.Lat, 51.4769);
    EXPECT_EQ(SETTINGS.Alt, 46.0f);
    EXPECT_EQ(SETTINGS.Zone, -1);
}

// The search asks what to look for, the site's name by default; beyond the city file it looks among the
// zone cities of the tz database, and a city found there brings its zone by name, with no zone question.
TEST_F(SiteMenu, SearchForATypedNameAmongTheZoneCities) {
    bool taken = false, changed = true;
    SITETIME.JD = 2458120.5;  // January 2018
    Screen s = run("denver@ENT", [&] { LOCALE(taken, changed); });
    EXPECT_TRUE(shows(s, "Search for [Test Site]: "));
    EXPECT_TRUE(shows(s, "Found \"Denver (America/Denver)\" -- Accept? [Yes] "));
    EXPECT_FALSE(shows(s, "Enter timezone hours"));
    EXPECT_TRUE(taken);
    EXPECT_FALSE(changed);
    EXPECT_EQ(SETTINGS.SiteName, "Denver");
    EXPECT_NEAR(SETTINGS.Lat, 39 + 44 / 60.0 + 21 / 3600.0, 1e-9);
    EXPECT_NEAR(SETTINGS.Long, -(104 + 59 / 60.0 + 3 / 3600.0), 1e-9);
    EXPECT_EQ(SETTINGS.Alt, 0.0f);
    EXPECT_EQ(SETTINGS.ZoneName, "America/Denver");
    EXPECT_EQ(SETTINGS.Zone, -7);

    // A zone name's part finds its city too; the first offer refused, the second taken.
    s = run("america@n@ENT", [&] { LOCALE(taken, changed); });
    EXPECT_TRUE(shows(s, "Found \"Sao Paulo (America/Sao_Paulo)\""));
    EXPECT_EQ(SETTINGS.SiteName, "Sao Paulo");
    EXPECT_NEAR(SETTINGS.Lat, -(23 + 32 / 60.0), 1e-9);
    SETTINGS.ZoneName = "";
}

// The table's lines: both coordinate forms; comments and broken lines are not cities.
TEST(ZoneCities, TableLines) {
    ZoneCity c;
    ASSERT_TRUE(read_zone_city("CH,DE,LI\t+4723+00832\tEurope/Zurich\tBusingen", c));
    EXPECT_EQ(c.Name, "Zurich");
    EXPECT_EQ(c.Zone, "Europe/Zurich");
    EXPECT_NEAR(c.Lat, 47 + 23 / 60.0, 1e-12);
    EXPECT_NEAR(c.Long, 8 + 32 / 60.0, 1e-12);
    ASSERT_TRUE(read_zone_city("US\t+394421-1045903\tAmerica/Denver\r", c));
    EXPECT_NEAR(c.Long, -(104 + 59 / 60.0 + 3 / 3600.0), 1e-12);
    for (const char* bad : {"# comment\t+4723+00832\tEurope/Zurich", "XX\t+4723\tEurope/Zurich", "XX\t+4760+00832\tA/B",
                            "XX\t+4723+00832\t", "no tabs"})
        EXPECT_FALSE(read_zone_city(bad, c)) << bad;
    EXPECT_EQ(zone_cities(kZones).size(), 4u);
    EXPECT_GT(zone_cities("/usr/share/zoneinfo/zone1970.tab").size(), 250u);  // the system's own table
}

TEST_F(SiteMenu, SearchFailures) {
    bool taken = true, changed = true;
    SETTINGS.SiteName = "ridge";
    Screen s = run("ENT@n@no", [&] { LOCALE(taken, changed); });
    EXPECT_FALSE(taken);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(shows(s, "\"ridge\" not found in " + cities + " nor among the zone cities."));
    EXPECT_EQ(SETTINGS.SiteName, "ridge");
    EXPECT_EQ(SETTINGS.Lat, 34.0);

    SETTINGS.SiteName = "Atlantis";
    s = run("F7@ENT@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "\"Atlantis\" not found in " + cities + " nor among the zone cities."));
    EXPECT_EQ(s.clears, 1);
    EXPECT_EQ(s.text(17), "");

    SETTINGS.CityFile = scratch_file("NONE.CTY");
    taken = true;
    s = run("ENT", [&] { LOCALE(taken, changed); });
    EXPECT_FALSE(taken);
    EXPECT_TRUE(shows(s, "\x1b[31mCity file " + scratch_file("NONE.CTY") + " not found."));
}

TEST_F(SiteMenu, SaveAppendsTheChangedSiteAndKeepsTheFile) {
    const std::string before = read_text(cities);
    SETTINGS.Lat = 40.01;
    SETTINGS.Long = -105.25;
    SETTINGS.Alt = 1650.0f;
    Screen s = run("F8@F2@Home Site@F8@F8@ENT", [] { SITEMENU(); });
    EXPECT_EQ(read_text(cities), before + "\"Home Site\",-105.250000, 40.010000,   1650.\n");
    // Before the name changed and after the save there is nothing new to save.
    EXPECT_EQ(std::count(s.bytes.begin(), s.bytes.end(), '\a'), 0);
    EXPECT_EQ(count(s.bytes, "Site name has not changed since last save."), 2);

    // The saved site is found again.
    SETTINGS.SiteName = "home";
    SETTINGS.Lat = 0.0;
    run("F7@ENT@ENT@ENT@ENT", [] { SITEMENU(); });
    EXPECT_EQ(SETTINGS.SiteName, "Home Site");
    EXPECT_EQ(SETTINGS.Lat, 40.01);
    EXPECT_EQ(SETTINGS.Zone, -7);
}

TEST_F(SiteMenu, SaveToAFileWithoutLastLineEndOrNoFileAtAll) {
    menutest::write_text(cities, "\"Old Place\",1.0,2.0,3.");
    SETTINGS.Long = 10.5;
    SETTINGS.Lat = -33.25;
    SETTINGS.Alt = -12.0f;
    run("F2@New@F8@ENT", [] { SITEMENU(); });
    EXPECT_EQ(read_text(cities), "\"Old Place\",1.0,2.0,3.\n\"New\",  10.500000,-33.250000,    -12.\n");

    std::filesystem::remove(cities);
    run("F2@New@F8@ENT", [] { SITEMENU(); });
    EXPECT_EQ(read_text(cities), "\"New\",  10.500000,-33.250000,    -12.\n");

    // A city file that cannot be written is reported and nothing else happens; a FIFO under the name
    // is refused without being opened, so the menu does not block on it.
    SETTINGS.CityFile = scratch_file("no/such/dir.cty");
    Screen s = run("F2@New@F8@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "Cannot write city file ")) << s.bytes;
    const std::string fifo = scratch_file("fifo.cty");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    SETTINGS.CityFile = fifo;
    s = run("F2@New@F8@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "the name is a FIFO")) << s.bytes;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(SiteMenu, CityFileNameAndSiteName) {
    Screen s = run("F1@ENT@F1@nothere.cty@F2@ENT@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "Enter City File name: "));
    const std::string here = (std::filesystem::current_path() / "nothere.cty").string();
    EXPECT_TRUE(
        shows(s, "\x1b[31mFile nothere.cty not found in " + here + " or " + platform::data_dir() + "/nothere.cty."));
    EXPECT_TRUE(shows(s, "Enter ground site name: "));
    EXPECT_EQ(SETTINGS.CityFile, cities);
    EXPECT_EQ(SETTINGS.SiteName, "Test Site");
    EXPECT_EQ(s.clears, 1);  // nothing changed: never rebuilt

    const std::string other = scratch_file("OTHER.CTY");
    menutest::write_text(other, "");
    s = run("F1@" + other + "@ENT", [] { SITEMENU(); });
    EXPECT_EQ(SETTINGS.CityFile, other);
    EXPECT_EQ(s.clears, 2);

    // A bare name not in the current folder is the shipped file, shown with its path.
    s = run("F1@SITELIST.CTY@ENT", [] { SITEMENU(); });
    EXPECT_EQ(SETTINGS.CityFile, "SITELIST.CTY");
    EXPECT_EQ(s.text(6),
              "         City File name: " + platform::shortened_path(platform::data_dir() + "/SITELIST.CTY", 54));
}

TEST_F(SiteMenu, TimeZoneQuestion) {
    Screen s = run("F6@15@-13@xx@5.6@5@ENT", [] { SITEMENU(); });
    EXPECT_EQ(SETTINGS.Zone, 5);
    EXPECT_EQ(std::count(s.bytes.begin(), s.bytes.end(), '\a'), 0);
    EXPECT_EQ(count(s.bytes, "Enter timezone hours or zone name [ -8]: "), 5);
    EXPECT_EQ(count(s.bytes, std::string(17, ' ') + "\x1b[31mValue must be from -12 to +14, in quarter hours."), 3);
    EXPECT_TRUE(
        shows(s, std::string(17, ' ') + "\x1b[31mNot an offset in hours nor a zone name such as America/Denver."));
    EXPECT_EQ(s.text(8), "         Local Timezone Hour:  +5");

    // Quarter-hour zones, as decimals or hours:minutes, up to +14.
    struct Case {
        const char* reply;
        double zone;
        const char* shown;
    } cases[] = {{"5.75", 5.75, "+5.75"}, {"-3:30", -3.5, "-3.5"}, {"+14", 14, "+14"}, {"5:45", 5.75, "+5.75"}};
    for (const Case& c : cases) {
        s = run(std::string("F6@") + c.reply + "@ENT", [] { SITEMENU(); });
        EXPECT_EQ(SETTINGS.Zone, c.zone) << c.reply;
        EXPECT_EQ(s.text(8), std::string("         Local Timezone Hour: ") + (c.shown[2] ? "" : " ") + c.shown)
            << c.reply;
    }
    SETTINGS.Zone = 5;

    // An empty answer after a refused one keeps the zone it had.
    run("F6@20@ENT@ENT", [] { SITEMENU(); });
    EXPECT_EQ(SETTINGS.Zone, 5);

    // A zone of the tz database by name: its offset is that of the map instant, summer time included;
    // a number again makes the zone fixed.
    SITETIME.JD = 2458120.5;  // 2018-01-01
    s = run("F6@America/Denver@ENT", [] { SITEMENU(); });
    EXPECT_EQ(SETTINGS.ZoneName, "America/Denver");
    EXPECT_EQ(s.text(8), "         Local Timezone: America/Denver (UTC-7)");
    s = run("F6@ENT@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(shows(s, "Enter timezone hours or zone name [America/Denver]: "));
    s = run("F6@-6@ENT", [] { SITEMENU(); });
    EXPECT_TRUE(SETTINGS.ZoneName.blank());
    EXPECT_EQ(SETTINGS.Zone, -6);
}

}  // namespace

// The city file is UTF-8: a UTF-8 name is found and taken as PC characters, a line of PC bytes
// still reads, and a saved site is appended in UTF-8.
TEST_F(SiteMenu, CityFileIsUtf8) {
    menutest::write_text(cities, "\"Z\xC3\xBCrich, CH\",8.54,47.37,408\n\"G\x84vle, SE\",17.14,60.67,20\n");
    bool taken = false, changed = true;
    for (const char* key : {"z\x81rich", "G\x84VLE"}) {
        SETTINGS.SiteName = key;
        run("ENT@y@ENT", [&] { LOCALE(taken, changed); });
        EXPECT_TRUE(taken) << key;
    }
    EXPECT_EQ(SETTINGS.SiteName, "G\x84vle, SE");
    run("F2@Z\x81rich Nord@F8@ENT", [] { SITEMENU(); });
    std::ifstream in(cities, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\n\"Z\xC3\xBCrich Nord\","), std::string::npos) << text;
}
