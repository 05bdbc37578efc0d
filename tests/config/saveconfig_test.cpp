#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cfg_helpers.h"
#include "config/getconfig.h"
#include "config/saveconfig.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"

using namespace cfgtest;

namespace {

std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Every setting the file holds, copied out of the records.
struct Snapshot {
    SettingsRec settings;
    MapFlagsRec flags;
    TrackTimeRec tracktime;
    LightingRec lighting;
    LandOptsRec land;
    SatRangeRec range;
    std::string script, hpglfile, report, magfile, title;
    bool hpgl;
    MapAttribRec map;
    AltAzViewRec altaz;
    float minmag, maxmag, labelmag, deepmag;
    ReductionsRec red;
    std::array<FixedText<50>, 11> names;
    std::array<FixedText<9>, 11> norad;
    float maxalt, maxrange;
    bool allsats, reportBySat;
    bool tracktype;
    float searchdur;
    double minelev;
    double satjd[12], satdur[12];

    static Snapshot take() {
        Snapshot s;
        s.settings = SETTINGS;
        s.flags = MAPFLAGS;
        s.tracktime = TRACKTIME;
        s.lighting = LIGHTING;
        s.land = LANDOPTS;
        s.range = SATRANGE;
        s.script = KEYSCRIPT.Script.str();
        s.hpglfile = PLOTFILE.HPGLFile.str();
        s.report = SATLIST.Report.str();
        s.magfile = SATLIST.MagFile.str();
        s.title = MAPATTRIB.MapTitle.str();
        s.hpgl = PENSTATE.HPGL;
        s.map = MAPATTRIB;
        s.altaz = ALTAZVIEW;
        s.minmag = STARSTYLE.MinMag, s.maxmag = STARSTYLE.MaxMag;
        s.labelmag = LABELOPTS.LabelMag, s.deepmag = LABELOPTS.DeepMag;
        s.red = REDUCTIONS;
        s.names = SATLIST.SatName;
        s.norad = SATLIST.NORAD;
        s.maxalt = SATLIST.MaxAlt, s.maxrange = SATLIST.MaxRange, s.allsats = SATLIST.AllSats;
        s.reportBySat = SATLIST.ReportBySatellite;
        s.tracktype = SATTIMES.TrackType, s.searchdur = SATTIMES.SearchDur, s.minelev = SATTIMES.MinElev;
        for (int k = 0; k < 12; ++k) s.satjd[k] = SATTIMES.SatJD[k], s.satdur[k] = SATTIMES.SatDur[k];
        return s;
    }
};

// Half a unit of the last decimal of Fw.d, plus the rounding of a 32-bit value (at most 0.005 for the
// values of up to 99999 written here).
double tol(int d, bool single = false) { return 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + (single ? 5e-3 : 1e-9); }

void expect_same(const Snapshot& a, const Snapshot& b, int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.settings.StarFile, b.settings.StarFile);
    EXPECT_EQ(a.settings.CatEpoch, b.settings.CatEpoch);
    EXPECT_EQ(a.settings.EphemFile, b.settings.EphemFile);
    EXPECT_EQ(a.settings.CityFile, b.settings.CityFile);
    EXPECT_EQ(a.settings.SiteName, b.settings.SiteName);
    EXPECT_EQ(a.hpglfile, b.hpglfile);
    EXPECT_EQ(a.reportBySat, b.reportBySat);
    EXPECT_EQ(a.land.LandFiles, b.land.LandFiles);
    EXPECT_EQ(a.report, b.report);
    EXPECT_EQ(a.magfile, b.magfile);
    EXPECT_EQ(a.title, b.title);
    EXPECT_NEAR(a.settings.CatJD, b.settings.CatJD, tol(6));
    EXPECT_NEAR(a.settings.Lat, b.settings.Lat, tol(6));
    EXPECT_NEAR(a.settings.Long, b.settings.Long, tol(6));
    EXPECT_NEAR(a.settings.Alt, b.settings.Alt, tol(0, true));
    EXPECT_EQ(a.settings.Zone, b.settings.Zone);
    EXPECT_NEAR(a.map.DelRA, b.map.DelRA, tol(7));
    EXPECT_NEAR(a.map.DelDec, b.map.DelDec, tol(7));
    EXPECT_NEAR(a.minmag, b.minmag, tol(2, true));
    EXPECT_NEAR(a.maxmag, b.maxmag, tol(2, true));
    EXPECT_EQ(a.range.MinIdx, b.range.MinIdx);
    EXPECT_EQ(a.range.MaxIdx, b.range.MaxIdx);
    EXPECT_TRUE(a.tracktime.MapDate.Month == b.tracktime.MapDate.Month &&
                a.tracktime.MapDate.Day == b.tracktime.MapDate.Day &&
                a.tracktime.MapDate.Year == b.tracktime.MapDate.Year);
    EXPECT_TRUE(a.tracktime.MapTime.Hours == b.tracktime.MapTime.Hours &&
                a.tracktime.MapTime.Minutes == b.tracktime.MapTime.Minutes &&
                a.tracktime.MapTime.Seconds == b.tracktime.MapTime.Seconds);
    EXPECT_EQ(a.tracktime.TrackRes, b.tracktime.TrackRes);
    EXPECT_EQ(a.tracktime.TickRes, b.tracktime.TickRes);
    EXPECT_EQ(a.tracktime.TagRes, b.tracktime.TagRes);
    EXPECT_EQ(a.tracktime.Model.view(), b.tracktime.Model.view());
    EXPECT_NEAR(a.map.RA, b.map.RA, tol(7));
    EXPECT_NEAR(a.map.Dec, b.map.Dec, tol(7));
    EXPECT_NEAR(a.altaz.Azim, b.altaz.Azim, tol(7));
    EXPECT_NEAR(a.altaz.Elev, b.altaz.Elev, tol(7));
    EXPECT_NEAR(a.map.RFOV, b.map.RFOV, tol(7));
    EXPECT_NEAR(a.map.PFOV, b.map.PFOV, tol(7));
    EXPECT_NEAR(a.altaz.SFOV, b.altaz.SFOV, tol(7));
    EXPECT_NEAR(a.map.EpochJD, b.map.EpochJD, tol(6));
    EXPECT_NEAR(a.map.EquinoxJD, b.map.EquinoxJD, tol(6));
    EXPECT_NEAR(a.maxalt, b.maxalt, tol(1, true));
    EXPECT_NEAR(a.maxrange, b.maxrange, tol(1, true));
    EXPECT_NEAR(a.searchdur, b.searchdur, tol(3, true));
    EXPECT_NEAR(a.minelev, b.minelev, tol(2));
    EXPECT_NEAR(a.labelmag, b.labelmag, tol(2, true));
    EXPECT_NEAR(a.deepmag, b.deepmag, tol(2, true));
    EXPECT_EQ(a.settings.PlotMode, b.settings.PlotMode);
    EXPECT_EQ(a.map.Projection, b.map.Projection);
    EXPECT_EQ(a.tracktype, b.tracktype);
    const LightingRec &x = a.lighting, &y = b.lighting;
    EXPECT_TRUE(x.SunCode == y.SunCode && x.SunlitOK == y.SunlitOK && x.UmbraOK == y.UmbraOK &&
                x.SunAtSite == y.SunAtSite && x.DayOK == y.DayOK && x.NightOK == y.NightOK &&
                x.MoonCode == y.MoonCode && x.MoonlitOK == y.MoonlitOK && x.MoonEclipsedOK == y.MoonEclipsedOK &&
                x.PMOnly == y.PMOnly && x.AMOnly == y.AMOnly);
    EXPECT_TRUE(a.settings.LocalStart == b.settings.LocalStart && a.settings.LocalTag == b.settings.LocalTag);
    EXPECT_TRUE(a.flags.LabelStars == b.flags.LabelStars && a.flags.LabelPlanet == b.flags.LabelPlanet &&
                a.flags.TrueSize == b.flags.TrueSize && a.flags.HDMS == b.flags.HDMS &&
                a.flags.DeepSky == b.flags.DeepSky);
    EXPECT_TRUE(a.land.Occult == b.land.Occult && a.land.DrawLand == b.land.DrawLand);
    EXPECT_EQ(a.allsats, b.allsats);
    EXPECT_TRUE(a.red.ProperMotion == b.red.ProperMotion && a.red.Precess == b.red.Precess && a.red.Nut == b.red.Nut &&
                a.red.EqOfDate == b.red.EqOfDate && a.red.EpOfDate == b.red.EpOfDate);
    EXPECT_EQ(a.hpgl, b.hpgl);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(a.names[k], b.names[k]) << k;
        if (a.names[k].blank()) continue;
        EXPECT_EQ(a.norad[k].view(), b.norad[k].view()) << k;
        EXPECT_NEAR(a.satjd[k], b.satjd[k], tol(6)) << k;
        EXPECT_NEAR(a.satdur[k] * 60, b.satdur[k] * 60, tol(5)) << k;
    }
    for (int k : {0, 11}) {
        EXPECT_NEAR(a.satjd[k], b.satjd[k], tol(6)) << k;
        EXPECT_NEAR(a.satdur[k] * 60, b.satdur[k] * 60, tol(5)) << k;
    }
}

