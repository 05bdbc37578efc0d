#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/pagecoords.h"
#include "sgp/propagate.h"
#include "sky/transform.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "track_fixture.h"
#include "tracks/tracks.h"

using namespace tracktest;

namespace {

// Labels that carry a time (the catalogue-number labels left out).
std::vector<std::string> time_labels(const std::string& plot) {
    std::vector<std::string> out;
    for (const std::string& l : labels(plot))
        if (l.find(':') != std::string::npos) out.push_back(l);
    return out;
}

struct Point {
    long x, y;
};

// Plot-file points matched by a pattern whose first two groups are a coordinate pair.
std::vector<Point> points(const std::string& plot, const std::string& pattern) {
    std::vector<Point> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back({std::stol((*it)[1]), std::stol((*it)[2])});
    return out;
}

// Ticks: a stroke out to a point and back with the pen up, "PAx3,y3PUPAx2,y2PD".
int ticks(const std::string& plot) {
    int n = 0;
    const std::regex re("PA(\\d+),(\\d+)PUPA(\\d+),(\\d+)PD");
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), re); it != std::sregex_iterator(); ++it) {
        const double len = std::hypot(std::stod((*it)[1]) - std::stod((*it)[3]),
                                      std::stod((*it)[2]) - std::stod((*it)[4]));
        EXPECT_NEAR(len, 40.0, 1.0);
        ++n;
    }
    // At right angles to the path from the point before (where that point precedes in the file).
    const std::regex withPath("PA(\\d+),(\\d+)(?:PD)?PA(\\d+),(\\d+)PA(\\d+),(\\d+)PUPA(\\d+),(\\d+)PD");
    int checked = 0;
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), withPath); it != std::sregex_iterator(); ++it) {
        ++checked;
        auto v = [&](int k) { return std::stod((*it)[k]); };
        const double px = v(3) - v(1), py = v(4) - v(2), tx = v(5) - v(3), ty = v(6) - v(4);
        EXPECT_NEAR((px * tx + py * ty) / std::hypot(px, py), 0.0, 1.0);
        EXPECT_LT(px * ty - py * tx, 0.0);  // on the same side of the path every time
    }
    EXPECT_EQ(checked > 0, n > 0);
    return n;
}

// Device pixel of horizon coordinates on the current map.
void pixel_of(double az, double el, int& col, int& row) {
    POINTBUF.PtLon[10] = az;
    POINTBUF.PtLat[10] = el;
    ATRANSFORM(10, 1);
    col = static_cast<int>(nint(XCRT(POINTBUF.PtX[10]) * 639 / 11.0));
    row = 479 - static_cast<int>(nint(YCRT(POINTBUF.PtY[10]) * 479 / 8.5));
}

bool colour_near(int col, int row, int colour) {
    for (int dc = -3; dc <= 3; ++dc)
        for (int dr = -3; dr <= 3; ++dr)
            if (PIXELGET(static_cast<int16_t>(col + dc), static_cast<int16_t>(row + dr)) == colour) return true;
    return false;
}

const double kIrisStart = kJan21 + (11 * 60 + 58) / 1440.0 + 7 / 86400.0;  // 11:58:07 UT

}  // namespace

// The IRIS pass of 2018-01-21 drawn where it is sunlit: the stretch opens at the first point above the
// horizon after the rise at 11:59:13 UT (4:59:13 zone time) and closes at the first point in the Earth's
// shadow after 12:06:38 (PyEphem, tools/track_reference.py). The start of 11:58:07 is taken down to
// 11:58:00, so tags every 120 s fall on even minutes and ticks on the half minutes between them.
TEST(Tracks, TagsTicksHorizonAndShadowOfAPass) {
    struct Case {
        int16_t tickRes, tagRes;
        bool occult;
        std::vector<std::string> tags;
        int ticks;
    } cases[] = {
        {30, 120, true, {"1/21 4:59:20", "5:00", "5:02", "5:04", "5:06", "5:06:40"}, 11},
        {0, 120, true, {"1/21 4:59:20", "5:00", "5:02", "5:04", "5:06", "5:06:40"}, 0},
        {10, 60, true, {"1/21 4:59:20", "5:00", "5:01", "5:02", "5:03", "5:04", "5:05", "5:06", "5:06:40"}, 36},
    };
    for (const Case& c : cases) {
        boulder();
        zenith_map();
        iris(kIrisStart, 16);
        LANDOPTS.Occult = c.occult;
        LIGHTING.SunCode = true;
        LIGHTING.UmbraOK = false;
        TRACKTIME.TickRes = c.tickRes;
        TRACKTIME.TagRes = c.tagRes;
        open_plot("pass");
        bool abort = true;
        TRACKS(1, abort);
        const std::string plot = close_plot();
        EXPECT_FALSE(abort);
        EXPECT_EQ(time_labels(plot), c.tags) << c.tickRes << " " << c.occult;
        EXPECT_EQ(ticks(plot), c.ticks) << c.tickRes << " " << c.occult;
        // The catalogue number goes with the full start label only.
        const auto all = labels(plot);
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const std::string& l) { return l.find("#39197") != std::string::npos; }),
                  1);
        // Start and end markers.
        EXPECT_EQ(points(plot, "PA(\\d+),(\\d+);CI0040;").size(), 2u);
    }
}

