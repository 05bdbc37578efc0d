#include "menu/starmenu.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/julian.h"
#include "menu_run.h"
#include "platform/datapath.h"
#include "sky/catalog.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

using menutest::count;
using menutest::run;
using menutest::Screen;
using menutest::shows;

class StarMenu : public ::testing::Test {
protected:
    void SetUp() override {
        SETTINGS.StarFile = "MAG6.DAT";
        INDEXSTAR();
        SETTINGS.CatEpoch = "J2000";
        SETTINGS.CatJD = EPOCHS.J2000;
        MAPATTRIB.EpochName = "B1950";
        MAPATTRIB.EquinoxName = "Eq of Date";
        REDUCTIONS = ReductionsRec{};
        STARSTYLE = StarStyleRec{};
        LABELOPTS = LabelOptsRec{};
        MAPFLAGS = MapFlagsRec{};
        TRACKTIME.MapDate = DateMDY{6, 21, 1993};
        TRACKTIME.MapTime = TimeHMS{21, 30, 0};
        SETTINGS.LocalStart = false;
    }
};

TEST_F(StarMenu, ScreenAndSwitches) {
    Screen s = run("ENT", [] { STARMENU(); });
    const std::string c(9, ' ');
    EXPECT_EQ(s.text(3), std::string(29, ' ') + "STAR CATALOGUE MENU");
    EXPECT_EQ(s.text(5), c + "F1  Star catalogue filename: MAG6.DAT [ 9096 stars]");
    EXPECT_EQ(s.text(6), c + "F2  Star catalogue epoch & equinox: J2000");
    EXPECT_EQ(s.text(7), c + "F3  VESPRA plot epoch: B1950");
    EXPECT_EQ(s.text(8), c + "F4  VESPRA plot equinox: Eq of Date");
    EXPECT_EQ(s.text(9), c + "F5  Proper motion: On");
    EXPECT_EQ(s.text(10), c + "F6  Precession: On");
    EXPECT_EQ(s.text(11), c + "F7  Nutation: Off");
    EXPECT_EQ(s.text(12), c + "F8  Star magnitude range:  -1.00 to  +6.50");
    EXPECT_EQ(s.text(13), c + "F9  Star labels: Greek");
    EXPECT_EQ(s.text(14), c + "F10 Dimmest labeled star mag:  4.0");
    EXPECT_EQ(s.text(15), c + "ENT Return to Main Menu");
    // The bare name is the shipped catalogue: the menu shows where it was found.
    EXPECT_EQ(s.text(17),
              std::string(13, ' ') + "File used: " + platform::shortened_path(platform::data_dir() + "/MAG6.DAT", 55));

    // Without proper motion and precession the catalogue epoch stands for both; the screen is written
    // over the old one, the longer words fully covered.
    s = run("F5@F6@F7@F9@z@ENT", [] { STARMENU(); });
    EXPECT_FALSE(REDUCTIONS.ProperMotion);
    EXPECT_FALSE(REDUCTIONS.Precess);
    EXPECT_TRUE(REDUCTIONS.Nut);
    EXPECT_FALSE(LABELOPTS.Greek);
    EXPECT_EQ(s.bells, 1);
    EXPECT_EQ(s.clears, 1);
    EXPECT_EQ(s.text(7), c + "F3  VESPRA plot epoch: J2000");
    EXPECT_EQ(s.text(8), c + "F4  VESPRA plot equinox: J2000");
    EXPECT_EQ(s.text(9), c + "F5  Proper motion: Off");
    EXPECT_EQ(s.text(11), c + "F7  Nutation: On");
    EXPECT_EQ(s.text(13), c + "F9  Star labels: Arabic");
    run("F9@ENT", [] { STARMENU(); });
    EXPECT_TRUE(LABELOPTS.Greek);
}

TEST_F(StarMenu, ReturnSetsTheMapInstant) {
    SITETIME.JD = 0;
    run("ENT", [] { STARMENU(); });
    EXPECT_NEAR(SITETIME.JD, JULIAN(1993, 6, 21) + 21.5 / 24, 1e-9);
}

