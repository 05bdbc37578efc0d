// Time of DRAWSKY into the framebuffer (no window, no PNG, no plot file):
//   1. a full-sky horizon map (zenith centre, 180 degrees) with the shipped catalogue, star names and
//      deep-sky objects; then the same map also drawn anti-aliased as a 1920 x 1080 window shows it;
//   2. a narrow Rectangular map (0.5 h) from a large catalogue of about 126,000 stars, built by
//        python3 tools/make_catalogue.py --large /tmp/HIPTYC.DAT
//      (the path may be given as the first argument; the case is skipped when the file is missing).
//   3. whole maps of the shipped examples (sky, grid, tracks and marks, no plot file) drawn again after
//      a time step of 1 min ("]") and after a wheel notch about the middle of the map, and live frames
//      (steps of 1 s) with 10 satellite tracks: the time from the key to the finished picture in the
//      640 x 480 framebuffer, and to that picture drawn at 1280 x 960 as the window draws it;
//   4. with a display (DISPLAY set, e.g. under Xvfb with a screen of at least 1280 x 1024), the same
//      redraws in the program's window at 1280 x 960: from the key until the new picture is presented,
//      the old one kept on the screen meanwhile.
// Prints the fastest and the median of repeated runs; never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "astro/deltat.h"
#include "config/getconfig.h"
#include "driver/geometry.h"
#include "driver/mapinstant.h"
#include "driver/mapmouse.h"
#include "driver/vespra.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "menu/ephem.h"
#include "platform/platform.h"
#include "sky/catalog.h"
#include "sky/stars.h"
#include "state/astro.h"
#include "state/settings.h"

