// The time keys on a drawn map: a keystroke script steps a satellite map through time in a headless
// run; every drawing is saved, and each marks the satellite where it is at that drawing's instant.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/png_pixels.h"
#include "../common/run_program.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/sidereal.h"
#include "astro/topocentric.h"
#include "config/cfgpath.h"
#include "config/getconfig.h"
#include "driver/geometry.h"
#include "driver/mapinstant.h"
#include "driver/mapkeys.h"
#include "graphics/console.h"
#include "menu/cursor.h"
#include "menu/timemenu.h"
#include "platform/platform.h"
#include "sgp/elements.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "sgp/sgpinit.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

const char* kIris1 = "1 39197U 13033A   18020.68431051  .00000114  00000-0  22651-4 0  9994";
const char* kIris2 = "2 39197  97.9303 203.9328 0027547 189.2474 170.8233 14.78490547246228";

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// True when the 3 x 3 pixels about (column, row) all show one colour of the satellite mark: a track
// line is one pixel wide, so only the mark's disc fills such a block.
bool mark_at(const std::vector<uint32_t>& picture, int column, int row) {
    const uint32_t lit = platform::palette_rgb(12), shadow = platform::palette_rgb(9);
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = column - 1; c <= column + 1; ++c) {
            const uint32_t p = picture[static_cast<size_t>(r) * platform::kWidth + c];
            if (p != lit && p != shadow) return false;
        }
    return true;
}