std::string random_text(std::mt19937& g, std::size_t max_len) {
    std::uniform_int_distribution<std::size_t> len(0, max_len);
    std::uniform_int_distribution<int> ch(32, 126);
    std::string s(len(g), ' ');
    for (char& c : s) c = static_cast<char>(ch(g));
    return s;
}

// Random settings, each inside the range the reader keeps and the digits its format writes.
void randomise(std::mt19937& g) {
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    auto flag = [&] { return whole(0, 1) == 1; };
    KEYSCRIPT.Script = random_text(g, 100);
    SETTINGS.StarFile = random_text(g, 40);
    SETTINGS.CatEpoch = random_text(g, 10);
    SETTINGS.EphemFile = random_text(g, 40);
    SETTINGS.CityFile = random_text(g, 40);
    SETTINGS.SiteName = random_text(g, 40);
    PLOTFILE.HPGLFile = random_text(g, 40);
    LANDOPTS.LandFiles = random_text(g, 70);
    SATLIST.Report = random_text(g, 30);
    SATLIST.MagFile = random_text(g, 40);  // blank now and then: then no line at all
    SATLIST.ReportBySatellite = flag();    // the default (by time) writes no line
    MAPATTRIB.MapTitle = random_text(g, 70);
    SETTINGS.CatJD = real(2400000, 2500000);
    SETTINGS.Lat = real(-90, 90);
    SETTINGS.Long = real(-180, 180);
    SETTINGS.Alt = static_cast<float>(real(-400, 9000));
    SETTINGS.Zone = static_cast<int16_t>(whole(-12, 12));
    MAPATTRIB.DelRA = real(0, 90);
    MAPATTRIB.DelDec = real(0, 90);
    STARSTYLE.MinMag = static_cast<float>(real(-2, 3));
    STARSTYLE.MaxMag = static_cast<float>(real(3.1, 9.9));
    SATRANGE.MinIdx = static_cast<int16_t>(whole(1, 10));
    SATRANGE.MaxIdx = static_cast<int16_t>(whole(1, 10));
    TRACKTIME.MapDate = {static_cast<int16_t>(whole(1, 12)), static_cast<int16_t>(whole(1, 28)),
                         static_cast<int16_t>(whole(1600, 2099))};
    TRACKTIME.MapTime = {static_cast<int16_t>(whole(0, 23)), static_cast<int16_t>(whole(0, 59)),
                         static_cast<int16_t>(whole(0, 59))};
    TRACKTIME.TrackRes = static_cast<int16_t>(whole(1, 9999));
    TRACKTIME.TickRes = static_cast<int16_t>(whole(0, 9999));
    TRACKTIME.TagRes = static_cast<int16_t>(whole(0, 9999));
    static const char* const models[] = {"SGP", "SGP4", "HANDE"};
    TRACKTIME.Model = models[whole(0, 2)];
    MAPATTRIB.RA = real(0, 23.9999999);
    MAPATTRIB.Dec = real(-90, 90);
    ALTAZVIEW.Azim = real(0, 359.9999999);
    ALTAZVIEW.Elev = real(-90, 90);
    MAPATTRIB.RFOV = real(0.001, 24);
    MAPATTRIB.PFOV = real(0.001, 180);
    ALTAZVIEW.SFOV = real(0.001, 180);
    MAPATTRIB.EpochJD = real(2400000, 2500000);
    MAPATTRIB.EquinoxJD = real(2400000, 2500000);
    SATLIST.MaxAlt = static_cast<float>(real(0, 99999));
    SATLIST.MaxRange = static_cast<float>(real(0, 99999));
    SATTIMES.SearchDur = static_cast<float>(real(0, 99));
    SATTIMES.MinElev = real(-10, 90);  // below -9.99 the value is wider than F5.2
    LABELOPTS.LabelMag = static_cast<float>(real(-2, 99));
    LABELOPTS.DeepMag = static_cast<float>(real(-2, 120));  // 100 and above do not fit F5.2
    SETTINGS.PlotMode = static_cast<PlotModeKind>(whole(0, 2));
    MAPATTRIB.Projection = static_cast<ProjectionKind>(whole(0, 2));
    SATTIMES.TrackType = flag();
    // The states a constraint can be in: not applying, or one of its values.
    LightingRec l;
    switch (whole(0, 4)) {
        case 1: l.SunAtSite = true, l.DayOK = true, l.NightOK = false; break;
        case 2: l.SunAtSite = true, l.DayOK = false, l.NightOK = true; break;
        case 3: l.SunAtSite = true, l.DayOK = false, l.NightOK = true, l.PMOnly = true; break;
        case 4: l.SunAtSite = true, l.DayOK = false, l.NightOK = true, l.AMOnly = true; break;
    }
    switch (whole(0, 2)) {
        case 1: l.SunCode = true, l.SunlitOK = true, l.UmbraOK = false; break;
        case 2: l.SunCode = true, l.SunlitOK = false, l.UmbraOK = true; break;
    }
    switch (whole(0, 2)) {
        case 1: l.MoonCode = true, l.MoonlitOK = true, l.MoonEclipsedOK = false; break;
        case 2: l.MoonCode = true, l.MoonlitOK = false, l.MoonEclipsedOK = true; break;
    }
    LIGHTING = l;
    SETTINGS.LocalStart = flag(), SETTINGS.LocalTag = flag();
    MAPFLAGS = {flag(), flag(), flag(), flag(), flag()};
    LANDOPTS.Occult = flag(), LANDOPTS.DrawLand = flag();
    SATLIST.AllSats = flag();
    REDUCTIONS = {flag(), flag(), flag(), flag(), flag()};
    PENSTATE.HPGL = flag();
    for (int k = 0; k <= 11; ++k) {
        SATTIMES.SatJD[k] = real(2400000, 2500000);
        SATTIMES.SatDur[k] = real(0, 99999) / 60.0;
    }
    for (int k = 1; k <= 10; ++k) {
        SATLIST.SatName[k] = flag() ? std::string() : "S" + random_text(g, 49);
        SATLIST.NORAD[k] = format_i(whole(1, 99999), 5);
    }
}

}  // namespace

