#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "astro/julian.h"
#include "cfg_helpers.h"
#include "config/getconfig.h"
#include "config/saveconfig.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/script.h"
#include "state/settings.h"

using namespace cfgtest;

namespace {

// A valid site, so that a case's own lines are the only possible messages.
const std::string kSite = "Lat=40.0\nLong=-105.25\n";

bool has_line(const Outcome& r, const std::string& text) {
    for (const auto& l : r.lines)
        if (l == text) return true;
    return false;
}

std::string joined(const Outcome& r) {
    std::string s;
    for (const auto& l : r.lines) s += "[" + l + "]\n";
    return s;
}

struct KeyCase {
    const char* lines;
    std::function<bool()> holds;
    const char* message;  // expected console line without its indent, or null for no message at all
};

}  // namespace

TEST(GetConfig, RecognisesKeysByPrefixAndOrder) {
    const KeyCase cases[] = {
        {"PROJECTION=rect", [] { return MAPATTRIB.Projection == ProjectionKind::Rectangular; }, nullptr},
        {"projection=Rectangular", [] { return MAPATTRIB.Projection == ProjectionKind::Rectangular; }, nullptr},
        {"Proj=north polar", [] { return MAPATTRIB.Projection == ProjectionKind::Polar; }, nullptr},
        {"DelDec=5", [] { return MAPATTRIB.DelDec == 5.0 && MAPATTRIB.Dec == 0.0; }, nullptr},
        {"Declination=-30", [] { return MAPATTRIB.Dec == -30.0 && MAPATTRIB.DelDec == 10.0; }, nullptr},
        {"DelRA=15", [] { return MAPATTRIB.DelRA == 15.0 && MAPATTRIB.RA == 5.5; }, nullptr},
        {"LabelPlanet=on", [] { return MAPFLAGS.LabelPlanet && SETTINGS.Lat == 40.0; }, nullptr},
        {"LabelStars=yes", [] { return MAPFLAGS.LabelStars; }, nullptr},
        {"AllSats=true", [] { return SATLIST.AllSats && SETTINGS.Alt == 0.0f; }, nullptr},
        {"Altitude=1650", [] { return SETTINGS.Alt == 1650.0f; }, nullptr},
        {"Latitude=12.5", [] { return SETTINGS.Lat == 12.5; }, nullptr},
        {"HPGL=On", [] { return PENSTATE.HPGL; }, nullptr},
        {"HPGL =On", [] { return PENSTATE.HPGL; }, nullptr},
        {"HPGLX=On", [] { return !PENSTATE.HPGL; }, "Unrecognized parameter \"HPGLX\" on line   3--line ignored."},
        {"HPGLFile=out.plt", [] { return PLOTFILE.HPGLFile == "out.plt" && !PENSTATE.HPGL; }, nullptr},
        {" Lat=10", [] { return SETTINGS.Lat == 40.0; }, "Unrecognized parameter \" LAT\" on line   3--line ignored."},
        {"LandFiles=a.dat,b.dat", [] { return LANDOPTS.LandFiles == "a.dat,b.dat"; }, nullptr},
        {"EquinoxJD=2433282.5", [] { return MAPATTRIB.EquinoxJD == 2433282.5; }, nullptr},
        {"EphemFile=ele.txt", [] { return SETTINGS.EphemFile == "ele.txt"; }, nullptr},
        {"DeepMag=12", [] { return LABELOPTS.DeepMag == 12.0f && MAPFLAGS.DeepSky; }, nullptr},
        {"DeepSky=off", [] { return !MAPFLAGS.DeepSky && LABELOPTS.DeepMag == 10.0f; }, nullptr},
        {"Nut=NONE", [] { return REDUCTIONS.Nut; }, nullptr},
        {"Declutter=Off", [] { return !MAPFLAGS.Declutter && !MAPFLAGS.TrueSize; }, nullptr},
        {"DECLUTTER=on", [] { return MAPFLAGS.Declutter; }, nullptr},
        {"Dec=5", [] { return MAPFLAGS.Declutter && MAPATTRIB.Dec == 5.0; }, nullptr},
        {"Precess=0", [] { return !REDUCTIONS.Precess; }, nullptr},
        {"SiteName= Home Site", [] { return SETTINGS.SiteName == " Home Site"; }, nullptr},
        {"Lat =33.5", [] { return SETTINGS.Lat == 33.5; }, nullptr},
        {"MapTitle=a=b", [] { return MAPATTRIB.MapTitle == "a=b"; }, nullptr},
        {"Model=sgp4", [] { return TRACKTIME.Model.view() == "SGP4 "; }, nullptr},
        {"Model=hande", [] { return TRACKTIME.Model.view() == "HANDE"; }, nullptr},
        {"Model=Sgp", [] { return TRACKTIME.Model.view() == "SGP  "; }, nullptr},
        {"Model= SGP4", [] { return TRACKTIME.Model == "SGP4"; }, "Unrecognized model \" SGP4\" on line   3."},
        {"Model=SGP8", [] { return TRACKTIME.Model == "SGP4"; }, "Unrecognized model \"SGP8\" on line   3."},
        {"PlotMode=Satellite", [] { return SETTINGS.PlotMode == PlotModeKind::Satellites; }, nullptr},
        {"PlotMode=Rocket", [] { return SETTINGS.PlotMode == PlotModeKind::Rocket; }, nullptr},
        {"PlotMode=Star", [] { return SETTINGS.PlotMode == PlotModeKind::StarMap; }, nullptr},
        {"TrackType=Horizon", [] { return !SATTIMES.TrackType; }, nullptr},
        {"SearchDuration=2.5", [] { return SATTIMES.SearchDur == 2.5f; }, nullptr},
        {"MinElev=20", [] { return SATTIMES.MinElev == 20.0; }, nullptr},
        {"Threads=6", [] { return SATTIMES.Threads == 6; }, nullptr},
        {"TagRes=60", [] { return TRACKTIME.TagRes == 60 && TRACKTIME.TickRes == 10; }, nullptr},
        {"TickRes=0", [] { return TRACKTIME.TickRes == 0; }, nullptr},
        {"Script=F10@ESC", [] { return KEYSCRIPT.ScriptLeft == "F10@ESC"; }, nullptr},
        {"Zone=-7", [] { return SETTINGS.Zone == -7; }, nullptr},
        // Quarter-hour zones from -12 to +14; out of range or between quarters keeps the default.
        {"Zone=-7.5", [] { return SETTINGS.Zone == -7.5; }, nullptr},
        {"Zone=5.75", [] { return SETTINGS.Zone == 5.75; }, nullptr},
        {"Zone=+5:45", [] { return SETTINGS.Zone == 5.75; }, nullptr},
        {"Zone=14", [] { return SETTINGS.Zone == 14; }, nullptr},
        {"Zone=-12", [] { return SETTINGS.Zone == -12; }, nullptr},
        {"Zone=5.6", [] { return SETTINGS.Zone == 0; },
         "Value \"5.6\" for ZONE out of range (-12 to +14 in quarter hours) on line   3--line ignored."},
        {"Zone=-12.25", [] { return SETTINGS.Zone == 0; },
         "Value \"-12.25\" for ZONE out of range (-12 to +14 in quarter hours) on line   3--line ignored."},
        {"Zone=east", [] { return SETTINGS.Zone == 0; }, "Invalid numeric \"east\" on line   3--line ignored."},
        // Slot range and track resolutions.
        {"MinIdx=3", [] { return SATRANGE.MinIdx == 3; }, nullptr},
        {"MinIdx=0", [] { return SATRANGE.MinIdx == 1; },
         "Value \"0\" for MINIDX out of range (1-10) on line   3--line ignored."},
        {"MaxIdx=11", [] { return SATRANGE.MaxIdx == 1; },
         "Value \"11\" for MAXIDX out of range (1-10) on line   3--line ignored."},
        {"TrackRes=0", [] { return TRACKTIME.TrackRes == 10; },
         "Value \"0\" for TRACKRES out of range (1-21600) on line   3--line ignored."},
        {"TrackRes=30000", [] { return TRACKTIME.TrackRes == 10; },
         "Value \"30000\" for TRACKRES out of range (1-21600) on line   3--line ignored."},
        {"TickRes=-5", [] { return TRACKTIME.TickRes == 10; },
         "Value \"-5\" for TICKRES out of range (0-21600) on line   3--line ignored."},
        {"TagRes=-1", [] { return TRACKTIME.TagRes == 30; },
         "Value \"-1\" for TAGRES out of range (0-21600) on line   3--line ignored."},
        {"Alt=1e39", [] { return SETTINGS.Alt == 0.0f; }, "Invalid numeric \"1e39\" on line   3--line ignored."},
    };
    for (const KeyCase& c : cases) {
        Outcome r = read_config((kSite + c.lines + "\n").c_str());
        EXPECT_TRUE(c.holds()) << c.lines;
        if (c.message) {
            EXPECT_TRUE(has_line(r, msg(c.message))) << c.lines << "\n" << joined(r);
        } else {
            EXPECT_TRUE(r.lines.empty()) << c.lines << "\n" << joined(r);
            EXPECT_FALSE(r.waited) << c.lines;
        }
    }
}