// Automatic tags: each one at least 2000 plot units from the one before, and no longer gaps than the
// path needs to reach that distance.
TEST(Tracks, AutomaticTagsKeepTheirDistance) {
    boulder();
    zenith_map();
    iris(kIrisStart, 16);
    TRACKTIME.TagRes = 0;
    TRACKTIME.TickRes = 0;
    open_plot("auto");
    bool abort = false;
    TRACKS(1, abort);
    const std::string plot = close_plot();
    const std::vector<Point> start = points(plot, "PA(\\d+),(\\d+);CI0040;");
    std::vector<Point> tags = points(plot, "PA(\\d+),(\\d+)CI20;");
    ASSERT_GE(tags.size(), 2u);
    tags.insert(tags.begin(), start.front());
    for (std::size_t k = 1; k < tags.size(); ++k) {
        const double d = std::hypot(tags[k].x - tags[k - 1].x, tags[k].y - tags[k - 1].y);
        EXPECT_GE(d, 2000.0) << k;
        EXPECT_LT(d, 2600.0) << k;  // steps of 10 s are well under 600 plot units here
    }
}

// With both states allowed, the pass is drawn through the shadow boundary: light red where PyEphem has it sunlit, light blue where it is eclipsed. With only sunlit
// points allowed, the stretch ends within a few seconds of PyEphem's shadow entry.
// The colours are the same with the constraint off: they come from the shadow test in every mode.
TEST(Tracks, ShadowColoursAndBoundary) {
    bool abort = false;
    for (bool constraint : {true, false}) {
        boulder();
        zenith_map();
        iris(kIrisStart, 16);
        LIGHTING.SunCode = constraint;
        TRACKTIME.TrackRes = 1;
        TRACKTIME.TickRes = 0;
        TRACKTIME.TagRes = 600;
        TRACKS(1, abort);
        struct Ref {
            double az, el;
            bool eclipsed;
        } refs[] = {{161.474, 21.911, false}, {350.470, 19.879, true}};  // 12:03:00 and 12:09:00 UT
        for (const Ref& r : refs) {
            int col, row;
            pixel_of(r.az, r.el, col, row);
            EXPECT_EQ(colour_near(col, row, r.eclipsed ? 9 : 12), true) << r.az << " " << constraint;
            EXPECT_EQ(colour_near(col, row, r.eclipsed ? 12 : 9), false) << r.az << " " << constraint;
        }
    }

    boulder();
    zenith_map();
    iris(kIrisStart, 16);
    LIGHTING.SunCode = true;
    LIGHTING.UmbraOK = false;
    TRACKTIME.TrackRes = 1;
    TRACKTIME.TickRes = 0;
    TRACKTIME.TagRes = 600;
    open_plot("boundary");
    TRACKS(1, abort);
    const auto tags = time_labels(close_plot());
    ASSERT_EQ(tags.size(), 2u);
    ASSERT_EQ(tags.back().substr(0, 5), "5:06:");
    EXPECT_NEAR(std::stoi(tags.back().substr(5)), 38, 3);
}

// ESC stops the track when the sample window next moves (after two minutes, the coarse step of this
// orbit): the start and the first tag are drawn, nothing after them, and there is no end marker.
TEST(Tracks, EscapeAbortsTheTrack) {
    boulder();
    zenith_map();
    iris(kIrisStart, 16);
    TRACKTIME.TagRes = 60;
    platform::inject_key(27);
    open_plot("esc");
    bool abort = false;
    TRACKS(1, abort);
    const std::string plot = close_plot();
    EXPECT_TRUE(abort);
    EXPECT_EQ(time_labels(plot), (std::vector<std::string>{"1/21 4:59:20", "5:00"}));
    EXPECT_EQ(points(plot, "PA(\\d+),(\\d+);CI0040;").size(), 1u);
    EXPECT_FALSE(platform::key_ready());
}