TEST_F(StarMenu, CatalogueFileName) {
    Screen s = run("F1@NOSUCH.DAT@ENT", [] { STARMENU(); });
    EXPECT_TRUE(shows(s, "Enter star catalogue filename: "));
    EXPECT_EQ(SETTINGS.StarFile, "NOSUCH.DAT");
    EXPECT_EQ(star_count(), 0);
    EXPECT_EQ(s.text(5), "         F1  Star catalogue filename: NOSUCH.DAT [    0 stars]");
    EXPECT_EQ(s.text(17), "             Not found here nor in " + platform::shortened_path(platform::data_dir(), 44));
    s = run("F1@ENT@F1@MAG6.DAT@ENT", [] { STARMENU(); });
    EXPECT_EQ(star_count(), 9096);
    EXPECT_EQ(s.text(5), "         F1  Star catalogue filename: MAG6.DAT [ 9096 stars]");
}

TEST_F(StarMenu, MagnitudeRangeAndLabelMagnitude) {
    Screen s = run("F8@6, 5@two@-1e39, 5@0, 150@F10@5.5@F10@ENT@ENT", [] { STARMENU(); });
    EXPECT_EQ(count(s.bytes, "Enter visual magnitude range (bright, dim): "), 4);
    EXPECT_TRUE(shows(s, "\x1b[31mDim magnitude must be > bright magnitude."));
    EXPECT_EQ(count(s.bytes, "Invalid numeric."), 2);  // "two" and a magnitude beyond a 32-bit real
    EXPECT_EQ(STARSTYLE.MinMag, 0.0f);
    EXPECT_EQ(STARSTYLE.MaxMag, 99.99f);
    EXPECT_FLOAT_EQ(STARSTYLE.MidMag, 49.995f);
    EXPECT_FLOAT_EQ(STARSTYLE.MagRange, 99.99f);
    EXPECT_EQ(LABELOPTS.LabelMag, 5.5f);
    EXPECT_EQ(s.text(12), "         F8  Star magnitude range:  +0.00 to +99.99");
    EXPECT_EQ(s.text(20), "");  // the questions cleared away

    // An empty reply keeps the range; a label magnitude that does not read keeps the old one.
    s = run("F8@ENT@F10@dim@F10@1e39@ENT", [] { STARMENU(); });
    EXPECT_EQ(STARSTYLE.MaxMag, 99.99f);
    EXPECT_EQ(LABELOPTS.LabelMag, 5.5f);
}

TEST_F(StarMenu, EscAtTheEpochQuestionKeepsTheEpoch) {
    REDUCTIONS.EpOfDate = false;
    double jd = EPOCHS.B1950;
    FixedText<10> name = "B1950";
    platform::inject_key(27);
    run("", [&] { EPOCHINPUT("map epoch", jd, name); });
    EXPECT_EQ(jd, EPOCHS.B1950);
    EXPECT_EQ(name, "B1950");
    EXPECT_FALSE(REDUCTIONS.EpOfDate);
}

TEST_F(StarMenu, EpochQuestion) {
    SITETIME.JD = 2449160.4;
    struct Case {
        const char* label;
        const char* script;
        double jd;
        const char* name;
        bool ofDate;  // the of-date switch of the epoch or the equinox afterwards
    } cases[] = {
        {"map epoch", "b1950", EPOCHS.B1950, "B1950", false},
        {"map equinox", "J2000", EPOCHS.J2000, "J2000", false},
        {"map epoch", "6/21/93", JULIAN(1993, 6, 21), " 6/21/1993", false},
        {"map equinox", "12/31/2049", JULIAN(2049, 12, 31), "12/31/2049", false},
        {"map epoch", "ENT", 2449160.4, "Ep of Date", true},
        {"map equinox", "ENT", 2449160.4, "Eq of Date", true},
        {"map epoch", "2/30/1999@ENT", 2449160.4, "Ep of Date", true},
        {"catalogue epoch", "ENT", 1.0, "old", true},
        {"catalogue epoch", "13/1/2000@1/1/00", JULIAN(2000, 1, 1), " 1/ 1/2000", true},
        {"catalogue epoch", "1/1/57", JULIAN(1957, 1, 1), " 1/ 1/1957", true},
        {"catalogue epoch", "2018-01-21", JULIAN(2018, 1, 21), " 1/21/2018", true},
        {"catalogue epoch", "1/1/3000@2018-1-2", JULIAN(2018, 1, 2), " 1/ 2/2018", true},
        {"catalogue epoch", "2/29/2000", JULIAN(2000, 2, 29), " 2/29/2000", true},
        {"catalogue epoch", "junk@B1950", EPOCHS.B1950, "B1950", true},
    };
    for (const Case& c : cases) {
        REDUCTIONS.EpOfDate = REDUCTIONS.EqOfDate = true;
        double jd = 1.0;
        FixedText<10> name = "old";
        Screen s = run(c.script, [&] { EPOCHINPUT(c.label, jd, name); });
        EXPECT_EQ(jd, c.jd) << c.label << " " << c.script;
        EXPECT_EQ(name.view(), FixedText<10>(c.name).view()) << c.label << " " << c.script;
        const std::string label = c.label;
        const bool ofDate = label == "map epoch" ? REDUCTIONS.EpOfDate : REDUCTIONS.EqOfDate;
        EXPECT_EQ(ofDate, c.ofDate) << c.label << " " << c.script;
        if (label == "catalogue epoch") {
            EXPECT_TRUE(shows(s, "         Enter catalogue epoch - B1950, J2000, or MM/DD/YY[YY]: "));
        } else {
            EXPECT_TRUE(shows(s, "         Enter " + label +
                                     " - B1950, J2000, MM/DD/YY[YY],\r\n"
                                     "         or return for current date: "));
        }
    }
    Screen s = run("2/30/1999@13/1/1999@ENT", [] {
        double jd;
        FixedText<10> name;
        EPOCHINPUT("map epoch", jd, name);
    });
    EXPECT_TRUE(shows(s, "\x1b[31mThere are only 28 days in that month."));
    EXPECT_TRUE(shows(s, std::string(30, ' ') + "\x1b[31mInvalid date entered"));
    EXPECT_EQ(count(s.bytes, "or return for current date: "), 3);
}