TEST(GetConfig, ReportsEveryProblemWithItsLineNumberInOrder) {
    Outcome r = read_config(
        "Lat=40\n"
        "Long=-105\n"
        "no equal sign here\n"
        "SatName3)=x\n"
        "SatName(3=x\n"
        "Bogus=1\n"
        "PlotMode=planes  \n"
        "Model= SGP4\n"
        "Projection=mercator\n"
        "TrackType=sideways\n"
        "SunAtSite=whenever\n"
        "MapDate=2/30/1996\n"
        "MapTime=24:00:00\n"
        "SatJD(12)=2451545\n"
        "SatName(0)=x\n"
        "NORAD(2)=abc\n"
        "SatDur(1)=\n"
        "Lat=4O\n"
        "SunCode=whenever\n");
    std::vector<std::string> expected = {
        msg("Error(s) reading configuration information from " + SETTINGS.CfgFile.str() + ":"),
        "",
        msg("Missing equal sign on line   3--line ignored."),
        msg("Missing open parenthesis on line   4--line ignored."),
        msg("Missing close parenthesis on line   5--line ignored."),
        msg("Unrecognized parameter \"BOGUS\" on line   6--line ignored."),
        msg("Unrecognized plot mode \"planes\" on line   7."),
        msg("Default star mode assumed."),
        msg("Unrecognized model \" SGP4\" on line   8."),
        msg("Default model SGP4 assumed."),
        msg("Unrecognized projection \"mercator\" on line   9."),
        msg("Default stereographic projection assumed."),
        msg("Unrecognized track type \"sideways\" on line  10."),
        msg("Default equatorial track assumed."),
        msg("Unrecognized site lighting constraint \"whenever\" on line  11."),
        msg("Default of no site lighting constraint assumed."),
        msg("Invalid map date on line  12--changing to current date."),
        msg("Invalid map time on line  13--changing to current time."),
        msg("Error on line  14--index must be from 0-11"),
        msg("Line  14 ignored."),
        msg("Error on line  15--index must be from 1-10"),
        msg("Line  15 ignored."),
        msg("Invalid numeric \"abc\" on line  16--line ignored."),
        msg("Invalid numeric \"\" on line  17--line ignored."),
        msg("Invalid numeric \"4O\" on line  18--line ignored."),
        msg("Configuration information load complete."),
        "",
        std::string(29, ' ') + "Hit any key to continue",
    };
    std::vector<std::string> got;
    for (const auto& l : r.lines)
        if (l.find("Star datafile") == std::string::npos) got.push_back(l);
    EXPECT_EQ(got, expected) << joined(r);
    EXPECT_TRUE(r.waited);
    EXPECT_EQ(SETTINGS.Lat, 40.0);  // the malformed later value keeps the earlier one

    // First lines of a message are yellow, second lines green.
    const std::string yellow = std::string(10, ' ') + "\x1b[33m";
    const std::string green = std::string(10, ' ') + "\x1b[32m";
    bool saw_plot_mode = false;
    for (std::size_t i = 0; i + 1 < r.raw.size(); ++i) {
        if (plain(r.raw[i]) == msg("Unrecognized plot mode \"planes\" on line   7.")) {
            saw_plot_mode = true;
            EXPECT_EQ(r.raw[i].rfind(yellow, 0), 0u);
            EXPECT_EQ(r.raw[i + 1].rfind(green, 0), 0u);
        }
    }
    EXPECT_TRUE(saw_plot_mode);
}

