// The shipped busy maps drawn whole, with their plot files: with label placement on no two labels
// overlap on the screen or in the plot file and most of the design's labels are still drawn; off, the
// design's labels pile up as they always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../common/map_view.h"
#include "astro/deltat.h"
#include "config/getconfig.h"
#include "driver/vespra.h"
#include "graphics/declutter.h"
#include "menu/ephem.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/settings.h"

namespace {

struct Drawn {
    int labels = 0, pairs = 0, track = 0, plotTimes = 0;
};

Drawn draw(const std::string& cfg, bool declutter) {
    std::filesystem::current_path(VESPRA_SOURCE_DIR);
    platform::set_headless(true);
    vsptest::program_page_frame();
    SETTINGS.CfgFile = cfg;
    GETCONFIG();
    SGPINIT();
    MAPFLAGS.Declutter = declutter;
    // Satellite maps: the slots' element sets, as the main menu loads them before a map.
    for (int16_t k = 1; k <= 10 && SETTINGS.PlotMode == PlotModeKind::Satellites; ++k) {
        if (SATLIST.SatStatus[k] != SlotStatus::Empty || SATLIST.SatName[k].blank()) continue;
        bool quit = false;
        EPHEM(1, k, quit);
    }
    JDTOTC(SITETIME.JD);
    PENSTATE.HPGL = true;
    const std::string plot = "/tmp/vdeclutter" + std::to_string(getpid()) + ".plt";
    PLOTFILE.HPGLFile = plot;
    draw_sky_map();
    // The plot file's labels that carry a time ("LB5:54", "LB1/21 4:59").
    std::ifstream in(plot, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int times = 0;
    for (std::size_t at = file.find("LB"); at != std::string::npos; at = file.find("LB", at + 2)) {
        const std::size_t end = file.find('\x03', at);
        if (file.substr(at, end - at).find(':') != std::string::npos) ++times;
    }
    std::filesystem::remove(plot);
    PENSTATE.HPGL = false;
    int track = 0;
    for (const DrawnLabel& d : label_boxes()) track += d.cls == LabelClass::Track;
    return {static_cast<int>(label_boxes().size()), overlapping_pairs(label_boxes()), track, times};
}

}  // namespace

TEST(DeclutterMaps, BusyMapsReadClearly) {
    for (const char* cfg : {"examples/stereographic.cfg", "examples/orion.cfg"}) {
        const Drawn off = draw(cfg, false);
        const Drawn on = draw(cfg, true);
        EXPECT_GT(off.pairs, 50) << cfg;  // the fixture shows the fault
        EXPECT_EQ(on.pairs, 0) << cfg;
        EXPECT_GE(on.labels * 10, off.labels * 6) << cfg << ": " << on.labels << " of " << off.labels;
    }
    MAPFLAGS = MapFlagsRec{};
}

// The satellite passes keep every time tag and their start and end labels with placement on, on the
// screen and in the plot file, as many as the design draws with it off.
TEST(DeclutterMaps, TrackLabelsAreKept) {
    const Drawn off = draw("examples/satellites.cfg", false);
    const Drawn on = draw("examples/satellites.cfg", true);
    EXPECT_GE(off.track, 12);
    EXPECT_EQ(on.track, off.track);
    EXPECT_EQ(on.plotTimes, off.plotTimes);
    EXPECT_GE(off.plotTimes, 10);
    MAPFLAGS = MapFlagsRec{};
}

// Constellation figures, off by default: with them on, the plot file has their lines in the dim colour
// before (under) the first star and their names among the labels.
TEST(ConstellationMaps, LinesUnderTheStarsAndNames) {
    const std::string svg = "/tmp/vconst" + std::to_string(getpid()) + ".svg";
    for (bool on : {false, true}) {
        std::filesystem::current_path(VESPRA_SOURCE_DIR);
        platform::set_headless(true);
        SETTINGS.CfgFile = "examples/orion.cfg";
        GETCONFIG();
        EXPECT_FALSE(MAPFLAGS.Constellations);
        MAPFLAGS.Constellations = on;
        PENSTATE.HPGL = true;
        PLOTFILE.HPGLFile = svg;
        draw_sky_map();
        std::ifstream in(svg, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t line = file.find("stroke=\"#969696\""), star = file.find("<circle");
        ASSERT_NE(star, std::string::npos);
        if (on) {
            EXPECT_LT(line, star);
            EXPECT_NE(file.find(">ORION</text>"), std::string::npos);
        } else {
            EXPECT_EQ(line, std::string::npos);
        }
    }
    std::filesystem::remove(svg);
    PENSTATE.HPGL = false;
    MAPFLAGS = MapFlagsRec{};
}