class TimeKeys : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vespra-timekeys-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// IRIS over Boulder on a whole-sky Rectangular map at 5:02 local time (12:02 UT), its track from
// 4 min before the map instant for 16 min; the script steps 1 min, 1 min, then 10 min.
TEST_F(TimeKeys, ScriptedStepsRedrawAndMarkTheSatelliteAtEachInstant) {
    std::ofstream(dir / "iris.txt") << "IRIS\n" << kIris1 << "\n" << kIris2 << "\n";
    const double start = JULIAN(2018, 1, 21) + (12 * 60 + 2) / 1440.0;
    {
        std::ofstream f(dir / "run.cfg");
        f << "Script=F10@]@]@}@]\nStarFile=MAG6.DAT\nEphemFile=" << (dir / "iris.txt").string() << "\n"
          << "SiteName=Boulder, CO\nLat=40.015\nLong=-105.27\nAlt=1655\nZone=-7\n"
          << "MapDate=1/21/2018\nMapTime=05:02:00\nLocalStart=On\nLocalTag=On\n"
          << "Projection=Rectangular\nRA=12\nDec=0\nRFOV=24\nMaxMag=3\nDeepSky=Off\n"
          << "PlotMode=Satellite\nModel=SGP4\nTrackType=Equatorial\nTrackRes=10\nTickRes=30\nTagRes=120\n"
          << "MinIdx=1\nMaxIdx=1\nSatName(1)=IRIS\nSatDur(1)=16\n"
          << "SatJD(1)=" << std::to_string(start - 4 / 1440.0) << "\n"
          << "HPGL=On\nHPGLFile=" << (dir / "iris.plt").string() << "\n";
    }
    const fs::path png = dir / "png";
    ASSERT_EQ(vsptest::run_program({program().string(), "--headless", "--png", png.string(),
                                    (dir / "run.cfg").string()},
                                   (dir / "log.txt").string()),
              0)
        << read_text(dir / "log.txt");
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(fs::exists(png / ("map-00" + std::to_string(k) + ".png"))) << k;
    EXPECT_FALSE(fs::exists(png / "map-005.png"));

    // The last plot file is the last drawing's: its title line holds 5:14, 12 min after the start.
    const std::string plot = read_text(dir / "iris.plt");
    EXPECT_NE(plot.find(" 1/21/2018  5:14:00 Lcl"), std::string::npos);
    EXPECT_NE(plot.find("LBIRIS"), std::string::npos);

    // The same settings in this process, and the satellite's places propagated afresh.
    set_console_sink([](std::string_view) {});
    platform::set_headless(true);
    SGPINIT();
    set_cfg_path((dir / "run.cfg").string());
    GETCONFIG();
    set_console_sink(nullptr);
    ElementFields f;
    ASSERT_TRUE(decode_line1(kIris1, f));
    ASSERT_TRUE(decode_line2(kIris2, f));
    select_set(SATMODEL, convert_elements(f));
    map_geometry();
    const double epoch = JULIAN(SATMODEL.State.EpochYear, 1, 0) + SATMODEL.State.EpochDay;
    struct Place {
        int column, row;
        int32_t ix, iy;
    };
    auto place_at = [&](double jd) {
        int16_t iflag = 1, ierr = 0;
        propagate(SATMODEL, iflag, (jd - epoch) * 1440.0, ierr);
        EXPECT_EQ(ierr, 0);
        const double u = std::fmod(jd - 0.5, 1.0) * 360.0;
        double ra = 0, dec = 0, range = 0;
        TOPOCENTRIC(SATMODEL.State.X, SATMODEL.State.Y, SATMODEL.State.Z, SITETIME.GeocLat,
                    local_sidereal(jd, u, SITETIME.SiteLong), SITETIME.SiteRadius, ra, dec, range);
        POINTBUF.PtLon[1] = ra * 180.0 / M_PI / 15.0;
        POINTBUF.PtLat[1] = dec * 180.0 / M_PI;
        RTRANSFORM(1, 1);
        return Place{pixel_column(POINTBUF.PtX[1]), pixel_row(POINTBUF.PtY[1]), POINTBUF.PtX[1], POINTBUF.PtY[1]};
    };

    const int minutes[] = {0, 1, 2, 12};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("drawing " + std::to_string(k + 1) + ", +" + std::to_string(minutes[k]) + " min");
        const std::vector<uint32_t> picture = vsptest::read_png_rgb(png / ("map-00" + std::to_string(k + 1) + ".png"));
        ASSERT_EQ(picture.size(), static_cast<size_t>(platform::kWidth * platform::kHeight));
        const Place here = place_at(start + minutes[k] / 1440.0);
        EXPECT_TRUE(mark_at(picture, here.column, here.row)) << here.column << ", " << here.row;
        // Not where it was or will be at the other drawings' instants.
        for (int other : minutes) {
            if (other == minutes[k]) continue;
            const Place there = place_at(start + other / 1440.0);
            EXPECT_FALSE(mark_at(picture, there.column, there.row)) << "also marked at +" << other << " min";
        }
        if (k == 3) {
            // The plot file's disc stands at the propagated place to the plot unit.
            const std::regex disc("PA(-?\\d+),(-?\\d+);CI0035;WG");
            std::smatch m;
            ASSERT_TRUE(std::regex_search(plot, m, disc));
            EXPECT_NEAR(std::stoi(m[1]), here.ix, 2);
            EXPECT_NEAR(std::stoi(m[2]), here.iy, 2);
        }
    }
}

// Setting the map instant: zone time to the second, the windows move along, back and forth.
TEST(MapInstant, FollowsTheJulianDateAndMovesTheTrackWindows) {
    SETTINGS.Zone = -7;
    SETTINGS.LocalStart = true;
    SATTIMES = SatTimesRec{};
    SATTIMES.SatJD[1] = 2458140.0;
    const double jd = JULIAN(2018, 1, 21) + 12.5 / 24.0;
    struct Case {
        double seconds;
        int16_t month, day, hours, minutes, secs;
    } cases[] = {
        {0, 1, 21, 5, 30, 0},
        {1, 1, 21, 5, 30, 1},
        {-600, 1, 21, 5, 20, 0},
        {7 * 86400.0, 1, 28, 5, 30, 0},
        {-6 * 3600.0, 1, 20, 23, 30, 0},  // back over midnight of the zone's day
    };
    set_map_instant(jd);
    for (const Case& c : cases) {
        const double before = SATTIMES.SatJD[1] - SITETIME.JD;
        set_map_instant(jd + c.seconds / 86400.0);
        EXPECT_EQ(TRACKTIME.MapDate.Month, c.month) << c.seconds;
        EXPECT_EQ(TRACKTIME.MapDate.Day, c.day) << c.seconds;
        EXPECT_EQ(TRACKTIME.MapTime.Hours, c.hours) << c.seconds;
        EXPECT_EQ(TRACKTIME.MapTime.Minutes, c.minutes) << c.seconds;
        EXPECT_EQ(TRACKTIME.MapTime.Seconds, c.secs) << c.seconds;
        EXPECT_NEAR((SITETIME.JD - jd) * 86400.0, c.seconds, 1e-3);
        EXPECT_NEAR((SATTIMES.SatJD[1] - SITETIME.JD - before) * 86400.0, 0.0, 1e-3) << "the window moves along";
        EXPECT_EQ(SATTIMES.SatJD[2], 0.0) << "a slot without a window of its own keeps none";
        // The Sun, Moon and planets are computed for the new instant.
        EXPECT_NEAR(DYNTIME.DynDays, SITETIME.JD - EPOCHS.J1900 + DELTAT.DeltaT / 86400.0, 1e-9) << c.seconds;
    }
}