TEST(SaveConfig, RandomSettingsReadBackToThePrecisionOfTheirFormats) {
    scratch_dir();
    std::mt19937 g(20240229);
    for (int round = 0; round < 60; ++round) {
        randomise(g);
        SETTINGS.CfgFile = "round.cfg";
        Snapshot before = Snapshot::take();
        ASSERT_TRUE(SAVECONFIG());
        Outcome r = read_config(file_text("round.cfg").c_str(), "round.cfg");
        EXPECT_TRUE(r.lines.empty() || r.lines[0].find("Star datafile") != std::string::npos)
            << (r.lines.empty() ? "" : r.lines[0]);
        expect_same(before, Snapshot::take(), round);
    }
}

TEST(SaveConfig, WritesTheDocumentedLines) {
    read_config("Lat=40\nLong=-105.25\n");
    SETTINGS.Alt = 186.0f;
    SETTINGS.Zone = -8;
    TRACKTIME.MapDate = {12, 25, 1995};
    TRACKTIME.MapTime = {9, 5, 0};
    SATTIMES.SatDur[0] = 0.5;
    SATTIMES.SatJD[0] = 2450000.25;
    LIGHTING.SunAtSite = true, LIGHTING.DayOK = false, LIGHTING.NightOK = true;
    LIGHTING.SunCode = true, LIGHTING.SunlitOK = true, LIGHTING.UmbraOK = false;
    SATTIMES.MinElev = -10.0;
    LABELOPTS.DeepMag = 100.0f;
    SATLIST.SatName[3] = "HST";
    SATLIST.NORAD[3] = "20580";
    SATLIST.SatName[4] = "ALPHA-5";
    SATLIST.NORAD[4] = "A0001";
    SATLIST.SatName[6] = "SMALL";
    SATLIST.NORAD[6] = "  123";
    SATTIMES.SatJD[3] = 2450001.5;
    SATTIMES.SatDur[3] = 1.5;
    SATTIMES.SatJD[5] = 2450002.5;  // a slot without a name writes nothing, whatever its times
    SETTINGS.CfgFile = "lines.cfg";
    ASSERT_TRUE(SAVECONFIG());
    auto lines = file_lines("lines.cfg");
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    for (const char* l :
         {"MapDate=12/25/ 1995",
          "MapTime= 9: 5: 0",
          "SatDur( 0)=   30.00000",
          "Alt=        186.",
          "Lat= 40.000000",
          "Long=-105.250000",
          "Zone= -8",
          "SunAtSite=Off",
          "SunCode=On",
          "SatJD( 0)=2450000.250000",
          "SatName( 3)=HST",
          "NORAD( 3)=20580",
          "NORAD( 4)=A0001",
          "NORAD( 6)=  123",
          "SatJD( 3)=2450001.500000",
          "SatDur( 3)=   90.00000",
          "Model=SGP4 ",
          "PlotMode=Star",
          "Projection=Stereographic",
          "TrackType=Equatorial",
          "MinElev=-10.00",
          "DeepMag=100.00",
          "LocalStart=On",
          "Nut=Off"})
        EXPECT_TRUE(has(l)) << l;
    EXPECT_FALSE(has("SatJD( 5)=2450002.500000"));
    // The order of the keys.
    std::string keys;
    for (const auto& l : lines) keys += l.substr(0, l.find('=')) + " ";
    EXPECT_EQ(
        keys,
        "Script StarFile CatEpoch EphemFile CityFile SiteName HPGLFile LandFiles Report MapTitle CatJD Lat "
        "Long Alt Zone DelRA DelDec MinMag MaxMag MinIdx MaxIdx MapDate MapTime TrackRes TickRes TagRes RA "
        "Dec Azim Elev RFOV PFOV SFOV EpochJD EquinoxJD MaxAlt MaxRange SearchDur MinElev LabelMag DeepMag "
        "PlotMode Model Projection SunAtSite TrackType SunCode LocalStart LocalTag LabelStar LabelPlanet "
        "Occult AllSats DrawLand ProperMotion Precess Nut NGC HPGL TrueSize Declutter HDMS DeepSky EqOfDate EpOfDate "
        "Greek SatJD( 0) SatDur( 0) SatName( 3) NORAD( 3) SatJD( 3) SatDur( 3) SatName( 4) NORAD( 4) SatJD( 4) "
        "SatDur( 4) SatName( 6) NORAD( 6) SatJD( 6) SatDur( 6) SatJD(11) SatDur(11) ");

    // Read back: the wide values and the site constraint.
    read_config(file_text("lines.cfg").c_str(), "lines.cfg");
    EXPECT_EQ(SATTIMES.MinElev, -10.0);
    EXPECT_EQ(LABELOPTS.DeepMag, 100.0f);
    EXPECT_TRUE(LIGHTING.SunAtSite && !LIGHTING.DayOK && LIGHTING.NightOK);
}