TEST(GetConfig, AcceptsOnlyRealDatesAndTimes) {
    // Today on the site's clock (zone 0 here): 2018-07-01 03:00 UT.
    const int ty = 2018, tm = 7, td = 1;
    platform::set_utc_clock_source([] { return (JULIAN(2018, 7, 1) + 3.0 / 24 - 2440587.5) * 86400.0; });
    struct Case {
        const char* line;
        bool valid;
        int a, b, c;  // month, day, year or hours, minutes, seconds when valid
    } cases[] = {
        {"MapDate=2/29/1996", true, 2, 29, 1996},
        {"MapDate=2/29/1900", false, 0, 0, 0},
        {"MapDate=2/30/1996", false, 0, 0, 0},
        {"MapDate=13/1/1999", false, 0, 0, 0},
        {"MapDate=12/25/ 1995", true, 12, 25, 1995},
        {"MapDate=2/29/2000", true, 2, 29, 2000},
        // Two-digit years as in element sets: 57..99 are 19yy, 00..56 20yy.
        {"MapDate=1/21/18", true, 1, 21, 2018},
        {"MapDate=1/21/56", true, 1, 21, 2056},
        {"MapDate=1/21/57", true, 1, 21, 1957},
        // ISO dates.
        {"MapDate=2018-01-21", true, 1, 21, 2018},
        {"MapDate=2000-2-29", true, 2, 29, 2000},
        {"MapDate=2018-02-30", false, 0, 0, 0},
        {"MapDate=2018-01", false, 0, 0, 0},
        // Partial values and years outside 1000..2999.
        {"MapDate=6/21", false, 0, 0, 0},
        {"MapDate=1/1/999", false, 0, 0, 0},
        {"MapDate=1/1/3000", false, 0, 0, 0},
        {"MapDate=junk", false, 0, 0, 0},
        {"MapTime=21:30", true, 21, 30, 0},
        {"MapTime=21", false, 0, 0, 0},
        {"MapTime=21:30:00:00", false, 0, 0, 0},
        {"MapTime=24:00:00", false, 0, 0, 0},
        {"MapTime=23:59:59", true, 23, 59, 59},
        {"MapTime= 9: 5: 0", true, 9, 5, 0},
        {"MapTime=12:60:00", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        bool date = std::string(c.line).rfind("MapDate", 0) == 0;
        Outcome r = read_config((kSite + c.line + "\n").c_str());
        const DateMDY& d = TRACKTIME.MapDate;
        const TimeHMS& t = TRACKTIME.MapTime;
        if (c.valid) {
            EXPECT_TRUE(r.lines.empty()) << c.line << "\n" << joined(r);
            if (date) EXPECT_TRUE(d.Month == c.a && d.Day == c.b && d.Year == c.c) << c.line;
            else EXPECT_TRUE(t.Hours == c.a && t.Minutes == c.b && t.Seconds == c.c) << c.line;
        } else if (date) {
            EXPECT_TRUE(has_line(r, msg("Invalid map date on line   3--changing to current date."))) << c.line;
            EXPECT_TRUE(d.Month == tm && d.Day == td && d.Year == ty) << c.line;
        } else {
            EXPECT_TRUE(has_line(r, msg("Invalid map time on line   3--changing to current time."))) << c.line;
            EXPECT_TRUE(t.Hours >= 0 && t.Hours < 24 && t.Minutes < 60 && t.Seconds < 60) << c.line;
        }
    }
    platform::set_utc_clock_source(nullptr);
}

// Catalogue numbers: free-format digits as ever (kept as five columns), the Alpha-5 form as written
// in upper case, longer OMM numbers; anything else is an invalid numeric.
TEST(GetConfig, CatalogueNumbers) {
    const struct {
        const char* value;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"123", "  123"},     {"25544", "25544"}, {" 00005", "    5"}, {"A0001", "A0001"}, {"z9999", "Z9999"},
        {"800123", "800123"}, {"I0001", nullptr}, {"A01", nullptr},    {"-5", nullptr},    {"abc", nullptr},
    };
    for (const auto& c : cases) {
        SATLIST.NORAD[2] = "";
        Outcome r = read_config((kSite + "NORAD(2)=" + c.value + "\n").c_str());
        if (c.stored) {
            EXPECT_EQ(SATLIST.NORAD[2].trimmed(), c.stored) << c.value;
            EXPECT_TRUE(r.lines.empty()) << c.value;
        } else {
            EXPECT_TRUE(SATLIST.NORAD[2].blank()) << c.value;
            EXPECT_FALSE(r.lines.empty()) << c.value;
        }
    }
}