// The scratch file is gone after every way a track can end, and none is left under its name.
TEST(Tracks, ScratchFileRemovedOnEveryPath) {
    fast_clock();
    set_console_sink([](std::string_view) {});
    // A file of the user's under the scratch name is neither replaced nor removed.
    const std::string userText = "the user's own TRACK.SCR\n";
    std::ofstream("TRACK.SCR", std::ios::binary) << userText;
    const int before = open_files();
    for (int path = 0; path < 4; ++path) {
        boulder();
        zenith_map();
        iris(kIrisStart, 16);
        if (path == 1) platform::inject_key(27);
        if (path == 2) SATMODEL.Elems.Ecc = 1.5;  // refused by the model
        if (path == 3) {
            SETTINGS.PlotMode = PlotModeKind::Rocket;
            SETTINGS.EphemFile = "fixtures/rocket_reversed.txt";
        }
        bool abort = false;
        TRACKS(path == 3 ? -1 : 1, abort);
        EXPECT_EQ(open_files(), before) << path;
    }
    EXPECT_EQ(read_all("TRACK.SCR"), userText);
    std::filesystem::remove("TRACK.SCR");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "TRACK.SCR"));
    set_console_sink({});
    platform::set_clock_source({});
}

TEST(Tracks, ErrorMessages) {
    fast_clock();
    std::string console;
    set_console_sink([&](std::string_view s) { console += s; });
    SATLIST.NORAD[1] = "39197";
    SATLIST.NORAD[0] = " 1234";
    for (int16_t code : {1, 2, 3}) {
        console.clear();
        ERRORMSG(code, 1);
        EXPECT_NE(console.find(std::string(prop_err_text(code)) + " - Norad #39197"), std::string::npos) << console;
        EXPECT_NE(console.find(ANSICODES.Red.str()), std::string::npos);

        platform::clear(0);
        console.clear();
        ERRORMSG(code, 0);
        EXPECT_TRUE(console.empty());
        EXPECT_TRUE(row_shows(1, prop_err_column(code), 12, std::string(prop_err_text(code)) + " - Norad # 1234"));
    }

    // A set the model refuses: the message names the slot's satellite and nothing is drawn.
    boulder();
    zenith_map();
    iris(kIrisStart, 16);
    SATMODEL.Elems.Ecc = 1.5;
    console.clear();
    open_plot("refused");
    bool abort = false;
    TRACKS(1, abort);
    const std::string plot = close_plot();
    EXPECT_NE(console.find("error: "), std::string::npos);
    EXPECT_NE(console.find(" - Norad #39197"), std::string::npos);
    EXPECT_TRUE(labels(plot).empty());
    set_console_sink({});
    platform::set_clock_source({});
}

// A rocket climbing northwards over the site: records in blanks, commas or both, a blank line
// skipped; the track runs from the map instant to the last record.
TEST(Tracks, RocketTrajectory) {
    struct Case {
        bool pm, am;
        int16_t hours, minutes;
        std::vector<std::string> tags;
    } cases[] = {
        {false, false, 5, 30, {"1/21 5:30", "5:31", "5:32", "5:33", "5:34", "5:35"}},  // 5:35 closes it
        {true, false, 11, 58, {"1/21 12:00", "12:01", "12:02", "12:03"}},     // noon passes the afternoon filter
        {false, true, 11, 58, {"1/21 11:58", "11:59", "12:00", "12:00:10"}},  // and the morning one
    };
    for (const Case& c : cases) {
        boulder();
        zenith_map();
        SETTINGS.PlotMode = PlotModeKind::Rocket;
        SETTINGS.EphemFile = "fixtures/rocket_overhead.txt";
        TRACKTIME.MapDate = {1, 21, 2018};
        TRACKTIME.MapTime = {c.hours, c.minutes, 5};
        TRACKTIME.TagRes = 60;
        LIGHTING.PMOnly = c.pm;
        LIGHTING.AMOnly = c.am;
        open_plot("rocket");
        bool abort = false;
        TRACKS(-1, abort);
        const std::string plot = close_plot();
        EXPECT_EQ(time_labels(plot), c.tags) << c.hours << ":" << c.minutes;
        for (const std::string& l : labels(plot)) EXPECT_EQ(l.find('#'), std::string::npos);  // no number
    }
}