namespace {

void configure(const std::string& text) {
    const std::string path = "/tmp/vsp_bench_sky.cfg";
    std::ofstream(path) << text;
    SETTINGS.CfgFile = path;
    GETCONFIG();
    PENSTATE.HPGL = false;
    map_geometry();
}

// With w and h, the map is also drawn as the window draws it at that size (the picture of a 4:3 page
// in a w x h window), and the time includes that.
void time_map(const char* what, int runs, int w = 0, int h = 0) {
    std::vector<double> ms;
    const int pw = std::min(w, h * 4 / 3), ph = std::min(h, w * 3 / 4);
    std::vector<uint32_t> picture(static_cast<size_t>(pw) * ph);
    for (int i = 0; i < runs; ++i) {
        GRAPHON();
        const auto t0 = std::chrono::steady_clock::now();
        DRAWSKY(false);
        if (w > 0) platform::render_page(pw, ph, picture.data());
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    int lit = 0;  // shows that the map was drawn
    for (int p = 0; p < platform::kWidth * platform::kHeight; ++p) lit += platform::pixels()[p] != 0;
    std::printf("%-56s %6d stars %6d lit pixels  best %6.2f ms  median %6.2f ms (%d runs)\n", what, star_count(), lit,
                ms.front(), ms[ms.size() / 2], runs);
}

double median_of(std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// A shipped example (path from the source folder, or the configuration text itself) loaded as the
// main menu's F10 leaves it, then drawn once.
void load_example(const std::string& path) {
    SETTINGS.CfgFile = path;
    GETCONFIG();
    PENSTATE.HPGL = false;
    if (SETTINGS.PlotMode == PlotModeKind::Satellites && !SATLIST.AllSats)
        for (int16_t k = 1; k <= 10; ++k)
            if (!SATLIST.SatName[k].blank() && SATLIST.SatStatus[k] == SlotStatus::Empty) {
                bool quit = false;
                EPHEM(1, k, quit);
            }
    JDTOTC(SITETIME.JD);
    draw_sky_map();
}

// Redraws after a time step and after a wheel notch (alternately in and out, so the map stays). Headless,
// each is timed into the framebuffer and then with its picture drawn at 1280 x 960; in the window,
// draw_map_again presents the picture itself.
void time_redraws(const std::string& what, const std::string& path, int runs, double step_seconds = 60) {
    load_example(path);
    const bool window = platform::window_is_open();
    constexpr int kW = 1280, kH = 960;
    std::vector<uint32_t> picture(static_cast<size_t>(kW) * kH);
    std::vector<double> step, wheel, step_shown, wheel_shown;
    auto timed = [&](auto change, std::vector<double>& drawn, std::vector<double>& shown) {
        const auto t0 = std::chrono::steady_clock::now();
        change();
        draw_map_again();
        const auto t1 = std::chrono::steady_clock::now();
        if (!window) platform::render_page(kW, kH, picture.data());
        const auto t2 = std::chrono::steady_clock::now();
        drawn.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        shown.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    };
    for (int i = 0; i < runs; ++i) {
        timed([&] { set_map_instant(SITETIME.JD + step_seconds / 86400.0); }, step, step_shown);
        timed([&] { map_zoom(platform::kWidth / 2 - 40, platform::kHeight / 2 + 20, i % 2 == 0); }, wheel, wheel_shown);
    }
    int tracks = 0, lit = 0;
    for (int16_t k = 1; k <= 10; ++k) tracks += has_elements(SATLIST.SatStatus[k]);
    for (int p = 0; p < platform::kWidth * platform::kHeight; ++p) lit += platform::pixels()[p] != 0;
    if (window)
        std::printf("%-40s %2d tracks %6d lit pixels  in the window: time step %6.2f ms  wheel notch %6.2f ms "
                    "(medians of %d)\n",
                    what.c_str(), tracks, lit, median_of(step), median_of(wheel), runs);
    else
        std::printf(
            "%-40s %2d tracks %6d lit pixels  time step %6.2f ms, at 1280 x 960 %6.2f ms  wheel notch %6.2f ms, "
            "at 1280 x 960 %6.2f ms (medians of %d)\n",
            what.c_str(), tracks, lit, median_of(step), median_of(step_shown), median_of(wheel), median_of(wheel_shown),
            runs);
}

// The examples' redraws (section 3, or 4 in the window).
void example_redraws() {
    for (const char* example : {"orion", "satellites", "gps", "polar", "rectangular", "stereographic", "land", "rocket",
                                "sky_moonrise", "sky_orion", "sky_polar"})
        time_redraws(std::string("examples/") + example + ".cfg", std::string("examples/") + example + ".cfg", 20);
    // Ten tracks of 16 minutes at 10 s, as in the satellites example; live frames step 1 s.
    std::ifstream in("examples/satellites.cfg");
    std::string text, line;
    while (std::getline(in, line))
        if (line.rfind("Sat", 0) != 0 && line.rfind("MaxIdx", 0) != 0 && line.rfind("Script", 0) != 0)
            text += line + "\n";
    text += "MaxIdx=10\n";
    for (int k = 1; k <= 10; ++k)
        text += "SatName(" + std::to_string(k) + ")=" + (k % 2 ? "IRIS" : "SL-8 R/B") + "\nSatJD(" + std::to_string(k) +
                ")=2458139.998611\nSatDur(" + std::to_string(k) + ")=16\n";
    const std::string path = "/tmp/vsp_bench_ten.cfg";
    std::ofstream(path) << text;
    time_redraws("ten tracks (satellites example), live 1 s", path, 20, 1);
}

const char* kSite = "SiteName=San Jose, CA\nLat=37.34\nLong=-121.89\nAlt=26\nZone=-8\nMapDate=12/21/1993\n"
                    "MapTime=21:30:00\nLocalStart=On\nCatEpoch=J2000\nPlotMode=Star\nHPGL=Off\n";

}  // namespace

int main(int argc, char** argv) {
    platform::set_headless(true);
    set_console_sink([](std::string_view) {});
    const std::string shipped = std::string(VESPRA_DATA_DIR) + "/MAG6.DAT";
    const std::string large = argc > 1 ? argv[1] : "/tmp/HIPTYC.DAT";

    configure(std::string(kSite) + "StarFile=" + shipped +
              "\nProjection=Stereographic\nAzim=180\nElev=90\n"
              "SFOV=180\nMaxMag=6.5\nLabelStar=On\nGreek=On\nLabelMag=4\nDeepSky=On\nDeepMag=10\n"
              "LabelPlanet=On\nOccult=On\n");
    time_map("full-sky horizon map, shipped catalogue, names, deep sky", 50);
    time_map("the same, drawn at 1920 x 1080 as in the window", 50, 1920, 1080);

    configure(std::string(kSite) + "StarFile=" + shipped +
              "\nProjection=Rectangular\nRA=5.6\nDec=0\n"
              "RFOV=0.5\nMaxMag=6.5\nLabelStar=On\nGreek=Off\nDeepSky=On\n");
    time_map("narrow map (0.5 h), shipped catalogue, names, deep sky", 50);

    // Whole maps of the shipped examples, read from the source folder as the README runs them.
    std::filesystem::current_path(VESPRA_SOURCE_DIR);
    example_redraws();
    // The same in the program's window, when a display answers.
    platform::set_headless(false);
    if (platform::display_available()) {
        platform::window_open();
        if (platform::window_is_open()) {
            platform::set_text_mode(false);
            example_redraws();
            platform::video_shutdown();
        }
    }
    platform::set_headless(true);

    if (!std::filesystem::exists(large)) {
        std::printf("large catalogue %s not found: run tools/make_catalogue.py --large %s\n", large.c_str(),
                    large.c_str());
        return 0;
    }
    configure(std::string(kSite) + "StarFile=" + large +
              "\nProjection=Rectangular\nRA=5.6\nDec=0\n"
              "RFOV=0.5\nMaxMag=9.5\nLabelStar=On\nGreek=Off\nDeepSky=On\n");
    time_map("narrow map (0.5 h), large catalogue, names, deep sky", 50);

    configure(std::string(kSite) + "StarFile=" + large +
              "\nProjection=Rectangular\nRA=5.6\nDec=0\n"
              "RFOV=2.0\nMaxMag=9.5\nLabelStar=Off\nDeepSky=Off\n");
    time_map("2 h map, large catalogue, stars only", 20);
    return 0;
}
