// EPHEM through the keystroke script (replies and confirmations), with the console captured and the
// clock run fast so that its pauses take no time.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "graphics/console.h"
#include "menu/ephem.h"
#include "platform/platform.h"
#include "state/console.h"
#include "state/script.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

class Ephem : public ::testing::Test {
protected:
    void SetUp() override {
        out_.clear();
        set_console_sink([this](std::string_view s) { out_.append(s); });
        platform::set_clock_source([this] { return clock_ += 50; });
        SETTINGS.EphemFile = "fixtures/elements.txt";
        SATLIST = SatListRec{};
        ELEMSTORE = ElemStoreRec{};
        SATTIMES.SatJD[11] = 2454730.5;
        SATTIMES.SatDur[11] = 0.75;
    }
    void TearDown() override {
        set_console_sink({});
        platform::set_clock_source({});
        KEYSCRIPT.ScriptLeft = "";
    }
    int count(const std::string& text) const {
        int n = 0;
        for (std::size_t p = out_.find(text); p != std::string::npos; p = out_.find(text, p + 1)) ++n;
        return n;
    }
    // Reload of slot by NORAD (or, when norad is empty, by name) without questions.
    bool reload(int16_t slot, const char* norad, const char* name) {
        SATLIST.NORAD[slot] = norad;
        SATLIST.SatName[slot] = name;
        bool quit = true;
        EPHEM(1, slot, quit);
        return quit;
    }
    std::string out_;
    int32_t clock_ = 0;
};

// Reload mode: the key, what is loaded and the messages.
TEST_F(Ephem, ReloadFindsByNumberAndByName) {
    const struct {
        const char* norad;
        const char* name;
        SlotStatus status;
        const char* loadedName;   // SatName afterwards
        const char* loadedNorad;  // NORAD afterwards
        const char* message;      // part of the console output, or "" for none
    } cases[] = {
        {"25544", "", SlotStatus::Loaded, "ISS (ZARYA)", "25544", ""},
        {"", "iss", SlotStatus::Loaded, "ISS (ZARYA)", "25544", ""},       // fragment, upper-cased, first match
        {"", " ISS", SlotStatus::Loaded, "TEST ISS MODULE", "44444", ""},  // a leading blank must match too
        {"", "deb", SlotStatus::Loaded, "ISS DEB", "33333", ""},           // found past a damaged set
        {"22222", "", SlotStatus::Loaded, "HANDE TYPE 3", "22222", ""},    // type 3: coefficient line read
        {"33333", "", SlotStatus::Loaded, "ISS DEB", "33333", ""},         // found past the type-3 set
        {"", "1998-067A", SlotStatus::NotFound, "1998-067A", "",
         "Satellite \"1998-067A\" not found in fixtures/elements.txt."},
        {"99999", "X", SlotStatus::NotFound, "X", "99999", "Object #99999 not found in fixtures/elements.txt."},
    };
    for (const auto& c : cases) {
        SetUp();
        SATLIST.Autopoint = 3;
        EXPECT_FALSE(reload(3, c.norad, c.name)) << c.name << c.norad;
        EXPECT_EQ(SATLIST.SatStatus[3], c.status) << c.name << c.norad;
        EXPECT_EQ(SATLIST.SatName[3], c.loadedName) << c.name << c.norad;
        EXPECT_EQ(SATLIST.NORAD[3], c.loadedNorad) << c.name << c.norad;
        EXPECT_EQ(SATLIST.Autopoint, 0);
        if (*c.message) {
            EXPECT_EQ(count(c.message), 1) << out_;
            EXPECT_NE(out_.find(std::string(ANSICODES.Red.view()) + "         " + c.message), std::string::npos);
        }
    }
}

TEST_F(Ephem, StoresTheConvertedSet) {
    ASSERT_FALSE(reload(2, "22222", ""));
    EXPECT_EQ(ELEMSTORE.EpochYear[2], 2005.0);  // two-digit year 05
    EXPECT_DOUBLE_EQ(ELEMSTORE.EpochDay[2], 2.5);
    EXPECT_DOUBLE_EQ(ELEMSTORE.Incl[2], 45.0 * 0.0174532925199433);
    EXPECT_DOUBLE_EQ(ELEMSTORE.Ecc[2], 0.01);
    EXPECT_DOUBLE_EQ(ELEMSTORE.MeanMotion[2], 14.0 * 0.004363323129985824);
    EXPECT_DOUBLE_EQ(ELEMSTORE.NDot2[2], 1e-6 * 3.0300855069346e-06);
    EXPECT_NEAR(ELEMSTORE.BStar[2], 1e-4, 1e-18);
    EXPECT_EQ(ELEMSTORE.EphemType[2], 3);
    EXPECT_NEAR(ELEMSTORE.HandeCoef[2][9], 0.7 * 6.283185307179586 / 1440.0, 1e-15);
    EXPECT_EQ(SATTIMES.SatJD[2], 0.0);  // reload mode leaves the track window alone
}

