#include "menu/mapmenu.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/altaz.h"
#include "config/setsite.h"
#include "menu/objectlookup.h"
#include "menu_run.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

using menutest::count;
using menutest::run;
using menutest::Screen;
using menutest::shows;

const std::string kDeg = "\xf8";

class MapMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // A rectangular map without a grid.
        MAPATTRIB = MapAttribRec{};
        MAPATTRIB.Projection = ProjectionKind::Rectangular;
        MAPATTRIB.DelRA = MAPATTRIB.DelDec = 0.0;
        MAPATTRIB.RFOV = 4.0;
        MAPATTRIB.PFOV = 60.0;
        MAPATTRIB.RA = 5.5;
        MAPATTRIB.Dec = 10.0;
        MAPATTRIB.MapTitle = "Orion";
        ALTAZVIEW = AltAzViewRec{};
        ALTAZVIEW.SFOV = 90.0;
        MAPFLAGS = MapFlagsRec{};
        MAPFLAGS.HDMS = false;
        LANDOPTS = LandOptsRec{};
        LANDOPTS.LandFiles = "hills.dat";
        SETTINGS.StarFile = "MAG6.DAT";
    }
};

TEST(RaDecReply, Notations) {
    struct Case {
        const char* text;
        int code;
        double ra, dec;
    } cases[] = {
        {"12:30:00, -45:30:00", 0, 12.5, -45.5},
        {"12.5, -45.5", 0, 12.5, -45.5},
        {"12:30, 10", 0, 12.5, 10.0},
        {"12:30:15, 10:15:30", 0, 12.5 + 15.0 / 3600, 10.0 + 15.0 / 60 + 30.0 / 3600},
        {"0,-90", 0, 0.0, -90.0},
        {"23:59:59.9, 90", 0, 23 + 59.0 / 60 + 59.9 / 3600, 90.0},
        {"6, -0:30", 0, 6.0, -0.5},  // the sign of the text, though the degrees are zero
        {"6 ,  -10:30:36", 0, 6.0, -10.51},
        {"24, 0", 1, 0, 0},
        {"-1, 0", 1, 0, 0},
        {"12:60, 0", 1, 0, 0},
        {"12:30:60, 0", 1, 0, 0},
        {"12:xx, 0", 1, 0, 0},
        {", 5", 1, 0, 0},
        {"5, 91", 2, 0, 0},
        {"5, 90:30", 2, 0, 0},
        {"5, 10:60", 2, 0, 0},
        {"5, 10:30:75", 2, 0, 0},
        {"5,", 2, 0, 0},
        {"5, north", 2, 0, 0},
    };
    for (const Case& c : cases) {
        double ra = -7, dec = -7;
        EXPECT_EQ(radec_reply(c.text, ra, dec), c.code) << c.text;
        if (c.code == 0) {
            EXPECT_NEAR(ra, c.ra, 1e-12) << c.text;
            EXPECT_NEAR(dec, c.dec, 1e-12) << c.text;
        } else {
            EXPECT_EQ(ra * 100 + dec, -707) << c.text << ": a refused reply changes nothing";
        }
    }
}

