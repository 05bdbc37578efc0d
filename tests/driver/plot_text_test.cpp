// Control characters in label text, from outside data (a star name) and from the configuration (the map
// title), never reach the HP-GL file as such: an ETX there would end the label early and have the rest
// read as plotter commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../common/map_view.h"
#include "../common/plot_pictures.h"
#include "../common/scratch.h"
#include "config/getconfig.h"
#include "driver/vespra.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(PlotText, ControlCharactersInLabelsAreWrittenVisibly) {
    const fs::path dir = vsptest::process_scratch_dir("vsp_plot_text_");
    fs::current_path(dir);
    {
        std::string names = text_of(fs::path(VESPRA_SOURCE_DIR) / "data/STARNAME.TXT");
        const std::size_t at = names.find("'alp Ori'");
        ASSERT_NE(at, std::string::npos);
        names.replace(at, 9, "'Bet\x03PG;'");  // names are labelled with their first eight characters
        std::ofstream("STARNAME.TXT", std::ios::binary) << names;
        std::ofstream("etx.cfg", std::ios::binary)
            << "StarFile=MAG6.DAT\nSiteName=Test\nLat=37.3\nLong=-121.9\nAlt=100\nZone=-8\n"
            << "MapDate=12/21/1993\nMapTime=21:30:00\nProjection=Rectangular\nRA=5.7\nDec=5\nRFOV=4.4\n"
            << "LabelStar=On\nHPGL=On\nHPGLFile=etx.plt\nMapTitle=Orion\x03IN;PG;\n";
    }
    platform::set_headless(true);
    vsptest::program_page_frame();
    SETTINGS.CfgFile = "etx.cfg";
    GETCONFIG();
    SGPINIT();
    draw_sky_map();
    const std::string plot = text_of("etx.plt");
    EXPECT_NE(plot.find("LBBet?PG;\x03"), std::string::npos);
    EXPECT_NE(plot.find("LBOrion?IN;PG;\x03"), std::string::npos);
    // Every ETX ends a label: as many as there are labels.
    std::size_t labels = 0, etx = 0;
    for (std::size_t p = 0; (p = plot.find("LB", p)) != std::string::npos; p += 2) ++labels;
    for (char c : plot) etx += c == '\x03';
    EXPECT_EQ(etx, labels);
    ASSERT_TRUE(vsptest::read_cleanly_by_hp2xx("etx.plt", "etx.pbm", "etx.log")) << text_of("etx.log");
}

}  // namespace