// A failed reload keeps the old elements and type but marks the slot "not found".
TEST_F(Ephem, FailedReloadKeepsTheOldSet) {
    ASSERT_FALSE(reload(5, "22222", ""));
    const double incl = ELEMSTORE.Incl[5];
    ASSERT_FALSE(reload(5, "12345", ""));
    EXPECT_EQ(SATLIST.SatStatus[5], SlotStatus::NotFound);
    EXPECT_EQ(ELEMSTORE.Incl[5], incl);
    EXPECT_EQ(ELEMSTORE.EphemType[5], 3);
}

// A set with letters in a number column is reported once, with the field, its name and line number, and
// skipped.
TEST_F(Ephem, DamagedSetIsReportedOnceAndSkipped) {
    ASSERT_FALSE(reload(1, "33333", ""));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Loaded);
    EXPECT_EQ(
        count("Error: unreadable epoch day in line 10 of fixtures/elements.txt (set \"DAMAGED SET\") - set skipped."),
        1)
        << out_;
    // Its own number is never matched.
    SetUp();
    ASSERT_FALSE(reload(1, "11111", ""));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::NotFound);
    EXPECT_EQ(count("DAMAGED SET"), 1);
}

TEST_F(Ephem, MissingFileQuits) {
    SETTINGS.EphemFile = "fixtures/no-such-file.txt";
    EXPECT_TRUE(reload(1, "25544", ""));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Empty);
    EXPECT_NE(out_.find("          Error: Ephemeris file fixtures/no-such-file.txt not found."), std::string::npos);
}

// A file of bare two-line sets: the first set is found with a blank name (as the all-satellite search
// has always read it), a later one takes the line 2 before it as its name, and none is passed over.
TEST_F(Ephem, BareTwoLineFile) {
    SETTINGS.EphemFile = "fixtures/bare.txt";
    ASSERT_FALSE(reload(1, "25544", ""));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Loaded);
    EXPECT_TRUE(SATLIST.SatName[1].blank());
    ASSERT_FALSE(reload(2, "88888", ""));
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_EQ(SATLIST.SatName[2],
              std::string("2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537").substr(0, 50));
    ASSERT_FALSE(reload(3, "44444", ""));
    EXPECT_EQ(SATLIST.SatStatus[3], SlotStatus::Loaded);
}

// Interactive: a name held by several sets gives a pick list with number, name and epoch; a pick out of
// range is refused, an empty one asks for the name again; a name held by one set takes it at once.
TEST_F(Ephem, InteractiveNameSearchOneAndSeveralMatches) {
    KEYSCRIPT.ScriptLeft = "iss@ENT@iss@4@3";
    bool quit = true;
    EPHEM(0, 7, quit);
    EXPECT_FALSE(quit);
    EXPECT_NE(out_.find(std::string(ANSICODES.White.view()) +
                        "         Satellite name/number for index # 7 (return to quit): "),
              std::string::npos);
    EXPECT_EQ(count("Satellite name/number for index # 7"), 2);
    EXPECT_EQ(count("3 sets match:"), 2);
    EXPECT_EQ(count(" 1. 25544  ISS (ZARYA)                  epoch 9/20/2008 12:25\r"), 2) << out_;
    EXPECT_EQ(count(" 2. 44444  TEST ISS MODULE              epoch 9/20/2008 0:00\r"), 2);
    EXPECT_EQ(count(" 3. 33333  ISS DEB                      epoch 9/20/2008 0:00\r"), 2);
    EXPECT_EQ(count("Pick 1-3 (return to type another name): "), 3);
    EXPECT_EQ(count("Not a number from 1 to 3."), 1);
    EXPECT_EQ(count("Accept"), 0);
    EXPECT_EQ(SATLIST.SatName[7], "ISS DEB");
    EXPECT_EQ(SATLIST.SatStatus[7], SlotStatus::Loaded);
    EXPECT_EQ(SATTIMES.SatJD[7], 2454730.5);
    EXPECT_EQ(SATTIMES.SatDur[7], 0.75);
    // The listing of the loaded set.
    EXPECT_NE(out_.find("     Object Number:          33333"), std::string::npos);
    EXPECT_NE(out_.find("     Object name:            ISS DEB"), std::string::npos);
    EXPECT_NE(out_.find("     Epoch year:             2008"), std::string::npos);
    EXPECT_NE(out_.find("     Epoch day/date:         264.00000000 [9/20 0:00:00]"), std::string::npos);
    EXPECT_NE(out_.find("     Eccentricity:           .0005000"), std::string::npos);
    EXPECT_NE(out_.find("     Mean motion (revs/day): 15.80000000"), std::string::npos);
    EXPECT_NE(out_.find("     SGP4 drag coefficient:  0.000100000"), std::string::npos);

    SetUp();
    KEYSCRIPT.ScriptLeft = "zarya";
    EPHEM(0, 4, quit);
    EXPECT_FALSE(quit);
    EXPECT_EQ(SATLIST.SatName[4], "ISS (ZARYA)");
    EXPECT_EQ(count("sets match"), 0);
}

