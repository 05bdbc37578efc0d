// The satellite marked at the map instant: where the track passes at that instant, and where the
// pass search puts the satellite at the height of its pass.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "graphics/console.h"
#include "state/script.h"
#include "track_fixture.h"
#include "tracks/findpass.h"
#include "tracks/passrecord.h"
#include "tracks/satnow.h"
#include "tracks/tracks.h"

using namespace tracktest;

namespace {

constexpr double kSec = 1.0 / 86400.0;
constexpr double kTrackStart = kJan21 + (11 * 60 + 58) / 1440.0;  // 11:58:00 UT, on the 10-s grid

struct Point {
    long x, y;
};

// The track point of each tick: the stroke out and back, "PAx3,y3PUPAx2,y2PD", ends on it.
std::vector<Point> tick_points(const std::string& plot) {
    std::vector<Point> out;
    const std::regex re("PA(\\d+),(\\d+)PUPA(\\d+),(\\d+)PD");
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back({std::stol((*it)[3]), std::stol((*it)[4])});
    return out;
}

// IRIS on the whole sky about the zenith, its track of 16 min from 11:58 UT with a tick every 30 s
// (tags every 120 s). Every tick is the mark's place at an instant on the 30-s grid, in order; the
// mark drawn at such an instant stands on that tick.
TEST(SatNow, TheMarkStandsOnTheTrackTickOfItsInstant) {
    boulder();
    zenith_map();
    iris(kTrackStart, 16);
    LANDOPTS.Occult = true;
    TRACKTIME.TickRes = 30;
    TRACKTIME.TagRes = 120;
    open_plot("ticks");
    bool abort = true;
    TRACKS(1, abort);
    const std::vector<Point> ticks = tick_points(close_plot());
    ASSERT_GE(ticks.size(), 8u);

    int last = -1;
    for (const Point& tick : ticks) {
        int found = -1;
        for (int k = 0; k <= 32 && found < 0; ++k) {
            SatNowPlace p;
            ASSERT_TRUE(sat_now_place(1, kTrackStart + 30 * k * kSec, p));
            if (std::hypot(p.ix - tick.x, p.iy - tick.y) <= 3.0) found = k;
        }
        ASSERT_GT(found, last) << "a tick at " << tick.x << ", " << tick.y << " with no instant of its own";
        last = found;

        SITETIME.JD = kTrackStart + 30 * found * kSec;
        open_plot("mark");
        SETSIZE(0.10f, 0.16f);
        sat_now(1);
        const std::string mark = close_plot();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(mark, m, std::regex("PA(\\d+),(\\d+);CI0035;WG"))) << mark;
        EXPECT_LE(std::hypot(std::stol(m[1]) - tick.x, std::stol(m[2]) - tick.y), 3.0);
        EXPECT_NE(mark.find("LBIRIS"), std::string::npos);
    }
}

// At the height of the pass the pass search finds, the mark's azimuth and elevation are the pass's.
TEST(SatNow, ThePassSearchAndTheMarkAgreeAtTheCulmination) {
    boulder();
    zenith_map();
    iris(kJan21 + 11.5 / 24.0, 0);
    // The search over the all-satellite slot hands back its pass whole.
    SATTIMES.SatJD[0] = kJan21 + 11.5 / 24.0;
    SATTIMES.SatDur[0] = 12.0;
    SATTIMES.MinElev = 10.0;
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
    SATTIMES.SearchDur = 1.0f;
    SATLIST.SatStatus[1] = SlotStatus::Loaded;
    KEYSCRIPT.ScriptLeft = "F10";  // a running script accepts the pass without asking
    set_console_sink([](std::string_view) {});
    fast_clock();
    PassRecord pass;
    bool found = false, abort = false;
    FINDPASS(0, found, abort, &pass);
    set_console_sink({});
    platform::set_clock_source({});
    KEYSCRIPT.ScriptLeft = "";
    ASSERT_TRUE(found);
    EXPECT_GT(pass.Peak.El, 10.0);
    // The slot's track window is the pass, as a pass search for the slot leaves it.
    SATTIMES.SatJD[1] = pass.Rise.JD;
    SATTIMES.SatDur[1] = (pass.End.JD - pass.Rise.JD) * 24.0;

    for (const PassPoint& at : {pass.Rise, pass.Peak, pass.End}) {
        SatNowPlace p;
        ASSERT_TRUE(sat_now_place(1, at.JD, p));
        EXPECT_TRUE(p.inWindow);
        EXPECT_NEAR(p.lat, at.El, 0.02) << at.JD;
        // Azimuth turns fast near the zenith: compare the directions on the sky.
        const double d2r = M_PI / 180.0;
        const double cosd = std::sin(p.lat * d2r) * std::sin(at.El * d2r) +
                            std::cos(p.lat * d2r) * std::cos(at.El * d2r) * std::cos((p.lon - at.Az) * d2r);
        EXPECT_LT(std::acos(std::min(1.0, cosd)) / d2r, 0.02) << at.JD;
        EXPECT_EQ(p.light == 2, at.Sunlit) << at.JD;
    }
}

}  // namespace