TEST_F(StarMenu, EpochKeysEditTheirFields) {
    run("F2@B1950@F3@J2000@F4@ENT@ENT", [] { STARMENU(); });
    EXPECT_EQ(SETTINGS.CatEpoch, "B1950");
    EXPECT_EQ(SETTINGS.CatJD, EPOCHS.B1950);
    EXPECT_EQ(MAPATTRIB.EpochName, "J2000");
    EXPECT_EQ(MAPATTRIB.EpochJD, EPOCHS.J2000);
    EXPECT_EQ(MAPATTRIB.EquinoxName, "Eq of Date");
}

TEST(DeepMenu, ScreenSwitchesAndMagnitude) {
    MAPFLAGS.DeepSky = true;
    LABELOPTS = LabelOptsRec{};
    Screen s = run("ENT", [] { DEEPMENU(); });
    const std::string c(19, ' ');
    EXPECT_EQ(s.text(4), std::string(32, ' ') + "DEEP SKY MENU");
    EXPECT_EQ(s.text(6), c + "F1  Deep sky objects: On");
    EXPECT_EQ(s.text(7), c + "F2  Label type: NGC");
    EXPECT_EQ(s.text(8), c + "F3  Dimmest object mag: 10.0");
    EXPECT_EQ(s.text(9), c + "ENT Return to Main Menu");

    s = run("F1@F2@F3@12.5@F3@ENT@q@ENT", [] { DEEPMENU(); });
    EXPECT_FALSE(MAPFLAGS.DeepSky);
    EXPECT_FALSE(LABELOPTS.NGC);
    EXPECT_EQ(LABELOPTS.DeepMag, 12.5f);
    EXPECT_EQ(s.bells, 1);
    EXPECT_EQ(count(s.bytes, "Enter magnitude of dimmest object to plot: "), 2);
    EXPECT_EQ(s.text(6), c + "F1  Deep sky objects: Off");
    EXPECT_EQ(s.text(7), c + "F2  Label type: 2nd");
    EXPECT_EQ(s.text(8), c + "F3  Dimmest object mag: 12.5");
    EXPECT_EQ(s.text(14), "");
}

TEST(MenuHelpers, OnOffAndToggle) {
    EXPECT_EQ(ONOFF(true), "On ");
    EXPECT_EQ(ONOFF(false), "Off");
    bool a = true, b = false, c = false;
    TOGGLE(a, b, c);
    EXPECT_EQ(std::string() + "FT"[a] + "FT"[b] + "FT"[c], "FFT");
    TOGGLE(a, b, c);
    EXPECT_EQ(std::string() + "FT"[a] + "FT"[b] + "FT"[c], "FTF");
    TOGGLE(a, b, c);
    EXPECT_EQ(std::string() + "FT"[a] + "FT"[b] + "FT"[c], "TFF");
}

}  // namespace