TEST_F(MapMenu, ScreenOfEachProjection) {
    Screen s = run("ENT", [] { MAPMENU(); });
    const std::string c(9, ' ');
    EXPECT_EQ(s.text(3), std::string(29, ' ') + "MAP ATTRIBUTES MENU");
    EXPECT_EQ(s.text(5), c + "F1  Map Type: Rectangular");
    EXPECT_EQ(s.text(6), c + "F2  Map Center: RA  5.5  Decl +10");
    EXPECT_EQ(s.text(7), c + "F3  Grid Spacing: No Grid");
    EXPECT_EQ(s.text(8), c + "F4  RA Plot Width:  4.000 hours");
    EXPECT_EQ(s.text(9), c + "F5  Star Map Title: Orion");
    EXPECT_EQ(s.text(10), c + "F6  Label planet initials");
    EXPECT_EQ(s.text(11), c + "F7  Sun/Moon/Planets: Oversized at low zoom");
    EXPECT_EQ(s.text(12), c + " A  Angle type: Decimal");
    EXPECT_EQ(s.text(13), c + " L  Labels: Kept clear of each other");
    EXPECT_EQ(s.text(14), c + " C  Constellations: None");
    EXPECT_EQ(s.text(15), c + "ENT Return to Main Menu");

    MAPATTRIB.Projection = ProjectionKind::Polar;
    MAPATTRIB.DelRA = 15;
    MAPATTRIB.DelDec = -10;  // a negative spacing is no grid in that direction
    s = run("ENT", [] { MAPMENU(); });
    EXPECT_EQ(s.text(5), c + "F1  Map Type: Polar");
    EXPECT_EQ(s.text(7), c + "F3  Grid Spacing: RA  15.00" + kDeg + "  DEC   0.00" + kDeg);
    EXPECT_EQ(MAPATTRIB.DelDec, 0.0);
    EXPECT_EQ(s.text(8), c + "F4  Vertical Field of View:  60.00" + kDeg);

    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW.Azim = 180;
    ALTAZVIEW.Elev = 30;
    MAPFLAGS.HDMS = true;
    s = run("ENT", [] { MAPMENU(); });
    EXPECT_EQ(s.text(5), c + "F1  Map Type: Stereographic");
    EXPECT_EQ(s.text(6), c + "F2  Map Center: Az 180" + kDeg + " 0' 0.0\"  Elev +30" + kDeg + " 0' 0.0\"");
    EXPECT_EQ(s.text(8), c + "F4  Vertical Field of View:  90.00" + kDeg);
    EXPECT_EQ(s.text(12), c + "F8  Occult objects below horizon");
    EXPECT_EQ(s.text(13), c + "F9  Land features Off");
    EXPECT_EQ(s.text(14), c + "F10 Edit land-feature file list");
    EXPECT_EQ(s.text(15), c + " A  Angle type: DD:MM:SS");
    EXPECT_EQ(s.text(16), c + " L  Labels: Kept clear of each other");
    EXPECT_EQ(s.text(17), c + " C  Constellations: None");
    EXPECT_EQ(s.text(18), c + "ENT Return to Main Menu");
    // L switches to the design's placement and back; C the constellations on and off.
    s = run("L@ENT", [] { MAPMENU(); });
    EXPECT_FALSE(MAPFLAGS.Declutter);
    EXPECT_EQ(s.text(16), c + " L  Labels: As designed, may overlap");
    run("l@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(MAPFLAGS.Declutter);
    s = run("C@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(MAPFLAGS.Constellations);
    EXPECT_EQ(s.text(17), c + " C  Constellations: Lines and names");
    run("c@ENT", [] { MAPMENU(); });
    EXPECT_FALSE(MAPFLAGS.Constellations);
}

TEST_F(MapMenu, ProjectionCyclesAndSwitches) {
    Screen s = run("F1@F1@F1@ENT", [] { MAPMENU(); });
    EXPECT_EQ(MAPATTRIB.Projection, ProjectionKind::Rectangular);
    EXPECT_EQ(s.clears, 4);
    EXPECT_EQ(count(s.bytes, "Stereographic"), 1);

    // F6 cycles the planet labels; F7 and "a" switch; these draw over the old screen.
    const char* labels[] = {"names", "& bright star names", "initials"};
    for (const char* want : labels) {
        s = run("F6@ENT", [] { MAPMENU(); });
        EXPECT_EQ(s.text(10), std::string(9, ' ') + "F6  Label planet " + want);
        EXPECT_EQ(s.clears, 1);
    }
    EXPECT_FALSE(MAPFLAGS.LabelStars || MAPFLAGS.LabelPlanet);
    s = run("F7@a@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(MAPFLAGS.TrueSize);
    EXPECT_TRUE(MAPFLAGS.HDMS);
    EXPECT_EQ(s.text(11), std::string(9, ' ') + "F7  Sun/Moon/Planets: Actual size at any zoom");
    EXPECT_EQ(s.text(12), std::string(9, ' ') + " A  Angle type: DD:MM:SS");
    s = run("F7@A@ENT", [] { MAPMENU(); });
    EXPECT_EQ(s.text(11), std::string(9, ' ') + "F7  Sun/Moon/Planets: Oversized at low zoom");
    EXPECT_FALSE(MAPFLAGS.HDMS);
}

TEST_F(MapMenu, HorizonKeysOnlyOnHorizonMaps) {
    Screen s = run("F8@F9@F10@ENT", [] { MAPMENU(); });
    EXPECT_EQ(s.bells, 3);
    EXPECT_TRUE(LANDOPTS.Occult);

    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    s = run("F8@F9@F10@a.dat,b.dat@ENT", [] { MAPMENU(); });
    EXPECT_FALSE(LANDOPTS.Occult);
    EXPECT_TRUE(LANDOPTS.DrawLand);
    EXPECT_EQ(LANDOPTS.LandFiles, "a.dat,b.dat");
    EXPECT_TRUE(shows(s, "\r\nCurrent land-feature file list:\r\n\"hills.dat\"\r\n"
                         "Enter new file list (files separated by commas):\r\n> "));
    EXPECT_EQ(s.text(12), std::string(9, ' ') + "F8  Show   objects below horizon");
    EXPECT_EQ(s.text(13), std::string(9, ' ') + "F9  Land features On");
    run("F10@ENT@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(LANDOPTS.LandFiles.blank());
}

TEST_F(MapMenu, GridFieldAndTitle) {
    Screen s = run("F3@15, 10@F3@wide@F4@0@25@abc@6@F5@ENT@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(shows(s, "Enter RA,Decl grid spacing in degrees (0,0 = no grid): "));
    EXPECT_EQ(MAPATTRIB.DelRA, 15.0);
    EXPECT_EQ(MAPATTRIB.DelDec, 10.0);
    EXPECT_EQ(count(s.bytes, "Enter RA width of plot in hours: "), 4);
    EXPECT_EQ(count(s.bytes, "\x1b[31mPlot width out of range."), 2);
    EXPECT_EQ(count(s.bytes, "\x1b[31mInvalid numeric."), 2);
    EXPECT_EQ(MAPATTRIB.RFOV, 6.0);
    EXPECT_TRUE(MAPATTRIB.MapTitle.blank());  // an empty title empties it
    EXPECT_EQ(s.text(7), std::string(9, ' ') + "F3  Grid Spacing: RA  15.00" + kDeg + "  DEC  10.00" + kDeg);

    MAPATTRIB.Projection = ProjectionKind::Polar;
    s = run("F4@0@181@120@F5@Winter sky@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(shows(s, "Field of view must be > 0"));
    EXPECT_TRUE(shows(s, "Field of view must be <= 180"));
    EXPECT_EQ(MAPATTRIB.PFOV, 120.0);
    EXPECT_EQ(MAPATTRIB.MapTitle, "Winter sky");
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    run("F4@180@ENT", [] { MAPMENU(); });
    EXPECT_EQ(ALTAZVIEW.SFOV, 180.0);
    EXPECT_EQ(MAPATTRIB.PFOV, 120.0);
    run("F4@ENT@ENT", [] { MAPMENU(); });  // an empty reply keeps it
    EXPECT_EQ(ALTAZVIEW.SFOV, 180.0);
}

TEST_F(MapMenu, CentreByCoordinatesAskedUntilValid) {
    Screen s = run("F2@24, 0@5, 91@12:30:00, -45:30:00@ENT", [] { MAPMENU(); });
    EXPECT_EQ(MAPATTRIB.RA, 12.5);
    EXPECT_EQ(MAPATTRIB.Dec, -45.5);
    EXPECT_TRUE(shows(s, "\x1b[31mMissing colon or RA out of range."));
    EXPECT_TRUE(shows(s, "\x1b[31mMissing colon or Dec out of range."));
    EXPECT_EQ(count(s.bytes, "Enter name or SAO/XZ # of celestial object to center on, or\r\n"
                             "         decimal R.A. (hrs), decimal Dec (deg): "),
              3);
    EXPECT_EQ(s.text(6), std::string(9, ' ') + "F2  Map Center: RA 12.5  Decl -45.5");
    EXPECT_EQ(s.text(20), "");

    MAPFLAGS.HDMS = true;
    s = run("F2@ENT@ENT", [] { MAPMENU(); });  // an empty reply keeps the centre
    EXPECT_TRUE(shows(s, "R.A. (hh:mm:ss.s), Dec (dd:mm:ss.s): "));
    EXPECT_EQ(MAPATTRIB.RA, 12.5);
}

TEST_F(MapMenu, CentreByObject) {
    SETTINGS.CatJD = EPOCHS.J2000;
    EPOCHSET.TargetEquinox = EPOCHS.J2000;
    Screen s = run("F2@Nowhere Star@151881@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(shows(s, "\x1b[31mObject name/number not found."));
    EXPECT_NEAR(MAPATTRIB.RA, 6.7525, 0.001);
    EXPECT_NEAR(MAPATTRIB.Dec, -16.716, 0.01);

    // On a horizon map the object's place becomes azimuth and elevation at the map's sidereal time.
    SETSITE(40.0, -105.0, 0.0f);
    SITETIME.LST = 100.0;
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    double ra, dec, az, el;
    OBJECTCOORDS("Sirius", ra, dec);
    GETALTAZ(ra, dec, -1.0, az, el);
    s = run("F2@sirius@ENT", [] { MAPMENU(); });
    EXPECT_TRUE(shows(s, "azimuth (0-360), elevation (-90 to +90): "));
    EXPECT_EQ(ALTAZVIEW.Azim, az);
    EXPECT_EQ(ALTAZVIEW.Elev, el);

    s = run("F2@400, 10@90, -91@x, y@270, -5@ENT", [] { MAPMENU(); });
    EXPECT_EQ(count(s.bytes, "Azimuth or elevation out of range."), 2);
    EXPECT_EQ(count(s.bytes, "Invalid numeric."), 1);
    EXPECT_EQ(ALTAZVIEW.Azim, 270.0);
    EXPECT_EQ(ALTAZVIEW.Elev, -5.0);
}

}  // namespace

// ESC at the title and land-list questions, where an empty reply would empty the field, keeps it.
TEST_F(MapMenu, EscKeepsTitleAndLandList) {
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    for (int k : {1063, int('N'), int('e'), int('w'), 27, 1068, int('x'), 27, 13}) platform::inject_key(k);  // F5, F10
    Screen s = run("", [] { MAPMENU(); });
    EXPECT_EQ(MAPATTRIB.MapTitle, "Orion");
    EXPECT_EQ(LANDOPTS.LandFiles, "hills.dat");
    EXPECT_EQ(menutest::count(s.bytes, "nothing changed"), 2);
}