// The thread count is saved only when set, after MinElev, and reads back.
TEST(SaveConfig, ThreadsOnlyWhenSet) {
    read_config("Lat=40\nLong=-105.25\n");
    SETTINGS.CfgFile = "threads.cfg";
    ASSERT_TRUE(SAVECONFIG());
    const std::string plain = file_text("threads.cfg");
    EXPECT_EQ(plain.find("Threads"), std::string::npos);
    SATTIMES.Threads = 6;
    ASSERT_TRUE(SAVECONFIG());
    const std::string set = file_text("threads.cfg");
    EXPECT_NE(set.find("MinElev=10.00\nThreads=  6\n"), std::string::npos) << set;
    SATTIMES.Threads = 0;
    read_config(set.c_str(), "threads.cfg");
    EXPECT_EQ(SATTIMES.Threads, 6);
    SATTIMES.Threads = 0;
}

TEST(SaveConfig, ValuesFarOutsideTheirFieldsReadBack) {
    // Values no fixed field of a 120-character line could hold, and the widest single-precision ones.
    read_config("Lat=40\nLong=-105.25\n");
    MAPATTRIB.DelRA = 1e200;
    MAPATTRIB.DelDec = -123456789012345678901234567890.0;
    SATTIMES.SatJD[0] = 1.7976931348623157e308;
    SATTIMES.SatDur[11] = -2.5e250;
    SETTINGS.Alt = 3.4028234e38f;
    SATLIST.MaxRange = -3.4028234e38f;
    SETTINGS.CfgFile = "wide.cfg";
    ASSERT_TRUE(SAVECONFIG());
    for (const auto& l : file_lines("wide.cfg")) EXPECT_LE(l.size(), 120u) << l;
    Outcome r = read_config(file_text("wide.cfg").c_str(), "wide.cfg");
    EXPECT_TRUE(r.lines.empty() || r.lines[0].find("Star datafile") != std::string::npos) << r.lines[0];
    EXPECT_EQ(MAPATTRIB.DelRA, 1e200);
    EXPECT_NEAR(MAPATTRIB.DelDec, -123456789012345678901234567890.0, 1e14);
    EXPECT_EQ(SATTIMES.SatJD[0], 1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(SATTIMES.SatDur[11], -2.5e250);
    EXPECT_EQ(SETTINGS.Alt, 3.4028234e38f);
    EXPECT_EQ(SATLIST.MaxRange, -3.4028234e38f);
}

TEST(SaveConfig, LogicBinary) {
    std::ostringstream out;
    LOGICBINARY(out, "Greek", true);
    LOGICBINARY(out, "NGC", false);
    EXPECT_EQ(out.str(), "Greek=On\nNGC=Off\n");
}

TEST(SaveConfig, AFailedWriteKeepsTheOldFile) {
    scratch_dir();
    const std::string old_text = "Lat=1\nLong=2\n";
    write_file("keep.cfg", old_text);

    // A folder that does not exist.
    SETTINGS.CfgFile = "no/such/dir/x.cfg";
    EXPECT_FALSE(SAVECONFIG());

    // The new file replaces the old one only as a whole, and no temporary file stays behind.
    SETTINGS.CfgFile = "keep.cfg";
    EXPECT_TRUE(SAVECONFIG());
    EXPECT_NE(file_text("keep.cfg"), old_text);
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // The replaced file keeps its access rights, and a link to it stays a link to the new content.
    namespace fs = std::filesystem;
    fs::permissions("keep.cfg", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories("real");
    write_file("real/linked.cfg", old_text);
    fs::remove("link.cfg");
    fs::create_symlink("real/linked.cfg", "link.cfg");
    for (const char* name : {"keep.cfg", "link.cfg"}) {
        SETTINGS.CfgFile = name;
        EXPECT_TRUE(SAVECONFIG()) << name;
    }
    EXPECT_EQ(fs::status("keep.cfg").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink("link.cfg"));
    EXPECT_EQ(file_text("link.cfg"), file_text("keep.cfg"));
    for (const auto& e : fs::directory_iterator("real"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

namespace {

struct Node {
    dev_t rdev = 0;
    mode_t mode = 0;
    std::string text;
};

Node node_of(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    Node n{st.st_rdev, st.st_mode, {}};
    if (S_ISREG(st.st_mode)) n.text = file_text(path);
    return n;
}

}  // namespace

// What is not a regular file, and a file without write permission, is refused with its reason and
// left exactly as it was: a FIFO, a private copy of the null device, a link to that copy, a
// read-only file.
TEST(SaveConfig, RefusesWhatIsNotARegularWritableFile) {
    scratch_dir();
    namespace fs = std::filesystem;
    for (const char* n : {"fifo.cfg", "null.cfg", "tonull.cfg", "readonly.cfg"}) fs::remove(n);
    ASSERT_EQ(mkfifo("fifo.cfg", 0644), 0);
    const bool device = mknod("null.cfg", S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (device) fs::create_symlink("null.cfg", "tonull.cfg");
    write_file("readonly.cfg", "Lat=1\n");
    fs::permissions("readonly.cfg", fs::perms::owner_read | fs::perms::group_read);

    struct Case {
        const char* name;
        platform::SaveResult why;
    } cases[] = {
        {"fifo.cfg", platform::SaveResult::NotRegular},
        {"null.cfg", platform::SaveResult::NotRegular},
        {"tonull.cfg", platform::SaveResult::NotRegular},
        {"readonly.cfg", platform::SaveResult::ReadOnly},
    };
    for (const Case& c : cases) {
        if (!device && std::string(c.name).find("null") != std::string::npos) continue;
        const Node before = node_of(c.name);
        SETTINGS.CfgFile = c.name;
        platform::SaveResult why = platform::SaveResult::Saved;
        EXPECT_FALSE(SAVECONFIG(&why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        const Node after = node_of(c.name);
        EXPECT_EQ(after.mode, before.mode) << c.name;
        EXPECT_EQ(after.rdev, before.rdev) << c.name;
        EXPECT_EQ(after.text, before.text) << c.name;
    }
    if (device) {
        EXPECT_TRUE(fs::is_character_file("null.cfg"));
    }
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    if (!device) GTEST_SKIP() << "no device node could be made here; FIFO and read-only cases ran";
}

// A normal save through a symbolic link keeps the link, the file's mode and its owner and group.
TEST(SaveConfig, KeepsLinkModeAndOwner) {
    scratch_dir();
    namespace fs = std::filesystem;
    fs::remove_all("owned");
    fs::remove("owned.cfg");
    fs::create_directories("owned");
    write_file("owned/site.cfg", "Lat=1\n");
    fs::create_symlink("owned/site.cfg", "owned.cfg");
    chmod("owned/site.cfg", 0640);
    const bool chowned = chown("owned/site.cfg", 4321, 8765) == 0;
    struct stat before {};
    stat("owned/site.cfg", &before);

    SETTINGS.CfgFile = "owned.cfg";
    ASSERT_TRUE(SAVECONFIG());
    EXPECT_TRUE(fs::is_symlink("owned.cfg"));
    struct stat after {};
    stat("owned/site.cfg", &after);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(file_text("owned.cfg").find("\nLat="), std::string::npos);
    if (!chowned) GTEST_SKIP() << "the file could not be given to another owner here";
}

// Text settings are UTF-8 in the file and PC characters inside: a UTF-8 file reads, shows and saves
// as UTF-8; a file of PC bytes (written before UTF-8) still reads the same.
TEST(SaveConfig, TextIsUtf8InTheFile) {
    const std::string site = "Lat=47.37\nLong=8.54\n";
    for (const char* name : {"SiteName=Z\xC3\xBCrich, Stra\xC3\x9F"
                             "e\n",
                             "SiteName=Z\x81rich, Stra\xE1"
                             "e\n"}) {
        read_config((site + name).c_str());
        EXPECT_EQ(SETTINGS.SiteName, "Z\x81rich, Stra\xE1"
                                     "e")
            << name;
        SETTINGS.CfgFile = "utf8.cfg";
        ASSERT_TRUE(SAVECONFIG());
        EXPECT_NE(file_text("utf8.cfg")
                      .find("\nSiteName=Z\xC3\xBCrich, Stra\xC3\x9F"
                            "e\n"),
                  std::string::npos);
    }
    // A character the PC set lacks reads as "?".
    read_config((site + "SiteName=\xE2\x82\xACuro\n").c_str());
    EXPECT_EQ(SETTINGS.SiteName, "?uro");
}