TEST(GetConfig, IndexedKeysAndTheirBounds) {
    Outcome r = read_config(
        (kSite + "SatDur(3)=90\n"
                 "NORAD(2)=123\n"
                 "SatName(10)=ISS (ZARYA)\n"
                 "SatName(1)=HST\n"
                 "SatJD(0)=2450000.5\n"
                 "SatDur( 0)=   30.00000\n"
                 "SatJD(11)=0\n"
                 "SatName(11)=x\n"
                 "SatDur(-1)=5\n"
                 "NORAD(x)=5\n")
            .c_str());
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[3], 1.5);
    EXPECT_EQ(SATLIST.NORAD[2].trimmed(), "  123");
    EXPECT_EQ(SATLIST.SatName[10], "ISS (ZARYA)");
    EXPECT_EQ(SATLIST.SatName[1], "HST");
    EXPECT_EQ(SATTIMES.SatJD[0], 2450000.5);
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[0], 0.5);
    EXPECT_EQ(SATTIMES.SatJD[11], SITETIME.JD);  // still 0 after reading: the map instant
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[11], 0.5);
    EXPECT_TRUE(has_line(r, msg("Error on line  10--index must be from 1-10")));
    EXPECT_TRUE(has_line(r, msg("Error on line  11--index must be from 0-11")));
    EXPECT_TRUE(has_line(r, msg("Line  11 ignored.")));
    EXPECT_TRUE(has_line(r, msg("Error on line  12--index must be from 1-10")));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(SATLIST.SatStatus[k], SlotStatus::Empty);
}

