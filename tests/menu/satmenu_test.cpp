#include "menu/satmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "astro/julian.h"
#include "config/setsite.h"
#include "menu/lightmenu.h"
#include "menu/mainmenu.h"
#include "menu/passfield.h"
#include "menu/satcommon.h"
#include "menu/timemenu.h"
#include "menu_run.h"
#include "scratch.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/script.h"
#include "state/settings.h"
#include "state/sgp.h"
#include "state/tracks.h"
#include "tracks/sharedstart.h"

namespace {

using menutest::count;
using menutest::run;
using menutest::Screen;
using menutest::shows;

// The element file is copied into the scratch folder, whose short name fits the 40-character element-file
// field wherever the source tree lies.
const std::string kFixture = [] {
    const std::string copy = menutest::scratch_file("sats.txt");
    std::filesystem::copy_file(std::string(VESPRA_SOURCE_DIR) + "/tests/menu/fixtures/sats.txt", copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}();
constexpr double kJan21 = 2458139.5;  // 2018-01-21 0 h UT
constexpr double kSec = 1.0 / 86400.0;

void name_slot(int k, const char* name, SlotStatus status, double jd = kJan21, double hours = 0.5) {
    SATLIST.SatName[k] = name;
    SATLIST.SatStatus[k] = status;
    SATTIMES.SatJD[k] = jd;
    SATTIMES.SatDur[k] = hours;
}

// The field of a Stereographic map holds a direction when its place on the map about the centre (x
// across, y up; 2 tan(t/2) from the centre at an angle t) lies within the frame: half-width
// 2 tan(SFOV/4), half-height aspect times that.
bool inside_frame(const PassField& f, const SkyDirection& d, double aspect) {
    const double r = ANGLECONST.DegToRad;
    const double e0 = f.Elev * r, e = d.El * r, da = (d.Az - f.Azim) * r;
    const double k = 2 / (1 + std::sin(e0) * std::sin(e) + std::cos(e0) * std::cos(e) * std::cos(da));
    const double x = k * std::cos(e) * std::sin(da);
    const double y = k * (std::cos(e0) * std::sin(e) - std::sin(e0) * std::cos(e) * std::cos(da));
    const double half = 2 * std::tan(f.SFOV * r / 4);
    return std::fabs(x) <= half + 1e-9 && std::fabs(y) <= aspect * half + 1e-9;
}

// Satellite mode, zone -7 on the map clock, slot defaults 21 Jan 2018 5:00 zone time for half an hour.
class SatMenu : public ::testing::Test {
protected:
    void SetUp() override {
        SETTINGS = SettingsRec{};
        SETTINGS.PlotMode = PlotModeKind::Satellites;
        SETTINGS.Zone = -7;
        SETTINGS.LocalStart = true;
        SETTINGS.LocalTag = true;
        SETTINGS.EphemFile = kFixture;
        SATLIST = SatListRec{};
        SATTIMES = SatTimesRec{};
        ELEMSTORE = ElemStoreRec{};
        SATTIMES.SatJD[11] = kJan21 + 12.0 / 24;  // 5:00 zone time
        SATTIMES.SatDur[11] = 0.5;
        SATTIMES.SatJD[0] = kJan21 + 12.0 / 24;
        SATTIMES.SatDur[0] = 6.0;
        SATRANGE = SatRangeRec{};
        TRACKTIME = TrackTimeRec{};
        LIGHTING = LightingRec{};
        MAPATTRIB.Projection = ProjectionKind::Rectangular;
    }
};

TEST(GetIndexRange, RepliesAndRefusals) {
    struct Case {
        const char* reply;
        bool bad;
        int16_t first, last;
    } cases[] = {
        {"7-3", false, 3, 7}, {"3-7", false, 3, 7},   {"10", false, 10, 10}, {"9-10", false, 9, 10},
        {" 4 ", false, 4, 4}, {"2 - 5", false, 2, 5}, {"0", true, 0, 0},     {"11", true, 0, 0},
        {"-3", true, 0, 0},   {"ENT", true, 0, 0},    {"x", true, 0, 0},     {"3-", true, 0, 0},
        {"3-11", true, 0, 0}, {"3-x", true, 0, 0},    {"1-2-3", true, 0, 0},
    };
    for (const Case& c : cases) {
        int16_t first = 0, last = 0;
        bool bad = !c.bad;
        Screen s = run(c.reply, [&] { GETINDEXRANGE(first, last, bad); });
        EXPECT_EQ(bad, c.bad) << c.reply;
        EXPECT_EQ(first * 100 + last, c.first * 100 + c.last) << c.reply;
        EXPECT_EQ(shows(s, std::string(26, ' ') + "\x1b[31mBad satellite index or range."), c.bad) << c.reply;
    }
}

TEST(GetMinElev, AcceptsZeroUpToNinetyAndAsksAgain) {
    SATTIMES.MinElev = 10.0;
    Screen s = run("90@-1@x@0", [] { GETMINELEV(); });
    EXPECT_EQ(SATTIMES.MinElev, 0.0);
    EXPECT_EQ(SATTIMES.MinElevTerm, 0.0);
    EXPECT_EQ(count(s.bytes, "Enter minimum acceptable peak elevation of pass (deg): "), 4);
    EXPECT_EQ(count(s.bytes, std::string(25, ' ') + "\x1b[31mAngle must be between 0 and 90.\x1b[37m"), 2);
    EXPECT_TRUE(shows(s, "Invalid numeric."));

    run("30", [] { GETMINELEV(); });
    EXPECT_EQ(SATTIMES.MinElev, 30.0);
    EXPECT_NEAR(SATTIMES.MinElevTerm, 6378.135 / 2, 1e-9);
    run("89.9", [] { GETMINELEV(); });
    EXPECT_EQ(SATTIMES.MinElev, 89.9);
    KEYSCRIPT.ScriptLeft = "";
    run("ENT", [] { GETMINELEV(); });  // an empty reply keeps the value
    EXPECT_EQ(SATTIMES.MinElev, 89.9);
}

TEST_F(SatMenu, InformationScreen) {
    name_slot(1, "IRIS", SlotStatus::Loaded, kJan21 + 12.0 / 24, 0.5);
    name_slot(2, "ISS (ZARYA)", SlotStatus::Empty, kJan21 + (19 + 5.0 / 60) / 24, 100.0);
    name_slot(4, "MISSING", SlotStatus::NotFound);
    name_slot(5, "PASSED", SlotStatus::LoadedWithPass,
              kJan21 + 7.0 / 24 - 0.3 * kSec);  // 23:59:59.7 zone time: shown at midnight
    name_slot(6, "POINTED", SlotStatus::LoadedWithPass);
    SATLIST.Autopoint = 6;
    // Epochs: slot 1 eleven days before its start, slot 5 twenty days before (too old), slot 6 a
    // decaying set four days before (too old as well).
    const auto epoch = [](int k, double day, double ndot2) {
        ELEMSTORE.EpochYear[k] = 2018;
        ELEMSTORE.EpochDay[k] = day;
        ELEMSTORE.NDot2[k] = ndot2 * 3.0300855069346e-06;
    };
    epoch(1, 10.5, 1e-5);
    epoch(5, 1.0 + 7.0 / 24, 1e-5);
    epoch(6, 17.0, 2e-4);
    TRACKTIME.TickRes = 0;
    TRACKTIME.TagRes = 60;
    SATTIMES.TrackType = false;
    Screen s = run("ENT", [] { SATMENU(); });
    EXPECT_EQ(s.text(2), std::string(29, ' ') + "SATELLITE INFORMATION");
    EXPECT_EQ(s.text(4), " F1  Ephemeris Filename: " + kFixture.substr(0, 23) + "F6  NORAD model: SGP4");
    EXPECT_EQ(s.text(5), " F2  Trajectory resolution: 10 seconds" + std::string(10, ' ') + "F7  Track coords: Horizon");
    EXPECT_EQ(s.text(6), " F3  Tick mark resolution: (No ticks)" + std::string(11, ' ') + "F8  Edit satellite list");
    EXPECT_EQ(s.text(7), " F4  Timetag resolution: 60 seconds" + std::string(13, ' ') + "F9  All-file Search Menu");
    EXPECT_EQ(s.text(8), " F5  Tag times: Local" + std::string(27, ' ') + "ENT Return to Main Menu");
    EXPECT_EQ(s.text(11), " #   Start Date/Time  Duration   Status   Satellite Name        Epoch      Age");
    EXPECT_EQ(s.text(12), " 1.  1/21/18  5:00:00  0:30:00   Loaded   IRIS                   1/10/18  11.0d");
    EXPECT_EQ(s.text(13), " 2.  1/21/18 12:05:00 100:00:00  Unknown  ISS (ZARYA)");
    EXPECT_EQ(s.text(14), " 3.");
    EXPECT_EQ(s.text(15), " 4.  1/20/18 17:00:00  0:30:00  Not Found MISSING");
    EXPECT_EQ(s.text(16), " 5.  1/21/18  0:00:00  0:30:00  Autotrack PASSED                 1/ 1/18  20.0d");
    EXPECT_EQ(s.text(17), " 6.  1/20/18 17:00:00  0:30:00  Autopoint POINTED                1/16/18   4.0d");
    EXPECT_EQ(s.text(21), "10.");
    // Status colours: yellow unknown, red not found, green loaded and autotrack, the row's cyan for autopoint.
    EXPECT_TRUE(shows(s, " 2. \x1b[0K\x1b[33m 1/21/18"));
    EXPECT_TRUE(shows(s, " 4. \x1b[0K\x1b[31m 1/20/18"));
    EXPECT_TRUE(shows(s, " 1. \x1b[0K\x1b[32m 1/21/18"));
    EXPECT_TRUE(shows(s, " 5. \x1b[0K\x1b[32m 1/21/18"));
    EXPECT_TRUE(shows(s, " 6. \x1b[0K 1/20/18"));
    // The epoch and age in yellow only where the set is too old.
    EXPECT_TRUE(shows(s, "IRIS                   1/10/18"));
    EXPECT_TRUE(shows(s, "PASSED                \x1b[33m 1/ 1/18  20.0d"));
    EXPECT_TRUE(shows(s, "POINTED               \x1b[33m 1/16/18   4.0d"));

    // All satellites: one row for the window of the search; UTC on the map clock.
    SATLIST.AllSats = true;
    SETTINGS.LocalStart = false;
    s = run("ENT", [] { SATMENU(); });
    EXPECT_EQ(s.text(12), "All  1/21/18 12:00:00  6:00:00     N/A    All satellites in " + kFixture.substr(0, 20));
    EXPECT_EQ(s.text(13), "");
}

TEST_F(SatMenu, RocketScreenHasNoSatelliteKeys) {
    SETTINGS.PlotMode = PlotModeKind::Rocket;
    SETTINGS.EphemFile = "ROCKET.TXT";
    SETTINGS.LocalTag = false;
    name_slot(1, "IRIS", SlotStatus::Loaded);
    Screen s = run("F6@F7@F8@F9@ENT", [] { SATMENU(); });
    EXPECT_EQ(s.text(2), std::string(29, ' ') + "ROCKET INFORMATION");
    EXPECT_EQ(s.text(4), " F1  Rocket Trajectory Filename: ROCKET.TXT");
    EXPECT_EQ(s.text(8), " F5  Tag times: UTC");
    EXPECT_EQ(s.text(9), " ENT Return to Main Menu");
    EXPECT_EQ(s.text(11), "");
    EXPECT_EQ(s.bells, 4);
    EXPECT_EQ(TRACKTIME.Model, "SGP4");
}

TEST_F(SatMenu, Resolutions) {
    struct Case {
        const char* script;
        int16_t track, tick, tag;  // afterwards
        const char* message;       // nullptr: none
    } cases[] = {
        {"F3@25", 10, 10, 30, "Must be an even multiple of the trajectory resolution."},
        {"F3@5", 10, 10, 30, "Time between tick marks cannot be less than orbit resolution."},
        {"F3@0", 10, 0, 30, nullptr},
        {"F3@-5", 10, 0, 30, nullptr},
        {"F3@40", 10, 40, 30, nullptr},
        {"F3@ten", 10, 10, 30, "Invalid numeric."},
        {"F4@45", 10, 10, 30, "Time should divide evenly into 60."},
        {"F4@5", 10, 10, 30, "Time between tags cannot be less than orbit resolution."},
        {"F4@120", 10, 10, 120, nullptr},
        {"F4@75", 10, 10, 75, nullptr},
        {"F4@20", 10, 10, 20, nullptr},
        {"F4@0", 10, 10, 0, nullptr},
        {"F2@0", 10, 10, 30, "Plot resolution must be a positive integer."},
        {"F2@99999", 10, 10, 30, "Invalid numeric."},
        {"F2@ENT", 10, 10, 30, nullptr},
        {"F2@5", 5, 10, 30, nullptr},
    };
    for (const Case& c : cases) {
        TRACKTIME = TrackTimeRec{};
        Screen s = run(std::string(c.script) + "@ENT", [] { SATMENU(); });
        EXPECT_EQ(TRACKTIME.TrackRes, c.track) << c.script;
        EXPECT_EQ(TRACKTIME.TickRes, c.tick) << c.script;
        EXPECT_EQ(TRACKTIME.TagRes, c.tag) << c.script;
        if (c.message) {
            EXPECT_TRUE(shows(s, std::string(9, ' ') + "\x1b[31m" + c.message)) << c.script;
        }
        for (int r = 23; r <= 25; ++r) EXPECT_EQ(s.text(r), "") << c.script;  // prompts and messages cleared
    }
    TRACKTIME = TrackTimeRec{};
    Screen s = run("F3@0@F4@0@ENT", [] { SATMENU(); });
    EXPECT_EQ(s.text(6).substr(0, 38), " F3  Tick mark resolution: (No ticks) ");
    EXPECT_EQ(s.text(7).substr(0, 36), " F4  Timetag resolution: Automatic  ");
    EXPECT_EQ(s.clears, 1);  // redrawn over the old screen
}

TEST_F(SatMenu, ModelTrackCoordsAndTagClock) {
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"SGP", "SGP4"}, {"SGP4", "HANDE"}, {"HANDE", "SGP"}, {"", "SGP"}, {"XYZ", "SGP"}};
    for (const Case& c : cases) {
        TRACKTIME.Model = c.from;
        Screen s = run("F6@ENT", [] { SATMENU(); });
        EXPECT_EQ(TRACKTIME.Model, c.to) << c.from;
        EXPECT_EQ(s.text(4).substr(48), "F6  NORAD model: " + std::string(c.to)) << c.from;
    }
    SATTIMES.TrackType = true;
    SETTINGS.LocalTag = true;
    Screen s = run("F7@F5@ENT", [] { SATMENU(); });
    EXPECT_FALSE(SATTIMES.TrackType);
    EXPECT_FALSE(SETTINGS.LocalTag);
    EXPECT_TRUE(shows(s, "F7  Track coords: \x1b[36mEquatorial"));
    EXPECT_EQ(s.text(5).substr(48), "F7  Track coords: Horizon");
    EXPECT_EQ(s.text(8).substr(0, 20), " F5  Tag times: UTC ");
}