// The time keys on a drawn map: steps of the chosen size, the step changed within its range, now
// from the clock, and no instant beyond those the menus can show.
TEST(MapInstant, TimeKeysMoveTheInstant) {
    platform::set_headless(true);
    reset_map_keys();
    SETTINGS.Zone = -7;
    SETTINGS.LocalStart = true;
    SATTIMES = SatTimesRec{};
    const double jd = JULIAN(2018, 1, 21) + 0.5;
    set_map_instant(jd);
    struct Case {
        int16_t key;
        MapAction action;
        double seconds;  // the map instant after the key, from jd
    } cases[] = {
        {']', MapAction::Redraw, 60},  {'[', MapAction::Redraw, 0},   {'}', MapAction::Prompt, 0},
        {']', MapAction::Redraw, 600}, {'{', MapAction::Prompt, 600}, {'{', MapAction::Prompt, 600},
        {'{', MapAction::Prompt, 600}, {'{', MapAction::Prompt, 600}, {'[', MapAction::Redraw, 599},
        {'x', MapAction::Other, 599},
    };
    for (const Case& c : cases) {
        int16_t key = c.key;
        EXPECT_EQ(map_key(key), c.action) << char(c.key);
        EXPECT_NEAR((SITETIME.JD - jd) * 86400.0, c.seconds, 1e-3) << char(c.key);
    }
    EXPECT_EQ(map_prompt().substr(0, 12), "Step 1 s    ") << "the step stops at 1 s";

    int16_t key = 'N';
    EXPECT_EQ(map_key(key), MapAction::Redraw);
    EXPECT_NEAR((SITETIME.JD - clock_now_jd()) * 86400.0, 0.0, 2.0);

    set_map_instant(kLastMapJD - 0.5);
    key = ']';
    for (int k = 0; k < 6; ++k) map_key(key = '}');  // 7 days
    const double last = SITETIME.JD;
    key = ']';
    EXPECT_EQ(map_key(key), MapAction::Keep) << "past the year 9999";
    EXPECT_EQ(SITETIME.JD, last);
    reset_map_keys();
}

TEST(MapInstant, StepsAndLiveRates) {
    const std::vector<std::string> steps = {"1 s", "10 s", "1 min", "10 min", "1 h", "1 day", "7 days"};
    for (int k = 0; k < kTimeSteps; ++k) EXPECT_EQ(time_step_name(k), steps[k]);
    EXPECT_EQ(time_step_seconds(kFirstTimeStep), 60.0);
    EXPECT_EQ(live_rate(kFirstLiveRate), 1);
    // At most 10 frames and at least 1 a second; at 1x one per second of map time.
    struct Case {
        int rate, ms;
    } cases[] = {{-600, 100}, {-1, 1000}, {1, 1000}, {10, 100}, {60, 100}, {600, 100}};
    for (int k = 0; k < kLiveRates; ++k)
        for (const Case& c : cases)
            if (live_rate(k) == c.rate) {
                EXPECT_EQ(live_frame_ms(k), c.ms) << c.rate;
            }
}

}  // namespace