// Records that cannot make a trajectory stop the track before anything is drawn, with a message.
TEST(Tracks, RocketFileErrors) {
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"fixtures/rocket_repeated.txt", "Error in trajectory file: repeated time value."},
        {"fixtures/rocket_reversed.txt", "Error in trajectory file: reverse chronological time value."},
        {"fixtures/rocket_word.txt",
         "Error in trajectory file: line 3 is not a record of time, latitude, longitude and height."},
        {"fixtures/rocket_three.txt",
         "Error in trajectory file: line 2 is not a record of time, latitude, longitude and height."},
        {"fixtures/rocket_latitude.txt",
         "Error in trajectory file: line 2 is not a record of time, latitude, longitude and height."},
        {"fixtures/rocket_short.txt", "Error in trajectory file: fewer than four records."},
        {"fixtures/no_such_file.txt", "Trajectory file fixtures/no_such_file.txt not found."},
    };
    for (const Case& c : cases) {
        boulder();
        zenith_map();
        SETTINGS.PlotMode = PlotModeKind::Rocket;
        SETTINGS.EphemFile = c.file;
        TRACKTIME.MapDate = {1, 21, 2018};
        TRACKTIME.MapTime = {5, 30, 0};
        open_plot("badrocket");
        bool abort = true;
        TRACKS(-1, abort);
        const std::string plot = close_plot();
        EXPECT_FALSE(abort);
        EXPECT_TRUE(row_shows(1, 0, 12, c.message)) << c.file;
        EXPECT_EQ(plot.find("CI"), std::string::npos) << c.file;
        EXPECT_TRUE(labels(plot).empty()) << c.file;
    }
}

// A rocket track has at most the points of a 999-hour track, the longest the menus give a satellite:
// a trajectory that runs longer is cut there, with a message; one that ends sooner is drawn whole. The
// object hangs over one place, so the whole track is one visible stretch whose end label tells where
// it ended.
TEST(Tracks, RocketTrackEndsAt999Hours) {
    struct Case {
        double hours;  // time of the last record
        bool cut;
        const char* end;  // end label: 15:30 on 21 January plus 999 h is 6:30; plus 998 h, 5:30
    } cases[] = {{1111.0, true, "6:30"}, {998.0, false, "5:30"}};
    for (const Case& c : cases) {
        const std::string name = "rocket_long.txt";
        {
            std::ofstream f(name);
            for (int k = 0; k * 1800.0 < c.hours * 3600.0; ++k) f << k * 1800 << " 0 -105.27 35786\n";
            f << c.hours * 3600.0 << " 0 -105.27 35786\n";
        }
        boulder();
        zenith_map();
        SETTINGS.PlotMode = PlotModeKind::Rocket;
        SETTINGS.EphemFile = name;
        TRACKTIME.MapDate = {1, 21, 2018};
        TRACKTIME.MapTime = {15, 30, 0};
        TRACKTIME.TrackRes = 60;
        TRACKTIME.TagRes = 32400;  // every 9 hours
        TRACKTIME.TickRes = 0;
        open_plot("longrocket");
        bool abort = true;
        TRACKS(-1, abort);
        const std::string plot = close_plot();
        std::filesystem::remove(name);
        EXPECT_FALSE(abort);
        EXPECT_EQ(row_shows(1, 0, 14, "Trajectory longer than 999 hours: the track ends at 999 hours."), c.cut)
            << c.hours;
        const auto tags = time_labels(plot);
        ASSERT_GE(tags.size(), 2u) << c.hours;
        EXPECT_EQ(tags.front(), "1/21 15:30") << c.hours;
        EXPECT_EQ(tags.back(), c.end) << c.hours;
        EXPECT_EQ(points(plot, "PA(\\d+),(\\d+);CI0040;").size(), 2u) << c.hours;  // one stretch
    }
}

