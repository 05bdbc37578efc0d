#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "plotfile_helpers.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

std::string without_breaks(std::string s) {
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.erase(p, 2);
    return s;
}

int rightmost_lit() {
    int hi = -1;
    for (int col = 0; col < 640; ++col)
        for (int row = 0; row < 480; ++row)
            if (PIXELGET(col, row) != 0) hi = col;
    return hi;
}

}  // namespace

// The name stands 45 degrees off the track segment in the plot file, turned so that it reads from
// left to right in the plotter's picture; the catalogue number goes beside it, one line over.
TEST(TrackLabels, NameAndNumberInThePlotFile) {
    PAGEFRAME = PageFrameRec{};
    SATLIST.NORAD[1] = "25544";
    const struct {
        int32_t x2, y2;
        int16_t slot;
        bool fits;
        const char* records;
    } cases[] = {
        {5100, 3000, -1, true, "DR-0.70711,-0.70711;CP1,-.25;LBISS\x03PA5000,3000"},
        {4900, 3000, -1, true, "DR-0.70711,-0.70711;CP-4,-.25;LBISS\x03PA5000,3000"},  // turned: ends before the point
        {5100, 3000, 1, true,
         "DR-0.70711,-0.70711;CP1,-.25;LBISS\x03PA4929,3071DR-0.70711,-0.70711;CP1,-.25;LB#25544\x03PA5000,3000"},
        {5000, 3000, -1, true, "DR-1.00000, 0.00000;CP1,-.25;LBISS\x03PA5000,3000"},  // one point: direction pi
    };
    PENSTATE.HPGL = true;
    for (const auto& c : cases) {
        PLOTFILE.HPGLFile = plot_path("track");
        INITIALIZELASER();
        MOVEPEN(5000, 3000);
        bool fits = !c.fits;
        LABELTRACK(5000, 3000, c.x2, c.y2, 1, "ISS  ", c.slot, fits);
        CLOSELASER();
        const std::string body =
            without_breaks(read_all(plot_path("track"))).substr(kInitRecord.size() + std::string("PA5000,3000").size());
        EXPECT_EQ(body, std::string(c.records) + "PUPA0,0;SP;") << c.x2 << " slot " << c.slot;
        EXPECT_EQ(fits, c.fits) << c.x2;
    }
    // A long name moves the number field to the right, but not so far that the number is cut.
    const struct {
        const char* name;
        const char* field;
    } long_names[] = {{"COSMOS 2251 DEB", "    #25544"},
                      {"ATLAS CENTAUR 2 R/B", "    #25544"},
                      {"123456789012345678901234", "    #25544"},
                      {"SL-16 R/B", " #25544"}};
    for (const auto& c : long_names) {
        PLOTFILE.HPGLFile = plot_path("tracklong");
        INITIALIZELASER();
        MOVEPEN(5000, 3000);
        bool room = false;
        LABELTRACK(5000, 3000, 5100, 3000, 1, c.name, 1, room);
        CLOSELASER();
        EXPECT_NE(read_all(plot_path("tracklong")).find(std::string("LB") + c.field + "\x03"), std::string::npos)
            << c.name;
    }
    // Near the frame's right edge the label has no room.
    PLOTFILE.HPGLFile = plot_path("track");
    INITIALIZELASER();
    bool fits = true;
    LABELTRACK(600, 3000, 700, 3000, 1, "ISS", -1, fits);
    CLOSELASER();
    EXPECT_FALSE(fits);
    PENSTATE.HPGL = false;
}

TEST(TrackLabels, LongNameIsCutOnTheScreenOnly) {
    PAGEFRAME = PageFrameRec{};
    const std::string name = "A VERY LONG NAME";
    // Anchor at page x 9.9: room for int((10.95 - 9.9) * 10) = 10 characters on the screen. Without the
    // plot file the whole name must fit there; with it, the tilted plot-file label decides (it runs
    // away from the edge, so it fits).
    for (bool hpgl : {false, true}) {
        PENSTATE.HPGL = hpgl;
        PLOTFILE.HPGLFile = plot_path("trackcut");
        if (hpgl) INITIALIZELASER();
        platform::clear(0);
        SCREENCOLOR(12);
        bool fits = true;
        LABELTRACK(600, 3000, 500, 3000, 1, name, -1, fits);
        if (hpgl) CLOSELASER();
        EXPECT_EQ(fits, hpgl);
        const int hi = rightmost_lit();
        EXPECT_GT(hi, 580) << hpgl;
        EXPECT_LE(hi, static_cast<int>(std::lround(10.95 * 639 / 11))) << hpgl;
        if (hpgl) {
            EXPECT_NE(read_all(plot_path("trackcut")).find("LB" + name + "\x03"), std::string::npos);
        }
    }
    // The catalogue number sits above the name from column max(1, n/2 - 2): column 1 for a short name.
    SATLIST.NORAD[2] = "  123";
    PENSTATE.HPGL = false;
    platform::clear(0);
    bool fits = false;
    LABELTRACK(5000, 3000, 5100, 3000, 2, "ABC", 2, fits);
    int top_row = 480;
    for (int row = 0; row < 480 && top_row == 480; ++row)
        for (int col = 0; col < 640; ++col)
            if (PIXELGET(col, row) != 0) {
                top_row = row;
                break;
            }
    EXPECT_LT(top_row, 479 - static_cast<int>(std::lround((7.9 - 3.0 + 0.2) * 479 / 8.5)) + 3);
    EXPECT_TRUE(fits);
}