TEST(GetConfig, DefaultSiteWithAndWithoutFile) {
    auto at_default_site = [] {
        return SETTINGS.SiteName == "Default Site, XX" && SETTINGS.Lat == DefaultSite::Lat &&
               SETTINGS.Long == DefaultSite::Long && SETTINGS.Alt == 186.0f && SETTINGS.Zone == -8 &&
               SITETIME.SiteLong == DefaultSite::Long;
    };
    auto without_catalogue = [](const Outcome& r) {
        std::vector<std::string> out;
        for (const auto& l : r.lines)
            if (l.find("Star datafile") == std::string::npos) out.push_back(l);
        return out;
    };

    Outcome missing = read_config(nullptr, "absent.cfg");
    EXPECT_TRUE(at_default_site());
    std::vector<std::string> expected_missing = {
        msg("Warning: Configuration file \"" + SETTINGS.CfgFile.str() + "\" not found."),
        msg("Using default parameters."),
        msg("Configuration information load complete."),
        "",
        std::string(29, ' ') + "Hit any key to continue",
    };
    EXPECT_EQ(without_catalogue(missing), expected_missing) << joined(missing);
    EXPECT_TRUE(missing.waited);

    Outcome empty = read_config("");
    EXPECT_TRUE(at_default_site());
    std::vector<std::string> expected_empty = {
        msg("Error(s) reading configuration information from " + SETTINGS.CfgFile.str() + ":"),
        "",
        msg("Configuration latitude or longitude out of range."),
        msg("Changing location to Default Site, XX."),
        msg("Configuration information load complete."),
        "",
        std::string(29, ' ') + "Hit any key to continue",
    };
    EXPECT_EQ(without_catalogue(empty), expected_empty) << joined(empty);

    // A script suppresses the wait after the messages.
    Outcome scripted = read_config("Script=F10\nLong=190\nLat=10\n");
    EXPECT_TRUE(at_default_site());
    EXPECT_FALSE(scripted.waited);
    EXPECT_TRUE(has_line(scripted, msg("Configuration information load complete.")));

    read_config("Lat=-33.9\nLong=18.4\nAlt=10\nZone=2\nSiteName=Cape Town\n");
    EXPECT_EQ(SETTINGS.SiteName, "Cape Town");
    EXPECT_EQ(SETTINGS.Zone, 2);
    EXPECT_EQ(SITETIME.SiteLong, 18.4);
    EXPECT_NEAR(SITELAT.SinLat, std::sin(-33.9 * ANGLECONST.DegToRad), 1e-15);
}

TEST(GetConfig, OutOfRangeViewSettingsAreReplaced) {
    struct Case {
        const char* line;
        std::function<bool()> holds;
    } cases[] = {
        {"RFOV=30", [] { return MAPATTRIB.RFOV == 5.5; }},
        {"RFOV=0", [] { return MAPATTRIB.RFOV == 5.5; }},
        {"RFOV=24", [] { return MAPATTRIB.RFOV == 24.0; }},
        {"PFOV=180.5", [] { return MAPATTRIB.PFOV == 60.0; }},
        {"SFOV=-1", [] { return ALTAZVIEW.SFOV == 90.0; }},
        {"SFOV=180", [] { return ALTAZVIEW.SFOV == 180.0; }},
        {"RA=24", [] { return MAPATTRIB.RA == 5.5; }},
        {"RA=23.99", [] { return MAPATTRIB.RA == 23.99; }},
        {"Dec=-90.5", [] { return MAPATTRIB.Dec == 0.0; }},
        {"Azim=-90", [] { return ALTAZVIEW.Azim == 270.0; }},
        {"Azim=720", [] { return ALTAZVIEW.Azim == 0.0; }},
        {"Elev=100", [] { return ALTAZVIEW.Elev == 90.0; }},
        {"Elev=-100", [] { return ALTAZVIEW.Elev == -90.0; }},
        {"MinMag=7\nMaxMag=6",
         [] {
             return STARSTYLE.MinMag == -1.0f && STARSTYLE.MaxMag == 6.0f && STARSTYLE.MagRange == 7.0f &&
                    STARSTYLE.MidMag == 2.5f;
         }},
        {"MinMag=0\nMaxMag=5", [] { return STARSTYLE.MagRange == 5.0f && STARSTYLE.MidMag == 2.5f; }},
        {"MinElev=30", [] { return std::fabs(SATTIMES.MinElevTerm - 6378.135 * 0.5) < 1e-9; }},
    };
    for (const Case& c : cases) {
        Outcome r = read_config((kSite + c.line + "\n").c_str());
        EXPECT_TRUE(c.holds()) << c.line;
        EXPECT_TRUE(r.lines.empty()) << c.line << "\n" << joined(r);
    }
}

