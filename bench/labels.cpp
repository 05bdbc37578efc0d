// Label placement on the shipped busy maps: for each map, drawn with its plot file, the labels drawn and
// the pairs whose boxes overlap (on the screen or in the plot file), with Declutter on and off, and the
// share of the design's labels still drawn with it on; the labels drawn over a mark they are to leave
// free (a brighter star's, a deep-sky symbol, a body), and the track labels kept of the design's. Targets: no overlapping pair with it on, at least
// 60% of the labels kept. Run from anywhere; prints figures and never fails.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "astro/deltat.h"
#include "config/getconfig.h"
#include "driver/vespra.h"
#include "graphics/declutter.h"
#include "menu/ephem.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

struct Figures {
    int labels = 0, pairs = 0, covering = 0, track = 0;
    double ms = 0;
};

Figures draw(const std::string& cfg, bool declutter) {
    SETTINGS.CfgFile = cfg;
    GETCONFIG();
    SGPINIT();
    MAPFLAGS.Declutter = declutter;
    // Satellite maps: load the slots' element sets as the main menu does before a map.
    for (int16_t k = 1; k <= 10 && SETTINGS.PlotMode == PlotModeKind::Satellites; ++k) {
        if (SATLIST.SatStatus[k] != SlotStatus::Empty || SATLIST.SatName[k].blank()) continue;
        bool quit = false;
        EPHEM(1, k, quit);
    }
    JDTOTC(SITETIME.JD);
    PENSTATE.HPGL = true;
    PLOTFILE.HPGLFile = "/tmp/vsp_bench_labels.plt";
    const auto t0 = std::chrono::steady_clock::now();
    draw_sky_map();
    const auto t1 = std::chrono::steady_clock::now();
    Figures f;
    f.labels = static_cast<int>(label_boxes().size());
    f.pairs = overlapping_pairs(label_boxes());
    for (const DrawnLabel& d : label_boxes()) {
        f.covering += d.covers;
        f.track += d.cls == LabelClass::Track;
    }
    f.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    return f;
}

}  // namespace

int main() {
    std::filesystem::current_path(VESPRA_SOURCE_DIR);
    platform::set_headless(true);
    // The page as the program's start-up sets it.
    PAGEFRAME.Height = 7125.0;
    PAGEFRAME.Width = 9120.0;
    PAGEFRAME.XMin = 450;
    PAGEFRAME.XMax = 450 + 9120;
    PAGEFRAME.CenterX = 9120 / 2 + 450;
    std::printf("%-28s %8s %6s %6s %8s %6s %6s %6s %11s %7s\n", "map", "off:lab", "pairs", "cover", "on:lab", "pairs",
                "cover", "kept", "track kept", "on ms");
    for (const char* name : {"examples/stereographic.cfg", "examples/orion.cfg", "examples/sky_orion.cfg",
                             "examples/sky_polar.cfg", "examples/sky_moonrise.cfg", "examples/land.cfg",
                             "examples/rectangular.cfg", "examples/polar.cfg", "examples/satellites.cfg"}) {
        const Figures off = draw(name, false);
        const Figures on = draw(name, true);
        std::printf("%-28s %8d %6d %6d %8d %6d %6d %5.0f%% %5d of %-3d %7.1f\n", name, off.labels, off.pairs,
                    off.covering, on.labels, on.pairs, on.covering, off.labels ? 100.0 * on.labels / off.labels : 100.0,
                    on.track, off.track, on.ms);
    }
    std::filesystem::remove("/tmp/vsp_bench_labels.plt");
    return 0;
}
