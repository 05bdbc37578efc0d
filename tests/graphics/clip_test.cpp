#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/clip.h"
#include "graphics/display.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "plotfile_helpers.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

std::string without_breaks(std::string s) {
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.erase(p, 2);
    return s;
}

void set_points(std::initializer_list<std::pair<int32_t, int32_t>> pts) {
    int k = 1;
    for (auto [x, y] : pts) {
        POINTBUF.PtX[k] = x;
        POINTBUF.PtY[k] = y;
        ++k;
    }
}

// Device column and row of a plot point, as the display maps page units.
int column_of(int32_t ix) { return static_cast<int>(std::lround((10.5 - ix / 1000.0) * 639 / 11)); }
int row_of(int32_t iy) { return 479 - static_cast<int>(std::lround((7.9 - iy / 1000.0) * 479 / 8.5)); }

}  // namespace

TEST(Clipping, FindBorder) {
    PAGEFRAME = PageFrameRec{};
    const struct {
        int32_t x1, y1, x2, y2, bx, by;
    } cases[] = {
        {5000, 3000, 12000, 3000, 9570, 3000},  // horizontal, out past the larger ix
        {5000, 3000, -100, 3000, 450, 3000},
        {5000, 3000, 5000, 8000, 5000, 7325},  // vertical
        {5000, 3000, 5000, 0, 5000, 200},
        {5000, 3000, 10000, 8000, 9325, 7325},  // the bottom edge is nearer
        {5000, 3000, 10000, 3500, 9570, 3457},  // the side is nearer
        {1000, 1000, 0, 0, 450, 450},           // past the corner region: the side is met first
        {5010, 3762, 4000, -2000, 4386, 200},
        // Nearly level, out to a point far off the page: the bottom or top line lies billions of
        // units away, the side is met.
        {2339, 5760, 64890310, 5732, 9570, 5760},
        {1146, 5737, 40570737, 5740, 9570, 5737},
    };
    for (const auto& c : cases) {
        int32_t bx = 0, by = 0;
        FINDBORDER(c.x1, c.y1, c.x2, c.y2, bx, by);
        EXPECT_EQ(bx, c.bx) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_EQ(by, c.by) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(Clipping, Intersect) {
    PAGEFRAME = PageFrameRec{};
    const struct {
        int32_t x1, y1, x2, y2;
        bool meets;
    } cases[] = {
        {5000, -900, 5000, -100, true},                                  // vertical: only its ix counts
        {100, 3000, 100, 4000, false},  {-900, 3000, -100, 3000, true},  // horizontal: only its iy counts
        {100, 100, 300, 9000, false},                                    // both beyond the same side
        {0, 0, 10000, 8000, true},                                       // across the whole frame
        {0, 7000, 1000, 8000, false},                                    // past the corner
        {9000, -500, 9900, 400, false},                                  // passes above the corner
        {9000, -300, 9900, 600, true},                                   // cuts the corner
    };
    for (const auto& c : cases) {
        set_points({{c.x1, c.y1}, {c.x2, c.y2}});
        bool meets = !c.meets;
        INTERSECT(meets, 1);
        EXPECT_EQ(meets, c.meets) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(Clipping, DrawSegmentsPiecesAndExitPoint) {
    PAGEFRAME = PageFrameRec{};
    PENSTATE.HPGL = true;
    const struct {
        const char* what;
        std::initializer_list<std::pair<int32_t, int32_t>> pts;
        bool drawn;
        int32_t ex, ey;
        const char* records;
    } cases[] = {
        {"wholly outside", {{100, 100}, {200, 100}, {300, 150}}, false, -1, -1, ""},
        {"passing through with both ends outside", {{100, 3000}, {12000, 3000}}, false, -1, -1, ""},
        {"enters and leaves",
         {{100, 3000}, {5000, 3000}, {12000, 3000}},
         true,
         9570,
         3000,
         "PA0450,3000PDPA5000,3000PA9570,3000"},
        {"starts inside and ends inside", {{5000, 3000}, {6000, 3100}}, true, 6000, 3100, "PA5000,3000PDPA6000,3100"},
        {"leaves and comes back",
         {{5000, 3000}, {12000, 3000}, {12000, 4000}, {5000, 4000}},
         true,
         5000,
         4000,
         "PA5000,3000PDPA9570,3000PUPA9570,4000PDPA5000,4000"},
    };
    for (const auto& c : cases) {
        set_points(c.pts);
        POLARSIDE.ExitX = POLARSIDE.ExitY = -1;
        PLOTFILE.HPGLFile = plot_path("clip");
        INITIALIZELASER();
        platform::clear(0);
        SCREENCOLOR(11);
        bool drawn = !c.drawn;
        DRAWSEGMENTS(static_cast<int16_t>(c.pts.size()), drawn);
        PENUP();
        CLOSELASER();
        std::string body = without_breaks(read_all(plot_path("clip"))).substr(kInitRecord.size());
        body = body.substr(0, body.rfind("PUPA0,0;SP;"));
        if (!body.empty() && body.size() >= 2 && body.substr(body.size() - 2) == "PU") body.resize(body.size() - 2);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        EXPECT_EQ(POLARSIDE.ExitX, c.ex) << c.what;
        EXPECT_EQ(POLARSIDE.ExitY, c.ey) << c.what;
        EXPECT_EQ(body, c.records) << c.what;
        // The screen shows the same pieces: nothing outside the frame, the inside points lit.
        int lit_outside = 0;
        for (int col = 0; col < 640; ++col)
            for (int row = 0; row < 480; ++row)
                if (PIXELGET(col, row) != 0 && (col < column_of(9570) || col > column_of(450))) ++lit_outside;
        EXPECT_EQ(lit_outside, 0) << c.what;
        for (auto [x, y] : c.pts) {
            if (ONGRAPH(x, y)) {
                EXPECT_EQ(PIXELGET(column_of(x), row_of(y)), 11) << c.what;
            }
        }
    }
    PENSTATE.HPGL = false;
}