TEST(GetConfig, LightingConstraintTable) {
    struct Case {
        const char* line;
        LightingRec expected;
    };
    // Fields: SunCode SunlitOK UmbraOK SunAtSite DayOK NightOK MoonCode MoonlitOK MoonEclipsedOK PMOnly AMOnly
    const Case cases[] = {
        {"", {false, true, true, false, true, true, false, true, true, false, false}},
        {"SunAtSite=On", {false, true, true, true, true, false, false, true, true, false, false}},
        {"SunAtSite=Off", {false, true, true, true, false, true, false, true, true, false, false}},
        {"SunAtSite=pm", {false, true, true, true, false, true, false, true, true, true, false}},
        {"SunAtSite=AM", {false, true, true, true, false, true, false, true, true, false, true}},
        {"SunCode=On", {true, true, false, false, true, true, false, true, true, false, false}},
        {"SunCode=off", {true, false, true, false, true, true, false, true, true, false, false}},
        {"SunCode=PM", {false, true, true, false, true, true, false, true, true, false, false}},
        {"MoonCode=ON", {false, true, true, false, true, true, true, true, false, false, false}},
        {"MoonCode=Off", {false, true, true, false, true, true, true, false, true, false, false}},
        {"SunAtSite=PM\nSunAtSite=On", {false, true, true, true, true, false, false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        Outcome r = read_config((kSite + c.line + (*c.line ? "\n" : "")).c_str());
        const LightingRec& e = c.expected;
        const LightingRec& g = LIGHTING;
        EXPECT_TRUE(g.SunCode == e.SunCode && g.SunlitOK == e.SunlitOK && g.UmbraOK == e.UmbraOK &&
                    g.SunAtSite == e.SunAtSite && g.DayOK == e.DayOK && g.NightOK == e.NightOK &&
                    g.MoonCode == e.MoonCode && g.MoonlitOK == e.MoonlitOK && g.MoonEclipsedOK == e.MoonEclipsedOK &&
                    g.PMOnly == e.PMOnly && g.AMOnly == e.AMOnly)
            << c.line;
        EXPECT_TRUE(r.lines.empty()) << c.line << "\n" << joined(r);
    }
}

TEST(GetConfig, EpochAndEquinoxLabels) {
    struct Case {
        const char* lines;
        const char* epoch;
        const char* equinox;
    } cases[] = {
        {"", "Ep of Date", "Eq of Date"},
        {"ProperMotion=Off\nPrecess=Off\nCatEpoch=B1950", "B1950", "B1950"},
        {"EpOfDate=Off\nEqOfDate=Off", "J2000", "J2000"},
        {"EpOfDate=Off\nEpochJD=2433282.423459\nEqOfDate=Off\nEquinoxJD=2449718.5", "B1950", " 1/ 1/1995"},
    };
    for (const Case& c : cases) {
        read_config((kSite + c.lines + "\n").c_str());
        EXPECT_EQ(MAPATTRIB.EpochName.view(), FixedText<10>(c.epoch).view()) << c.lines;
        EXPECT_EQ(MAPATTRIB.EquinoxName.view(), FixedText<10>(c.equinox).view()) << c.lines;
    }
}

// Zone by name: the July map time is read on UTC-6 and the January one on UTC-7; the name is saved as
// written, and a fixed zone still as its hours.
TEST(GetConfig, ZoneByNameAppliesSummerTimeAndSavesAsWritten) {
    struct Case {
        const char* zone;
        const char* date;
        double jd;  // of 12:00 on the site's clock
        const char* saved;
    } cases[] = {
        {"America/Denver", "7/1/2018", JULIAN(2018, 7, 1) + 18.0 / 24, "Zone=America/Denver"},
        {"America/Denver", "1/21/2018", JULIAN(2018, 1, 21) + 19.0 / 24, "Zone=America/Denver"},
        {" Europe/Zurich", "7/1/2018", JULIAN(2018, 7, 1) + 10.0 / 24, "Zone=Europe/Zurich"},
        {"-7", "7/1/2018", JULIAN(2018, 7, 1) + 19.0 / 24, "Zone= -7"},
    };
    for (const Case& c : cases) {
        Outcome r = read_config((kSite + "Zone=" + c.zone + "\nMapDate=" + c.date + "\nMapTime=12:00\n").c_str());
        EXPECT_TRUE(r.lines.empty()) << c.zone << "\n" << joined(r);
        EXPECT_NEAR(SITETIME.JD, c.jd, 1e-9) << c.zone << " " << c.date;
        SETTINGS.CfgFile = "zone.cfg";
        ASSERT_TRUE(SAVECONFIG());
        const std::string saved = file_text("zone.cfg");
        EXPECT_NE(saved.find(std::string("\n") + c.saved + "\n"), std::string::npos) << c.zone;
        read_config(saved.c_str(), "zone.cfg");
        EXPECT_NEAR(SITETIME.JD, c.jd, 1e-9) << c.zone << " read back";
    }
    Outcome r = read_config((kSite + "Zone=Mars/Olympus\n").c_str());
    EXPECT_TRUE(has_line(r, msg("Invalid numeric \"Mars/Olympus\" on line   3--line ignored."))) << joined(r);
    EXPECT_TRUE(SETTINGS.ZoneName.blank());
}

// Without MapDate and MapTime the map starts at the computer's UTC instant read on the site's clock,
// whatever the computer's own zone: 2018-07-01 03:00:00 UT is 6/30 21:00 in Denver and 7/1 5:00 in
// Zurich, and on the UTC map clock 3:00.
TEST(GetConfig, NowIsTheUtcInstantOnTheSitesClock) {
    const double now = (JULIAN(2018, 7, 1) + 3.0 / 24 - 2440587.5) * 86400.0;
    platform::set_utc_clock_source([now] { return now; });
    struct Case {
        const char* zone;
        bool local;
        DateMDY date;
        TimeHMS time;
    } cases[] = {
        {"America/Denver", true, {6, 30, 2018}, {21, 0, 0}},
        {"Europe/Zurich", true, {7, 1, 2018}, {5, 0, 0}},
        {"-7", true, {6, 30, 2018}, {20, 0, 0}},
        {"America/Denver", false, {7, 1, 2018}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        read_config((kSite + "Zone=" + c.zone + "\nLocalStart=" + (c.local ? "On" : "Off") + "\n").c_str());
        const DateMDY& d = TRACKTIME.MapDate;
        const TimeHMS& t = TRACKTIME.MapTime;
        EXPECT_TRUE(d.Month == c.date.Month && d.Day == c.date.Day && d.Year == c.date.Year) << c.zone;
        EXPECT_TRUE(t.Hours == c.time.Hours && t.Minutes == c.time.Minutes && t.Seconds == c.time.Seconds)
            << c.zone << " " << t.Hours << ":" << t.Minutes;
        EXPECT_NEAR(SITETIME.JD, JULIAN(2018, 7, 1) + 3.0 / 24, 1e-9) << c.zone;
        EXPECT_TRUE(CLOCKDEFAULT.Date && CLOCKDEFAULT.Time);
    }
    platform::set_utc_clock_source(nullptr);
}

// Visible=On sets the switches of the preset over those of the file, with the site dark below
// Twilight; both keys are saved only when set.
TEST(GetConfig, VisiblePresetKey) {
    read_config((kSite + "SunAtSite=On\nMoonCode=On\nVisible=On\nTwilight=-12\n").c_str());
    const LightingRec& l = LIGHTING;
    EXPECT_TRUE(l.Visible);
    EXPECT_TRUE(l.SunCode && l.SunlitOK && !l.UmbraOK && l.SunAtSite && !l.DayOK && l.NightOK && !l.MoonCode);
    EXPECT_EQ(l.DarkSunAlt, -12.0);
    SETTINGS.CfgFile = "visible.cfg";
    ASSERT_TRUE(SAVECONFIG());
    std::string saved = file_text("visible.cfg");
    EXPECT_NE(saved.find("\nVisible=On\n"), std::string::npos);
    EXPECT_NE(saved.find("\nTwilight=-12.00\n"), std::string::npos);
    read_config(kSite.c_str());
    EXPECT_FALSE(LIGHTING.Visible);
    EXPECT_EQ(LIGHTING.DarkSunAlt, -0.25);
    SETTINGS.CfgFile = "visible.cfg";
    ASSERT_TRUE(SAVECONFIG());
    saved = file_text("visible.cfg");
    EXPECT_EQ(saved.find("Visible="), std::string::npos);
    EXPECT_EQ(saved.find("Twilight="), std::string::npos);
}

TEST(GetConfig, MapInstantFromTheConfiguredDateAndZone) {
    read_config((kSite + "MapDate=1/1/2000\nMapTime=12:00:00\nLocalStart=Off\nZone=-8\n").c_str());
    EXPECT_DOUBLE_EQ(SITETIME.JD, 2451545.0);
    read_config((kSite + "MapDate=1/1/2000\nMapTime=4:00:00\nLocalStart=On\nZone=-8\n").c_str());
    EXPECT_DOUBLE_EQ(SITETIME.JD, 2451545.0);
    EXPECT_GT(DELTAT.DeltaT, 60.0f);
    EXPECT_LT(DELTAT.DeltaT, 70.0f);
    EXPECT_EQ(SATTIMES.SatJD[0], SITETIME.JD);
}

TEST(GetConfig, BadInputNeverStopsTheReader) {
    // A binary file: every byte value, NULs and "=" signs included, and no line structure to speak of.
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    Outcome r;
    {
        std::string path = write_file("binary.cfg", binary);
        SETTINGS.CfgFile = path;
        platform::inject_key(13);
        Capture cap;
        GETCONFIG();
        drain_keys();
        EXPECT_FALSE(cap.lines().empty());
        EXPECT_EQ(SETTINGS.SiteName, "Default Site, XX");
    }

    // Control characters of the file reach the terminal only as "?".
    r = read_config((kSite + "Bo\x1b[2Jgus=1\nPlotMode=\x07x\n").c_str());
    EXPECT_TRUE(has_line(r, msg("Unrecognized parameter \"BO?[2JGUS\" on line   3--line ignored."))) << joined(r);
    EXPECT_TRUE(has_line(r, msg("Unrecognized plot mode \"?x\" on line   4."))) << joined(r);

    // Lines longer than 120 characters are cut: text values and an "=" beyond column 120.
    std::string long_title = "MapTitle=" + std::string(200, 'T');
    std::string late_equal = std::string(125, 'x') + "=1";
    std::string long_number = "Lat=" + std::string(116, ' ') + "33.5";  // the number starts after column 120
    r = read_config((kSite + long_title + "\n" + late_equal + "\n" + long_number + "\n").c_str());
    EXPECT_EQ(MAPATTRIB.MapTitle.view(), std::string(70, 'T'));
    EXPECT_TRUE(has_line(r, msg("Missing equal sign on line   4--line ignored."))) << joined(r);
    EXPECT_TRUE(has_line(r, msg("Invalid numeric \"\" on line   5--line ignored."))) << joined(r);
    EXPECT_EQ(SETTINGS.Lat, 40.0);

    // Line numbers past 999 widen their field.
    r = read_config((kSite + std::string(997, '\n') + "Bogus=1\n").c_str());
    EXPECT_TRUE(has_line(r, msg("Missing equal sign on line 999--line ignored."))) << r.lines.size();
    EXPECT_TRUE(has_line(r, msg("Unrecognized parameter \"BOGUS\" on line 1000--line ignored.")));

    // No final newline, and lines ended by CR LF.
    r = read_config("Lat=40\r\nLong=-105\r\nSiteName=Boulder\r\nZone=-7");
    EXPECT_TRUE(r.lines.empty()) << joined(r);
    EXPECT_EQ(SETTINGS.SiteName.view().substr(0, 8), "Boulder ");
    EXPECT_EQ(SETTINGS.Zone, -7);

    // A configuration name that is a directory cannot be read: a warning, then the defaults.
    std::filesystem::create_directories(scratch_dir() / "adir.cfg");
    SETTINGS.CfgFile = "adir.cfg";
    platform::inject_key(13);
    Capture cap;
    GETCONFIG();
    drain_keys();
    auto lines = cap.plain_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], msg("Warning: Configuration file \"" + SETTINGS.CfgFile.str() + "\" cannot be read."));
    EXPECT_EQ(SETTINGS.SiteName, "Default Site, XX");
}

TEST(GetConfig, OnYesTrue) {
    const std::pair<const char*, bool> cases[] = {
        {"ON", true},  {"YES", true}, {"TRUE", true}, {"NONE", true}, {"OFF", false},
        {"NO", false}, {"0", false},  {"on", false},  {"", false},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(ONYESTRUE(text), expected) << text;
}