// Interactive: a number needs no confirmation; "not found" asks again; an empty reply quits.
TEST_F(Ephem, InteractiveNumberNotFoundAndQuit) {
    KEYSCRIPT.ScriptLeft = "12345@88888";
    bool quit = true;
    EPHEM(0, 2, quit);
    EXPECT_FALSE(quit);
    EXPECT_EQ(count("Object #12345 not found in fixtures/elements.txt."), 1);
    EXPECT_EQ(count("Satellite name/number for index # 2"), 2);
    EXPECT_EQ(SATLIST.SatName[2], "SPACETRACK TEST");
    EXPECT_EQ(count("Accept"), 0);

    SetUp();
    KEYSCRIPT.ScriptLeft = "nothing here@ENT";
    EPHEM(0, 2, quit);
    EXPECT_TRUE(quit);
    EXPECT_EQ(count("Satellite \"nothing here\" not found in fixtures/elements.txt."), 1);
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Empty);
}

// Every element-file format is read by its content; Alpha-5 numbers are keys as written or as their
// value, and are kept as written.
TEST_F(Ephem, EveryFormatAndAlpha5Keys) {
    const std::string sets = "../tracks/fixtures/omm_sets";  // within the 40 characters of EphemFile
    const struct {
        const char* ext;
        const char* norad;
        const char* name;
        const char* loadedName;
        const char* loadedNorad;
    } cases[] = {
        {".txt", "A0001", "", "ALPHA-5 TEST (NOAA 18 ELEMENTS)", "A0001"},
        {".txt", "100001", "", "ALPHA-5 TEST (NOAA 18 ELEMENTS)", "A0001"},
        {".csv", "a0001", "", "ALPHA-5 TEST (NOAA 18 ELEMENTS)", "100001"},  // as the OMM file writes it
        {".xml", "Z9999", "", "ALPHA-5 LAST", "339999"},
        {".json", "", "noaa 19", "NOAA 19", "33591"},
        {".json", "  123", "", "", ""},  // not found
    };
    for (const auto& c : cases) {
        SetUp();
        SETTINGS.EphemFile = sets + c.ext;
        EXPECT_FALSE(reload(4, c.norad, c.name));
        EXPECT_EQ(SATLIST.SatStatus[4], *c.loadedNorad ? SlotStatus::Loaded : SlotStatus::NotFound) << c.ext << c.norad;
        if (*c.loadedNorad) {
            EXPECT_EQ(SATLIST.SatName[4], c.loadedName) << c.ext << c.norad;
            EXPECT_EQ(SATLIST.NORAD[4], c.loadedNorad) << c.ext << c.norad;
        }
        EXPECT_EQ(count("Error"), 0) << out_;
    }
    // At the prompt: the Alpha-5 form is a number (no confirmation); one not in the file is named as written.
    SetUp();
    SETTINGS.EphemFile = sets + ".json";
    KEYSCRIPT.ScriptLeft = "A0002@a0001";
    bool quit = true;
    EPHEM(0, 2, quit);
    EXPECT_EQ(count("Object #A0002 not found in " + sets + ".json."), 1) << out_;
    EXPECT_EQ(count("Accept"), 0);
    EXPECT_EQ(SATLIST.NORAD[2], "100001");
    EXPECT_NE(out_.find("     Object Number:          100001"), std::string::npos);  // as written
}

// A wrong check digit in the set loaded is a warning naming it, in yellow; the set is loaded.
TEST_F(Ephem, ChecksumWarningForTheLoadedSet) {
    ASSERT_FALSE(reload(1, "25544", ""));
    EXPECT_EQ(count("Warning"), 0);
    ASSERT_FALSE(reload(1, "44444", ""));
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Loaded);
    EXPECT_EQ(count(std::string(ANSICODES.Yellow.view()) +
                    "         Warning: wrong checksum in line 17 of "
                    "fixtures/elements.txt (set \"TEST ISS MODULE\" 44444) - set used."),
              1)
        << out_;
    EXPECT_EQ(count("Warning: wrong checksum in line 18 of"), 1);
    // Sets passed over on the way are not checked.
    EXPECT_EQ(count("22222"), 0);
}

}  // namespace