TEST_F(SatMenu, ElementFileName) {
    name_slot(1, "MISSING", SlotStatus::NotFound);
    name_slot(2, "IRIS", SlotStatus::Loaded);
    SETTINGS.EphemFile = "OLD.TXT";
    Screen s = run("F1@NO_SUCH_FILE.TXT@F1@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SETTINGS.EphemFile, "OLD.TXT");
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::NotFound);
    EXPECT_TRUE(shows(s, std::string(9, ' ') + "Enter Ephemeris filename: "));
    EXPECT_TRUE(shows(s, std::string(33, ' ') + "\x1b[31mFile not found.\x1b[37m"));

    s = run("F1@" + kFixture + "@ENT", [] { SATMENU(); });
    EXPECT_EQ(SETTINGS.EphemFile, kFixture);
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Empty);  // to be searched for in the new file
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_EQ(s.text(12).substr(32, 9), " Unknown ");
}

TEST_F(SatMenu, EditScreen) {
    SATRANGE.MinIdx = 3;
    SATRANGE.MaxIdx = 7;
    SATTIMES.SearchDur = 2.5f;
    SATTIMES.MinElev = 15.0;
    name_slot(3, "IRIS", SlotStatus::Loaded);
    Screen s = run("F8@x@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(s.bells, 1);
    EXPECT_EQ(s.clears, 3);  // the information screen, the edit screen, the information screen again
    EXPECT_TRUE(shows(s, "\x1b[2;30H\x1b[32mEDIT SATELLITE MENU"));
    EXPECT_TRUE(shows(s, "\x1b[4;2HF1 Add satellite\r\x1b[4;38HF7  Autolocate duration: \x1b[36m 2.5 days"));
    EXPECT_TRUE(shows(s, "\x1b[5;2HF2 Current index/range: \x1b[36m3-7 \x1b[37m"));
    EXPECT_TRUE(shows(s, "\x1b[5;38HF8  Autolocate min elev: \x1b[36m15.0\xf8"));
    EXPECT_TRUE(shows(s, "\x1b[6;2HF3 Change satellite(s)\r\x1b[6;38HF9  Automatic pointing"));
    EXPECT_TRUE(
        shows(s, "\x1b[7;2HF4 Change start date(s): \x1b[36m 1/21/18\x1b[37m\r\x1b[7;38HF10 Delete satellite(s)"));
    EXPECT_TRUE(shows(s, "\x1b[8;2HF5 Change start time(s): \x1b[36m 5:00:00\x1b[37m\r\x1b[8;38H A  Autolocate now"));
    EXPECT_TRUE(
        shows(s, "\x1b[9;2HF6 Change duration(s): \x1b[36m 0:30:00 \x1b[37m\r\x1b[9;38H M  Start(s) with the map"));
    EXPECT_TRUE(shows(s, "\x1b[10;38HENT Return to Satellite Menu"));
    // The last screen is the information screen again.
    EXPECT_EQ(s.text(2), std::string(29, ' ') + "SATELLITE INFORMATION");
}

TEST_F(SatMenu, SlotRange) {
    struct Case {
        const char* reply;
        int16_t lo, hi;
        const char* text;
    } cases[] = {{"7-3", 3, 7, "3-7"},    {"10", 10, 10, "10"}, {"9-10", 9, 10, "9-10"}, {"4", 4, 4, "4"},
                 {"1-10", 1, 10, "1-10"}, {"11", 2, 5, "2-5"},  {"ENT", 2, 5, "2-5"}};
    for (const Case& c : cases) {
        SATRANGE.MinIdx = 2;
        SATRANGE.MaxIdx = 5;
        Screen s = run(std::string("F8@F2@") + c.reply + "@ENT@ENT", [] { SATMENU(); });
        EXPECT_EQ(SATRANGE.MinIdx * 100 + SATRANGE.MaxIdx, c.lo * 100 + c.hi) << c.reply;
        const std::string shown = "F2 Current index/range: \x1b[36m" + (std::string(c.text) + "    ").substr(0, 4);
        EXPECT_EQ(count(s.bytes, shown), c.text == std::string("2-5") ? 2 : 1) << c.reply;
        EXPECT_TRUE(shows(s, std::string(9, ' ') + "Enter satellite index or index range (1-10): ")) << c.reply;
    }
    // A range from a damaged configuration is brought into the slots.
    SATRANGE.MinIdx = 14;
    SATRANGE.MaxIdx = -2;
    run("F8@F10@n@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATRANGE.MinIdx * 100 + SATRANGE.MaxIdx, 110);
}

TEST_F(SatMenu, AddAndChangeSatellites) {
    // Add: the first empty slot gets the set and the default window; any key goes back.
    name_slot(1, "IRIS", SlotStatus::Loaded);
    Screen s = run("F8@F1@25544@x@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATLIST.SatName[2], "ISS (ZARYA)");
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_EQ(SATLIST.NORAD[2], "25544");
    EXPECT_EQ(SATTIMES.SatJD[2], SATTIMES.SatJD[11]);
    EXPECT_TRUE(shows(s, "Satellite name/number for index # 2 (return to quit): "));
    EXPECT_TRUE(shows(s, std::string(27, ' ') + "\x1b[32mHit any key to continue..."));

    // Change over a range: an empty reply at the second slot stops at once, without the key question.
    SATRANGE.MinIdx = 1;
    SATRANGE.MaxIdx = 3;
    s = run("F8@F3@39197@ENT@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATLIST.SatName[1], "IRIS");
    EXPECT_EQ(SATLIST.NORAD[1], "39197");
    EXPECT_EQ(SATLIST.SatName[2], "ISS (ZARYA)");
    EXPECT_EQ(count(s.bytes, "Satellite name/number for index #"), 2);
    EXPECT_FALSE(shows(s, "Hit any key to continue..."));

    // Full list: no loader is called.
    for (int k = 1; k <= 10; ++k) name_slot(k, "SAT", SlotStatus::Loaded);
    s = run("F8@F1@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(29, ' ') + "\x1b[31mSatellite list is full."));
    EXPECT_FALSE(shows(s, "Satellite name/number"));
}

TEST_F(SatMenu, DatesTimesAndDurationsOfTheRange) {
    // Slots 2 and 3 start at 6:15:30 and 23:10:00 zone time (-7 h) on other days.
    const double jd2 = JULIAN(2018, 1, 25) + (6 + 15.5 / 60 + 7) / 24;
    const double jd3 = JULIAN(2018, 1, 26) + (23 + 10.0 / 60 + 7) / 24;
    name_slot(1, "ONE", SlotStatus::Loaded, kJan21, 1.0);
    name_slot(2, "TWO", SlotStatus::LoadedWithPass, jd2, 1.0);
    name_slot(3, "THREE", SlotStatus::LoadedWithPass, jd3, 1.0);
    SATLIST.Autopoint = 3;
    SATRANGE.MinIdx = 2;
    SATRANGE.MaxIdx = 3;

    // F5 with an empty reply: the shown time of day (5:00:00) for the range, "Autotrack" back to "Loaded".
    Screen s = run("F8@F5@ENT@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(23, ' ') + "Enter 24-hr start time [ 5:00:00]: "));
    EXPECT_NEAR(SATTIMES.SatJD[2], JULIAN(2018, 1, 25) + 12.0 / 24, 1e-9);
    EXPECT_NEAR(SATTIMES.SatJD[3], JULIAN(2018, 1, 26) + 12.0 / 24, 1e-9);
    EXPECT_EQ(SATTIMES.SatJD[11], SATTIMES.SatJD[2]);
    EXPECT_EQ(SATTIMES.SatJD[1], kJan21);
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_EQ(SATLIST.SatStatus[3], SlotStatus::Loaded);
    EXPECT_EQ(SATLIST.Autopoint, 0);

    // F5 with a time; an invalid one changes nothing.
    run("F8@F5@23:45:10@F5@25:00@ENT@ENT", [] { SATMENU(); });
    EXPECT_NEAR(SATTIMES.SatJD[2], JULIAN(2018, 1, 26) + (6 + 45.0 / 60 + 10.0 / 3600) / 24, 1e-9);
    EXPECT_NEAR(SATTIMES.SatJD[3], JULIAN(2018, 1, 27) + (6 + 45.0 / 60 + 10.0 / 3600) / 24, 1e-9);

    // F4: the entered date with each slot's own time of day.
    SATTIMES.SatJD[3] = jd3;
    s = run("F8@F4@2/3/2018@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, "Enter start date [ 1/25/2018]: "));
    EXPECT_NEAR(SATTIMES.SatJD[2], JULIAN(2018, 2, 3) + (23 + 45.0 / 60 + 10.0 / 3600 + 7) / 24, 1e-9);
    EXPECT_NEAR(SATTIMES.SatJD[3], JULIAN(2018, 2, 3) + (23 + 10.0 / 60 + 7) / 24, 1e-9);
    EXPECT_EQ(SATTIMES.SatJD[11], SATTIMES.SatJD[2]);
    EXPECT_TRUE(shows(s, "F4 Change start date(s): \x1b[36m 2/ 3/18"));

    // F6: the duration for the range and the default; an empty reply spreads the default.
    s = run("F8@F6@1:30@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(23, ' ') + "Enter trajectory duration [ 0:30:00 ]: "));
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[11], 1.5);
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[2], 1.5);
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[3], 1.5);
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[1], 1.0);
    SATTIMES.SatDur[3] = 4.0;
    run("F8@F6@ENT@F6@x@ENT@ENT", [] { SATMENU(); });
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[3], 1.5);
}

// A range of empty slots (no start of their own): the date entered with F4 keeps the time shown, and a
// satellite added then starts on that date, as F4 shows it; so with F5.
TEST_F(SatMenu, NewSlotStartsOnTheDateShown) {
    SATRANGE.MinIdx = 1;
    SATRANGE.MaxIdx = 1;
    Screen s = run("F8@F4@2/3/2018@F1@25544@x@ENT@ENT", [] { SATMENU(); });
    const double shown = JULIAN(2018, 2, 3) + (5.0 + 7) / 24;  // 5:00 zone time
    EXPECT_NEAR(SATTIMES.SatJD[11], shown, 1e-9);
    EXPECT_EQ(SATLIST.NORAD[1], "25544");
    EXPECT_NEAR(SATTIMES.SatJD[1], shown, 1e-9);
    EXPECT_TRUE(shows(s, "F4 Change start date(s): \x1b[36m 2/ 3/18"));

    SATLIST = SatListRec{};
    SATTIMES.SatJD[1] = 0.0;
    run("F8@F5@6:30@F1@25544@x@ENT@ENT", [] { SATMENU(); });
    EXPECT_NEAR(SATTIMES.SatJD[11], JULIAN(2018, 2, 3) + (6.5 + 7) / 24, 1e-9);
    EXPECT_NEAR(SATTIMES.SatJD[1], SATTIMES.SatJD[11], 1e-9);
}

TEST_F(SatMenu, SearchDurationAndDeletion) {
    name_slot(2, "TWO", SlotStatus::LoadedWithPass);
    name_slot(3, "THREE", SlotStatus::Loaded);
    name_slot(5, "FIVE", SlotStatus::Loaded);
    SATLIST.Autopoint = 3;
    SATRANGE.MinIdx = 2;
    SATRANGE.MaxIdx = 4;
    // Deletion asks first; No (the default) keeps the slots.
    Screen s = run("F8@F10@ENT@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, "Delete satellite(s) 2-4? [No] No"));
    EXPECT_EQ(SATLIST.SatName[2], "TWO");
    EXPECT_EQ(SATLIST.Autopoint, 3);
    s = run("F8@F7@3.5@F7@soon@F7@1e300@F10@y@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATTIMES.SearchDur, 3.5f);  // neither a word nor a value beyond single precision
    EXPECT_TRUE(shows(s, "Enter autolocate search duration in days: "));
    EXPECT_EQ(count(s.bytes, "Invalid numeric."), 2);
    for (int k : {2, 3}) {
        EXPECT_TRUE(SATLIST.SatName[k].blank()) << k;
        EXPECT_EQ(SATLIST.SatStatus[k], SlotStatus::Empty) << k;
    }
    EXPECT_EQ(SATLIST.SatName[5], "FIVE");
    EXPECT_EQ(SATLIST.Autopoint, 0);
}

TEST_F(SatMenu, AutomaticPointing) {
    // Nothing named.
    Screen s = run("F8@F9@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(25, ' ') + "\x1b[31mNo satellites currently loaded."));

    // Only one slot named, only loaded: refused, nothing changed.
    name_slot(4, "FOUR", SlotStatus::Loaded);
    s = run("F8@F9@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(20, ' ') + "\x1b[31mSatellite has not been autolocated yet."));
    EXPECT_EQ(MAPATTRIB.Projection, ProjectionKind::Rectangular);
    EXPECT_EQ(SATLIST.Autopoint, 0);

    // Several named: the index is asked; the accepted pass of slot 6 from 12:01:25 UT for 9 minutes.
    name_slot(6, "SIX", SlotStatus::LoadedWithPass, kJan21 + (12 + 1.0 / 60 + 25.0 / 3600) / 24, 0.15);
    SATTIMES.PeakAz[6] = 74.0f;
    SATTIMES.PeakElev[6] = 81.5f;
    s = run("F8@F9@x@F9@6@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(count(s.bytes, "Enter satellite index to autopoint to (1-10): "), 2);
    EXPECT_TRUE(shows(s, "Bad satellite index or range."));
    EXPECT_EQ(MAPATTRIB.Projection, ProjectionKind::Stereographic);
    EXPECT_EQ(ALTAZVIEW.Azim, 74.0);
    EXPECT_EQ(ALTAZVIEW.Elev, 81.5);
    const double mid = SATTIMES.SatJD[6] + 0.15 / 48;  // 12:05:55 UT, 5:05:55 zone time
    EXPECT_NEAR(SITETIME.JD, mid, 0.6 * kSec);
    EXPECT_EQ(TRACKTIME.MapDate.Month * 100 + TRACKTIME.MapDate.Day, 121);
    EXPECT_EQ(TRACKTIME.MapTime.Hours * 10000 + TRACKTIME.MapTime.Minutes * 100 + TRACKTIME.MapTime.Seconds, 50555);
    EXPECT_EQ(SATLIST.Autopoint, 6);
    EXPECT_EQ(s.text(17).substr(32, 9), "Autopoint");
}

// Boulder, IRIS of 2018-01-21 by name in slot 1 (not loaded yet), a search from 11:50 UT for a day.
TEST_F(SatMenu, Autolocate) {
    Screen s = run("F8@A@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(25, ' ') + "\x1b[31mNo satellites currently loaded."));

    SGPINIT();
    SETSITE(40.015, -105.27, 1655.0f);
    name_slot(1, "IRIS", SlotStatus::Empty, kJan21 + (11 + 50.0 / 60) / 24, 0.5);
    name_slot(3, "NOWHERE", SlotStatus::NotFound);
    SATRANGE.MaxIdx = 3;
    SATTIMES.MinElev = 10.0;
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
    SATTIMES.SearchDur = 0.0f;
    s = run("F8@A@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(31, ' ') + "\x1b[31mNo search duration."));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Empty);

    // The pass question is answered by the pending script; the pass runs 12:01:25 to 12:10:22 UT.
    SATTIMES.SearchDur = 1.0f;
    s = run("F8@A@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(22, ' ') + "\x1b[32mLoading ephemeris for satellite # 1"));
    EXPECT_TRUE(shows(s, std::string(27, ' ') + "\x1b[31mSatellite # 2 not defined."));
    EXPECT_TRUE(shows(s, std::string(19, ' ') + "\x1b[31mSatellite elements for index # 3 not found."));
    EXPECT_TRUE(shows(s, "Searching for next pass of satellite # 1."));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::LoadedWithPass);
    EXPECT_EQ(SATLIST.NORAD[1], "39197");
    EXPECT_NEAR(SATTIMES.SatJD[1], kJan21 + (12 * 3600 + 85) * kSec, 1.5 * kSec);
    EXPECT_NEAR(SATTIMES.SatDur[1] * 3600, 537, 3);
    EXPECT_NEAR(SATTIMES.PeakElev[1], 81.5, 0.2);
    EXPECT_EQ(s.text(12).substr(4, 28), " 1/21/18  5:01:25  0:08:57  ");
    EXPECT_EQ(s.text(12).substr(32, 9), "Autotrack");

    // Automatic pointing to that pass: a field that holds it from its rise (163 deg azimuth, 10 up) to
    // its end (350, 10), not only its culmination (77, 82).
    ALTAZVIEW.SFOV = 30.0;
    run("F8@F9@1@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATLIST.Autopoint, 1);
    const PassField f{ALTAZVIEW.Azim, ALTAZVIEW.Elev, ALTAZVIEW.SFOV};
    EXPECT_TRUE(inside_frame(f, {163.0, 10.0}, 0.78)) << f.Azim << " " << f.Elev << " " << f.SFOV;
    EXPECT_TRUE(inside_frame(f, {350.0, 10.0}, 0.78)) << f.SFOV;
    EXPECT_TRUE(inside_frame(f, {77.0, 82.0}, 0.78)) << f.SFOV;
    EXPECT_LE(ALTAZVIEW.SFOV, 180.0);
    EXPECT_FALSE(shows(s, "days from their epoch"));

    // Twenty days after the epoch the search warns in yellow before it starts.
    SATTIMES.SatJD[1] = kJan21 + 20.0;
    s = run("F8@A@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, std::string(9, ' ') + "\x1b[33mElements of satellite # 1 are  20.3 days from their epoch."));
}

TEST_F(SatMenu, AllFileSearchMenu) {
    SATLIST.MaxAlt = 5000.0f;
    SATLIST.MaxRange = 12345.65f;
    SATTIMES.MinElev = 5.0;
    Screen s = run("x@ENT", [] { ALLSATMENU("Local"); });
    const std::string c(20, ' ');
    EXPECT_EQ(s.text(4), std::string(27, ' ') + "ALL SATELLITE SEARCH MENU");
    EXPECT_EQ(s.text(6), c + "F1  All satellite search: No");
    EXPECT_EQ(s.text(7), c + "F2  Start date:  1/21/2018");
    EXPECT_EQ(s.text(8), c + "F3  Start time:  5:00:00 Local  (own start)");
    EXPECT_EQ(s.text(9), c + "F4  Duration:  6:00:00");
    EXPECT_EQ(s.text(10), c + "F5  Maximum perigee: 5000.0 km");
    EXPECT_EQ(s.text(11), c + "F6  Maximum range: 12345.7 km");
    EXPECT_EQ(s.text(12), c + "F7  Minimum peak elevation:  5.0\xf8");
    EXPECT_EQ(s.text(13), c + "F8  Report file name: VSP48.REP");
    EXPECT_EQ(s.text(14), c + "F9  Generate report (no map)");
    EXPECT_EQ(s.text(15), c + " V  Visible passes only: No     M  Start with the map");
    EXPECT_EQ(s.text(16), std::string(24, ' ') + "Satellite: any, Site: any");
    EXPECT_EQ(s.text(17), c + "ENT Return to Satellite Menu");
    EXPECT_EQ(s.bells, 1);

    // V: the visible preset, its switches in words.
    s = run("V@ENT", [] { ALLSATMENU("Local"); });
    EXPECT_EQ(s.text(15), c + " V  Visible passes only: Yes    M  Start with the map");
    EXPECT_EQ(s.text(16), std::string(19, ' ') + "Satellite: sunlit only, Site: dark only (Sun below -6.0 deg)");
    EXPECT_TRUE(LIGHTING.Visible && LIGHTING.SunCode && !LIGHTING.UmbraOK && !LIGHTING.DayOK);
    run("v@ENT", [] { ALLSATMENU("Local"); });
    EXPECT_FALSE(LIGHTING.Visible);
    LIGHTING = LightingRec{};

    // The settings keys; each screen is written over the old one.
    s = run("F1@F2@1/25/2018@F3@6:30@F4@2:15@F5@800@F6@far@F7@20@F8@TODAY.REP@ENT", [] { ALLSATMENU("Local"); });
    EXPECT_EQ(s.clears, 1);
    EXPECT_TRUE(SATLIST.AllSats);
    EXPECT_NEAR(SATTIMES.SatJD[0], JULIAN(2018, 1, 25) + 13.5 / 24, 1e-9);  // 6:30 zone time
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[0], 2.25);
    EXPECT_EQ(SATLIST.MaxAlt, 800.0f);
    EXPECT_EQ(SATLIST.MaxRange, 12345.65f);
    EXPECT_EQ(SATTIMES.MinElev, 20.0);
    EXPECT_EQ(SATLIST.Report, "TODAY.REP");
    EXPECT_TRUE(shows(s, c + "Enter 24-hr start time [ 5:00:00]: "));
    EXPECT_TRUE(shows(s, c + "Enter trajectory duration [ 6:00:00 ]: "));
    EXPECT_TRUE(shows(s, c + "Enter maximum satellite perigee (km): "));
    EXPECT_TRUE(shows(s, c + "Enter maximum satellite range (km): "));
    EXPECT_TRUE(shows(s, c + "Enter report file name [VSP48.REP]: "));
    EXPECT_EQ(s.text(6), c + "F1  All satellite search: Yes");
    EXPECT_EQ(s.text(7), c + "F2  Start date:  1/25/2018");
    EXPECT_EQ(s.text(8), c + "F3  Start time:  6:30:00 Local  (own start)");
    EXPECT_EQ(s.text(18), "");

    // Invalid time and duration and an empty report name change nothing.
    run("F3@6h@F4@ENT@F8@ENT@ENT", [] { ALLSATMENU("UTC"); });
    EXPECT_NEAR(SATTIMES.SatJD[0], JULIAN(2018, 1, 25) + 13.5 / 24, 1e-9);
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[0], 2.25);
    EXPECT_EQ(SATLIST.Report, "TODAY.REP");
}

// One start instant: the all-satellite search and the slots follow the map until one is set apart;
// a change of the map date moves only those that follow it, M joins the map again, and each menu says
// which it is.
// Epoch and age never run together nor turn into asterisks, whatever the age; a year-long search
// duration shows whole.
TEST(PassField, HoldsEveryDirection) {
    const std::vector<std::vector<SkyDirection>> passes = {
        {{120, 10}, {180, 15}, {240, 10}},                      // low, across the south
        {{163, 10}, {120, 60}, {77, 82}, {20, 60}, {350, 10}},  // nearly overhead, horizon to horizon
        {{200, 30}, {205, 31}},                                 // a short stretch
        {{45, 60}},
    };
    for (const auto& p : passes) {
        const PassField f = field_holding(p, 0.78);
        EXPECT_GT(f.SFOV, 0.0);
        EXPECT_LE(f.SFOV, 180.0);
        for (const SkyDirection& d : p) EXPECT_TRUE(inside_frame(f, d, 0.78)) << d.Az << " " << d.El << " " << f.SFOV;
    }
    // A short stretch gets a narrow field about its middle.
    const PassField f = field_holding(passes[2], 0.78);
    EXPECT_LT(f.SFOV, 15.0);
    EXPECT_NEAR(f.Azim, 202.5, 0.5);
}

TEST_F(SatMenu, FieldsThatFit) {
    struct Case {
        double start;      // slot start, days after 2018-01-10 12:00 UT (the epoch)
        const char* tail;  // the end of the slot's row
    } cases[] = {
        {11.0, " 1/10/18  11.0d"},     {999.9, " 1/10/18 999.9d"},    {1234.4, " 1/10/18  1234d"},
        {-50.0, " 1/10/18 -50.0d"},    {-500.0, " 1/10/18  -500d"},   {54321.0, " 1/10/18 54321d"},
        {123456.0, " 1/10/18  >1e5d"}, {-20000.0, " 1/10/18 <-1e4d"},
    };
    for (const Case& c : cases) {
        name_slot(1, "IRIS", SlotStatus::Loaded, JULIAN(2018, 1, 10) + 0.5 + c.start);
        ELEMSTORE.EpochYear[1] = 2018;
        ELEMSTORE.EpochDay[1] = 10.5;
        const Screen s = run("ENT", [] { SATMENU(); });
        const std::string row = s.text(12);
        EXPECT_EQ(row.substr(row.size() - std::string(c.tail).size()), c.tail) << row;
        EXPECT_EQ(row.find('*'), std::string::npos) << row;
    }
    SATTIMES.SearchDur = 365.0f;
    const Screen s = run("F8@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, "F7  Autolocate duration: \x1b[36m365.0 days"));
}

TEST_F(SatMenu, SharedStartInstant) {
    SITETIME.JD = kJan21 + 12.0 / 24;
    SATTIMES.SharedJD = SITETIME.JD;
    name_slot(1, "HST", SlotStatus::Empty, SITETIME.JD);
    name_slot(2, "IRIS", SlotStatus::Empty, SITETIME.JD);
    EXPECT_TRUE(follows_map(0) && follows_map(1) && follows_map(2) && follows_map(11));
    Screen s = run("ENT", [] { ALLSATMENU("Local"); });
    EXPECT_EQ(s.text(8), std::string(20, ' ') + "F3  Start time:  5:00:00 Local  (follows the map)");

    // The all-satellite search set apart by its own start time; slot 2 by a pass found.
    run("F3@6:30@ENT", [] { ALLSATMENU("Local"); });
    SATTIMES.SatJD[2] = kJan21 + 0.9;
    EXPECT_FALSE(follows_map(0));
    EXPECT_FALSE(follows_map(2));

    // A new map date: the followers move, the others keep their start.
    SITETIME.JD = kJan21 + 3.0;
    follow_map();
    EXPECT_EQ(SATTIMES.SatJD[1], kJan21 + 3.0);
    EXPECT_EQ(SATTIMES.SatJD[11], kJan21 + 3.0);
    EXPECT_NEAR(SATTIMES.SatJD[0], kJan21 + 13.5 / 24, 1e-9);
    EXPECT_EQ(SATTIMES.SatJD[2], kJan21 + 0.9);

    SATRANGE.MinIdx = 1, SATRANGE.MaxIdx = 2;
    s = run("F8@ENT@ENT", [] { SATMENU(); });
    EXPECT_TRUE(shows(s, "Start: \x1b[36mslot(s) 1 follow the map"));
    s = run("F8@M@ENT@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATTIMES.SatJD[2], kJan21 + 3.0);
    EXPECT_TRUE(shows(s, "Start: \x1b[36mfollows the map"));
    s = run("M@ENT", [] { ALLSATMENU("Local"); });
    EXPECT_EQ(SATTIMES.SatJD[0], kJan21 + 3.0);
    EXPECT_TRUE(follows_map(0));
    EXPECT_EQ(s.text(7), std::string(20, ' ') + "F2  Start date:  1/23/2018");  // 0 h UT is 17:00 the day before

    // The date/time menu moves the followers when it is left.
    SATTIMES.SatJD[2] = kJan21;
    TRACKTIME.MapDate = {1, 23, 2018};
    TRACKTIME.MapTime = {17, 0, 0};
    run("F1@1/25/2018@ENT", [] { TIMEMENU(); });
    EXPECT_EQ(SITETIME.JD, kJan21 + 5.0);
    EXPECT_EQ(SATTIMES.SatJD[0], kJan21 + 5.0);
    EXPECT_EQ(SATTIMES.SatJD[1], kJan21 + 5.0);
    EXPECT_EQ(SATTIMES.SatJD[2], kJan21);
}

// The report from the menu: Boulder, the fixture file, one hour from 11:50 UT holds the IRIS pass.
TEST_F(SatMenu, AllFileReport) {
    SGPINIT();
    SETSITE(40.015, -105.27, 1655.0f);
    SATTIMES.MinElev = 10.0;
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
    SATTIMES.SatJD[0] = kJan21 + (11 + 50.0 / 60) / 24;
    SATTIMES.SatDur[0] = 1.0;
    const std::string report = menutest::scratch_file("menu.rep");
    SATLIST.Report = report;
    SETTINGS.EphemFile = "NO_SUCH_FILE.TXT";
    Screen s = run("F9@ENT", [] { ALLSATMENU("UTC"); });
    EXPECT_TRUE(shows(s, "Current ephemeris file \"NO_SUCH_FILE.TXT\" not found."));
    EXPECT_FALSE(shows(s, "<Hit escape at any time to abort>"));

    // The fixture's sets and one whose node does not read.
    const std::string sets = menutest::scratch_file("menu-sets.txt");
    menutest::write_text(sets, menutest::read_text(kFixture) +
                                   "BROKEN SET\n1 99999U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992\n"
                                   "2 99999  51.6424  32.97x6 0003646  28.7227  39.5332 15.54190080 95614\n");
    SETTINGS.EphemFile = sets;
    s = run("F9@x@ENT", [] { ALLSATMENU("UTC"); });
    EXPECT_TRUE(shows(s, std::string(10, ' ') + "<Hit escape at any time to abort>\r\n\x1b[36m"));
    const std::string text = menutest::read_text(report);
    EXPECT_EQ(text.find("            Start of Track     Peak of Track"), 0u) << text;
    EXPECT_NE(text.find("39197"), std::string::npos) << text;
    // The answer waits for a key ("x", so no bell): the count, the file, the sets not used.
    EXPECT_EQ(s.bells, 0);
    EXPECT_TRUE(shows(s, std::to_string(ALLSATRESULT.Passes) + " pass"));
    EXPECT_GT(ALLSATRESULT.Passes, 0);
    EXPECT_TRUE(shows(s, "written to " + report + "."));
    EXPECT_TRUE(shows(s, "Hit any key to continue..."));
    EXPECT_TRUE(shows(s, "1 set or file could not be used:"));
    EXPECT_TRUE(shows(s, "Error: unreadable right ascension of the node in line"));
    EXPECT_EQ(SATTIMES.SatJD[0], kJan21 + (11 + 50.0 / 60) / 24);  // the window is kept
}

// The main menu's F7 and F8 open the satellite and lighting menus, which return to it.
TEST_F(SatMenu, MainMenuOpensBoth) {
    Screen s = run("F7@ENT@F8@F1@ENT@F10", [] { MAINMENU(); });
    EXPECT_TRUE(shows(s, "SATELLITE INFORMATION"));
    EXPECT_TRUE(shows(s, "LIGHTING CONSTRAINT MENU"));
    EXPECT_TRUE(LIGHTING.SunCode);
    EXPECT_EQ(s.text(4), std::string(31, ' ') + "VESPRA MAIN MENU");
}

}  // namespace
