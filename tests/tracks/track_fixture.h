// Shared set-up of the track tests: Boulder as the site, a horizon or a 24-hour map, the IRIS element
// set of 2018-01-21 in slot 1, a plot file per test, the labels a plot file holds, and a comparison of
// a graphics text row with what OUTPUT1 writes for a given text.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../graphics/plotfile_helpers.h"
#include "config/setsite.h"
#include "driver/geometry.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "sgp/elements.h"
#include "sgp/selectelems.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/settings.h"

namespace tracktest {

inline const char* kIrisLine1 = "1 39197U 13033A   18020.68431051  .00000114  00000-0  22651-4 0  9994";
inline const char* kIrisLine2 = "2 39197  97.9303 203.9328 0027547 189.2474 170.8233 14.78490547246228";
constexpr double kJan21 = 2458139.5;  // 2018-01-21 0 h UT

// Boulder, zone -7, zone time for the start and the tags; no constraints; horizon at 0 degrees.
inline void boulder() {
    platform::set_headless(true);
    SGPINIT();
    platform::clear(0);
    SETTINGS = SettingsRec{};
    SETTINGS.Zone = -7;
    SETSITE(40.015, -105.27, 1655.0f);
    HORIZON.HorizonElev = 0.0;
    LIGHTING = LightingRec{};
    TRACKTIME = TrackTimeRec{};
    SATTIMES = SatTimesRec{};
    SATTIMES.TrackType = false;
    SATLIST.AllSats = false;
    LANDOPTS.Occult = true;
    REDUCTIONS.Precess = true;
    REDUCTIONS.EqOfDate = true;
    PENSTATE.HPGL = false;
}

// The whole sky about the zenith.
inline void zenith_map() {
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW.Azim = 180.0;
    ALTAZVIEW.Elev = 90.0;
    ALTAZVIEW.SFOV = 180.0;
    map_geometry();
}

// Rectangular map of 24 hours about ra (hours).
inline void full_rectangular(double ra) {
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    MAPATTRIB.RA = ra;
    MAPATTRIB.Dec = 0.0;
    MAPATTRIB.RFOV = 24.0;
    map_geometry();
}

// IRIS in slot 1, track from startJD (UT) for minutes.
inline void iris(double startJD, double minutes) {
    ElementFields f;
    ASSERT_TRUE(decode_line1(kIrisLine1, f));
    ASSERT_TRUE(decode_line2(kIrisLine2, f));
    select_set(SATMODEL, convert_elements(f));
    SATLIST.SatName[1] = "IRIS";
    SATLIST.NORAD[1] = "39197";
    SATTIMES.SatJD[1] = startJD;
    SATTIMES.SatDur[1] = minutes / 60.0;
    SETTINGS.PlotMode = PlotModeKind::Satellites;
}

inline void open_plot(const std::string& name) {
    PENSTATE.HPGL = true;
    PLOTFILE.HPGLFile = plot_path(name);
    INITIALIZELASER();
}

// Closes the plot file and returns its text without line breaks.
inline std::string close_plot() {
    CLOSELASER();
    PENSTATE.HPGL = false;
    std::string s = read_all(PLOTFILE.HPGLFile.str());
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.erase(p, 2);
    return s;
}

inline std::vector<std::string> labels(const std::string& plot) {
    std::vector<std::string> out;
    static const std::regex lb("LB([^\\x03]*)\\x03");
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), lb); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Pixels of graphics text row `row` (16 device rows each).
inline std::vector<int> row_pixels(int row) {
    std::vector<int> px;
    for (int r = row * 16; r < row * 16 + 16; ++r)
        for (int c = 0; c < 640; ++c) px.push_back(PIXELGET(static_cast<int16_t>(c), static_cast<int16_t>(r)));
    return px;
}

// True when text row `row` shows exactly what OUTPUT1 writes for text at column in colour.
inline bool row_shows(int row, int column, int colour, const std::string& text) {
    const std::vector<int> shown = row_pixels(row);
    SCREENCOLOR(static_cast<int16_t>(colour));
    OUTPUT1(static_cast<int16_t>(row), static_cast<int16_t>(column), text);
    return row_pixels(row) == shown;
}

// A clock that runs 1 s per reading, so that the pauses of the messages pass at once.
inline void fast_clock() {
    static int32_t now = 0;
    platform::set_clock_source([] { return now += 100; });
}

// Number of open file descriptors of this process.
inline int open_files() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

}  // namespace tracktest