// A satellite track as long as a configuration may store (the durations read back as written) is drawn
// for 999 hours, exactly as a track of 999 hours, and then says so, naming the slot; one of 998 hours
// is drawn whole, and a negative one draws nothing.
TEST(Tracks, SatelliteTrackEndsAt999Hours) {
    struct Case {
        double hours;
        bool cut;
    } cases[] = {{999.0, false}, {1e10 / 60.0, true}, {1e308, true}, {998.0, false}, {-1e308, false}};
    std::string plot999;
    for (const Case& c : cases) {
        boulder();
        full_rectangular(12.0);  // the whole track is on the map
        iris(kIrisStart, 0);
        SATTIMES.SatDur[1] = c.hours;
        TRACKTIME.TrackRes = 60;
        TRACKTIME.TagRes = 0;
        TRACKTIME.TickRes = 0;
        open_plot("longsat");
        bool abort = true;
        TRACKS(1, abort);
        const std::string plot = close_plot();
        EXPECT_FALSE(abort) << c.hours;
        EXPECT_EQ(row_shows(1, 0, 14, "Satellite # 1: duration longer than 999 hours; the track ended at 999 hours."),
                  c.cut)
            << c.hours;
        EXPECT_EQ(SATTIMES.SatDur[1], c.hours) << "the stored duration stays";
        if (c.hours == 999.0) plot999 = plot;
        if (c.hours > 0) EXPECT_EQ(plot == plot999, c.hours >= 999.0) << c.hours;
        else EXPECT_TRUE(time_labels(plot).empty());
    }
}

// On a 24-hour Rectangular map a path over 0 h runs to one side edge at the mean height of the two
// points and on from the other edge.
TEST(Tracks, WrapAtZeroHours) {
    boulder();
    full_rectangular(12.0);
    SETTINGS.PlotMode = PlotModeKind::Rocket;
    SETTINGS.EphemFile = "fixtures/rocket_geostationary.txt";
    TRACKTIME.MapDate = {1, 21, 2018};
    TRACKTIME.MapTime = {15, 30, 0};  // the local sidereal time is near 23.5 h
    TRACKTIME.TagRes = 3600;
    TRACKTIME.TickRes = 0;
    open_plot("wrap");
    bool abort = false;
    TRACKS(-1, abort);
    const std::string plot = close_plot();
    const std::regex re("PA(\\d+),(\\d+)PA(\\d+),(\\d+)PUPA(\\d+),(\\d+)PDPA(\\d+),(\\d+)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(plot, m, re));
    const long x1 = std::stol(m[1]), y1 = std::stol(m[2]), ex = std::stol(m[3]), ey = std::stol(m[4]);
    const long fx = std::stol(m[5]), fy = std::stol(m[6]), y2 = std::stol(m[8]);
    // Increasing right ascension runs to the left (larger plot x): out at the left edge, back at the right.
    EXPECT_GT(x1, PAGEFRAME.CenterX);
    EXPECT_EQ(ex, PAGEFRAME.XMax);
    EXPECT_EQ(fx, PAGEFRAME.XMin);
    EXPECT_EQ(ey, (y1 + y2) / 2);
    EXPECT_EQ(fy, ey);
    EXPECT_EQ(std::regex_search(m.suffix().str(), re), false);  // once only
}

// A path that leaves the map and comes back is drawn to the border and resumes there; in the plot
// file the first tag after its return carries the date again.
TEST(Tracks, LeavingTheMapAndComingBack) {
    boulder();
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    MAPATTRIB.RA = 0.0;
    MAPATTRIB.Dec = -10.0;
    MAPATTRIB.RFOV = 6.0;
    map_geometry();
    SETTINGS.PlotMode = PlotModeKind::Rocket;
    SETTINGS.EphemFile = "fixtures/rocket_offmap.txt";
    TRACKTIME.MapDate = {1, 21, 2018};
    TRACKTIME.MapTime = {15, 30, 0};
    TRACKTIME.TagRes = 600;
    TRACKTIME.TickRes = 0;
    open_plot("offmap");
    bool abort = false;
    TRACKS(-1, abort);
    const std::string plot = close_plot();
    EXPECT_EQ(time_labels(plot), (std::vector<std::string>{"1/21 15:30", "15:40", "15:50", "1/21 16:50", "17:00",
                                                           "17:10", "17:20", "17:30"}));
    // Out through the top of the frame with the pen lifted there, back in with it lowered there.
    const std::string top = std::to_string(PAGEFRAME.YMin);
    EXPECT_EQ(points(plot, "PA(\\d+),(0*" + top + ")PU").size(), 1u);
    EXPECT_EQ(points(plot, "PA(\\d+),(0*" + top + ")PD").size(), 1u);
}
