// Time of DRAWSKY into the framebuffer (no window, no PNG, no plot file):
//   1. a full-sky horizon map (zenith centre, 180 degrees) with the shipped catalogue, star names and
//      deep-sky objects; then the same map also drawn anti-aliased as a 1920 x 1080 window shows it;
//   2. a narrow Rectangular map (0.5 h) from a large catalogue of about 126,000 stars, built by
//        python3 tools/make_catalogue.py --large /tmp/HIPTYC.DAT
//      (the path may be given as the first argument; the case is skipped when the file is missing).
// Prints the fastest and the median of repeated runs; never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/getconfig.h"
#include "driver/geometry.h"
#include "graphics/display.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "sky/catalog.h"
#include "sky/stars.h"
#include "state/config.h"
#include "state/driver.h"
#include "state/graphics.h"
#include "state/sky.h"

namespace {

void configure(const std::string& text) {
    const std::string path = "/tmp/vsp_bench_sky.cfg";
    std::ofstream(path) << text;
    SETTINGS.CfgFile = path;
    GETCONFIG();
    PENSTATE.HPGL = false;
    MAPGEOMETRY();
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
    std::printf("%-56s %6d stars %6d lit pixels  best %6.2f ms  median %6.2f ms (%d runs)\n", what, STARCOUNT(),
                lit, ms.front(), ms[ms.size() / 2], runs);
}

const char* kSite =
    "SiteName=San Jose, CA\nLat=37.34\nLong=-121.89\nAlt=26\nZone=-8\nMapDate=12/21/1993\n"
    "MapTime=21:30:00\nLocalStart=On\nCatEpoch=J2000\nPlotMode=Star\nHPGL=Off\n";

}  // namespace

int main(int argc, char** argv) {
    platform::set_headless(true);
    set_console_sink([](std::string_view) {});
    const std::string shipped = std::string(VESPRA_DATA_DIR) + "/MAG6.DAT";
    const std::string large = argc > 1 ? argv[1] : "/tmp/HIPTYC.DAT";

    configure(std::string(kSite) + "StarFile=" + shipped + "\nProjection=Stereographic\nAzim=180\nElev=90\n"
              "SFOV=180\nMaxMag=6.5\nLabelStar=On\nGreek=On\nLabelMag=4\nDeepSky=On\nDeepMag=10\n"
              "LabelPlanet=On\nOccult=On\n");
    time_map("full-sky horizon map, shipped catalogue, names, deep sky", 50);
    time_map("the same, drawn at 1920 x 1080 as in the window", 50, 1920, 1080);

    configure(std::string(kSite) + "StarFile=" + shipped + "\nProjection=Rectangular\nRA=5.6\nDec=0\n"
              "RFOV=0.5\nMaxMag=6.5\nLabelStar=On\nGreek=Off\nDeepSky=On\n");
    time_map("narrow map (0.5 h), shipped catalogue, names, deep sky", 50);

    if (!std::filesystem::exists(large)) {
        std::printf("large catalogue %s not found: run tools/make_catalogue.py --large %s\n", large.c_str(),
                    large.c_str());
        return 0;
    }
    configure(std::string(kSite) + "StarFile=" + large + "\nProjection=Rectangular\nRA=5.6\nDec=0\n"
              "RFOV=0.5\nMaxMag=9.5\nLabelStar=On\nGreek=Off\nDeepSky=On\n");
    time_map("narrow map (0.5 h), large catalogue, names, deep sky", 50);

    configure(std::string(kSite) + "StarFile=" + large + "\nProjection=Rectangular\nRA=5.6\nDec=0\n"
              "RFOV=2.0\nMaxMag=9.5\nLabelStar=Off\nDeepSky=Off\n");
    time_map("2 h map, large catalogue, stars only", 20);
    return 0;
}
