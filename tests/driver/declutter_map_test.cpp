// The shipped busy maps drawn whole, with their plot files: with label placement on no two labels
// overlap on the screen or in the plot file and most of the design's labels are still drawn; off, the
// design's labels pile up as they always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../common/map_view.h"
#include "config/getconfig.h"
#include "driver/vespra.h"
#include "graphics/declutter.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/config.h"
#include "state/driver.h"
#include "state/graphics.h"

namespace {

struct Drawn {
    int labels = 0, pairs = 0;
};

Drawn draw(const std::string& cfg, bool declutter) {
    std::filesystem::current_path(VESPRA_SOURCE_DIR);
    platform::set_headless(true);
    vsptest::program_page_frame();
    SETTINGS.CfgFile = cfg;
    GETCONFIG();
    SGPINIT();
    MAPFLAGS.Declutter = declutter;
    PENSTATE.HPGL = true;
    const std::string plot = "/tmp/vdeclutter" + std::to_string(getpid()) + ".plt";
    PLOTFILE.HPGLFile = plot;
    DRAWMAP();
    std::filesystem::remove(plot);
    PENSTATE.HPGL = false;
    return {static_cast<int>(LABELBOXES().size()), OVERLAPPINGPAIRS(LABELBOXES())};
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
