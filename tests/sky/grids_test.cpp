#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "astro/altaz.h"
#include "graphics/display.h"
#include "graphics/pen.h"
#include "map_setup.h"
#include "platform/platform.h"
#include "sky/altazrange.h"
#include "sky/grids.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

using Labels = std::vector<std::string>;

// Draws a grid into a plot file and returns the labels written.
template <class F>
Labels grid_labels(F draw) {
    PENSTATE.HPGL = true;
    PLOTFILE.HPGLFile = temp_plot("grid");
    INITIALIZELASER();
    draw();
    PENUP();
    CLOSELASER();
    PENSTATE.HPGL = false;
    return plot_labels(read_file(temp_plot("grid")));
}

}  // namespace

TEST(SkyRange, CrossingCodes) {
    PAGEFRAME = PageFrameRec{};
    const struct {
        int32_t x, y;
        char code;
    } cases[] = {{5000, 200, 'T'},  {9570, 200, 'T'}, {450, 7325, 'B'},
                 {9570, 3000, 'L'}, {450, 3000, 'R'}, {5000, 3000, ' '}};
    for (const auto& c : cases) EXPECT_EQ(FINDCROSSCODE(c.x, c.y), c.code) << c.x << "," << c.y;

    const double c[4] = {23.0, 22.5, 1.0, 1.5};
    const struct {
        const char* codes;
        double lo, hi;
    } decode[] = {
        {"TB", 22.5, 1.5},   {"BT", 1.0, 23.0}, {"TL", 23.0, 22.5},  {"LT", 1.0, 23.0},
        {"LR", 1.5, 23.0},   {"RL", 1.0, 22.5}, {"TLRB", 22.5, 1.5},  // four letters: the first and the fourth
        {"TLR", 23.0, 22.5}, {"T", 23.0, 1.0},  {"TT", 23.0, 1.0}};
    for (const auto& d : decode) {
        CROSSDECODE(d.codes, c);
        EXPECT_EQ(SKYRANGE.RAMin, d.lo) << d.codes;
        EXPECT_EQ(SKYRANGE.RAMax, d.hi) << d.codes;
    }
}

TEST(SkyRange, AzimuthBoxOfHorizonMaps) {
    set_site(40, 0);
    // Find the elevation at which the top-left corner of a 40-degree map about azimuth 10 has
    // azimuth 340; the box then runs from 340 to 2*10 - 340 + 720 = 400, widened by 2.5 % each side.
    double lo = 0, hi = 45;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        set_map(ProjectionKind::Stereographic, 10, mid, 40, 0, 0);
        double az = 0, el = 0;
        COORDSTOALTAZ(PAGEFRAME.XMax, PAGEFRAME.YMin, az, el);
        (az > 340 ? lo : hi) = mid;  // the corner moves away from the centre azimuth as the map rises
    }
    ASSERT_GT(lo, 1);
    ASSERT_LT(hi, 44);
    EXPECT_NEAR(ALTAZBOX.AzimMin, 338.5, 1e-6);
    EXPECT_NEAR(ALTAZBOX.AzimMax, 401.5, 1e-6);
    EXPECT_EQ(ALTAZBOX.PoleEdge, 0);

    const struct {
        double elev, sfov, azmin, azmax;
        int edge;
    } cases[] = {
        {80, 60, 0, 360, 0},        // zenith strictly inside
        {-80, 60, 0, 360, 0},       // nadir strictly inside
        {60.005, 60, -1, -1, 1},    // zenith exactly on the top edge
        {-59.995, 60, -1, -1, -1},  // nadir exactly on the bottom edge
    };
    for (const auto& c : cases) {
        set_map(ProjectionKind::Stereographic, 180, c.elev, c.sfov, 0, 0);
        EXPECT_EQ(ALTAZBOX.PoleEdge, c.edge) << c.elev;
        if (c.azmin >= 0) {
            EXPECT_EQ(ALTAZBOX.AzimMin, c.azmin) << c.elev;
            EXPECT_EQ(ALTAZBOX.AzimMax, c.azmax) << c.elev;
        } else {
            EXPECT_NEAR(ALTAZBOX.AzimMax - 180, 180 - ALTAZBOX.AzimMin, 1e-9) << c.elev;
        }
    }
}

TEST(SkyRange, RightAscensionRangeOfHorizonMaps) {
    // A celestial pole on the map: the whole sphere.
    set_site(0, 0);
    set_map(ProjectionKind::Stereographic, 0, 10, 60, 0, 0);
    EXPECT_EQ(SKYRANGE.RAMin, 0);
    EXPECT_EQ(SKYRANGE.RAMax, 24);
    EXPECT_EQ(SKYRANGE.DecMin, -90);
    EXPECT_EQ(SKYRANGE.DecMax, 90);
    EXPECT_FALSE(SKYRANGE.RAWraps);

    // The 0 h circle runs up the middle of a southern map at sidereal time 0: it enters at the bottom and
    // leaves at the top, so the range wraps from the western corners to the eastern ones. With a narrow
    // field it passes between two of the ten-degree samples and is found by the finer ones.
    for (double sfov : {60.0, 4.0}) {
        set_map(ProjectionKind::Stereographic, 180, 45, sfov, 0, 0);
        double c[4], d;
        double az1, el1, az2, el2;
        COORDSTOALTAZ(PAGEFRAME.XMax, PAGEFRAME.YMin, az1, el1);
        COORDSTOALTAZ(PAGEFRAME.XMax, PAGEFRAME.YMax, az2, el2);
        AATORD(az1, el1, c[0], d);
        AATORD(az2, el2, c[1], d);
        AATORD(360 - az1, el1, c[2], d);
        AATORD(360 - az2, el2, c[3], d);
        EXPECT_TRUE(SKYRANGE.RAWraps) << sfov;
        EXPECT_NEAR(SKYRANGE.RAMin, std::min(c[2], c[3]), 1e-9) << sfov;  // "BT"
        EXPECT_NEAR(SKYRANGE.RAMax, std::max(c[0], c[1]), 1e-9) << sfov;
        EXPECT_GT(SKYRANGE.RAMin, 12) << sfov;
        EXPECT_LT(SKYRANGE.RAMax, 12) << sfov;
    }

    // A small eastern map: the corners span under 8 h and are used as they are; the declination
    // limits come in from the poles, which lie far off the page, with a margin of at least a degree.
    set_site(45, 90);
    set_map(ProjectionKind::Stereographic, 90, 30, 30, 0, 0);
    EXPECT_FALSE(SKYRANGE.RAWraps);
    EXPECT_LT(SKYRANGE.RAMax - SKYRANGE.RAMin, 8);
    double ra = 0, dec = 0;
    AATORD(90, 30, ra, dec);
    EXPECT_GT(ra, SKYRANGE.RAMin);
    EXPECT_LT(ra, SKYRANGE.RAMax);
    for (int32_t x : {450, 5010, 9570})
        for (int32_t y : {200, 3762, 7325}) {
            double az, el;
            COORDSTOALTAZ(static_cast<int16_t>(x), static_cast<int16_t>(y), az, el);
            AATORD(az, el, ra, dec);
            EXPECT_GT(dec, SKYRANGE.DecMin + 0.99) << x << "," << y;
            EXPECT_LT(dec, SKYRANGE.DecMax - 0.99) << x << "," << y;
        }
    EXPECT_GT(SKYRANGE.DecMin, -90);
    EXPECT_LT(SKYRANGE.DecMax, 90);
}

TEST(Grids, ElevationCirclesStartAboveTheBox) {
    set_site(40, 0);
    const struct { double top, del, start; } cases[] = {{40, 10, 50}, {-45, 10, -40}, {50, 10, 60}, {95, 10, 90}};
    for (const auto& c : cases) {
        set_map(ProjectionKind::Stereographic, 180, 20, 60, 0, 0);
        ALTAZBOX.ElevMax = c.top;
        AGRID(0, c.del);
        EXPECT_EQ(ALTAZBOX.ElevMax, c.start) << c.top;
    }
}

TEST(Grids, HorizonGridNumbers) {
    set_site(40, 0);
    HORIZON.HorizonElev = 0;
    // The frame spans elevation -10 .. 50 along its centre line; the 50 circle lies just above the top.
    const struct {
        bool occult;
        Labels labels;
    } cases[] = {
        {false, {"40", "30", "20", "10", "0", "-10"}},
        {true, {"40", "30", "20", "10", "0"}},
    };
    for (const auto& c : cases) {
        LANDOPTS.Occult = c.occult;
        set_map(ProjectionKind::Stereographic, 180, 20, 60, 0, 10);
        Labels got = grid_labels([] { AGRID(0, 10); });
        got.erase(std::remove(got.begin(), got.end(), "o"), got.end());
        EXPECT_EQ(got, c.labels) << c.occult;
    }
    // Azimuth lines are numbered where they leave the frame, wrapped into 0..360.
    LANDOPTS.Occult = true;
    set_map(ProjectionKind::Stereographic, 0, 20, 60, 30, 0);
    Labels got = grid_labels([] { AGRID(30, 0); });
    got.erase(std::remove(got.begin(), got.end(), "o"), got.end());
    EXPECT_EQ(got, (Labels{"330", "0", "30"}));
}

// A frame whose top edge is the zenith (elevation 30, 120 degrees high): the azimuth lines meet there and
// get no number, though rounding puts the zenith a unit outside the frame. The numbers left, where the
// lines leave through the sides and the bottom, are symmetric about the centre azimuth.
TEST(Grids, NoAzimuthNumberAtAZenithOnTheFrameEdge) {
    set_site(40, 0);
    HORIZON.HorizonElev = 0;
    LANDOPTS.Occult = true;
    for (int az : {0, 90, 180}) {
        set_map(ProjectionKind::Stereographic, az, 30, 120, 30, 0);
        Labels got = grid_labels([] { AGRID(30, 0); });
        got.erase(std::remove(got.begin(), got.end(), "o"), got.end());
        std::vector<int> numbers;
        for (const auto& l : got) numbers.push_back(std::stoi(l));
        ASSERT_FALSE(numbers.empty());
        for (int n : numbers) {
            const int mirror = ((2 * az - n) % 360 + 360) % 360;
            EXPECT_NE(std::find(numbers.begin(), numbers.end(), mirror), numbers.end()) << az << ": " << n;
        }
    }
}

TEST(Grids, HorizonLineWithoutGrid) {
    set_site(40, 0);
    HORIZON.HorizonElev = 0;
    LANDOPTS.Occult = true;
    set_map(ProjectionKind::Stereographic, 180, 20, 60, 0, 0);
    platform::clear(0);
    SCREENCOLOR(11);
    const Labels got = grid_labels([] { AGRID(0, 0); });
    EXPECT_TRUE(got.empty());
    int green = 0, other = 0;
    for (int col = 0; col < 640; ++col)
        for (int row = 0; row < 480; ++row) {
            const int p = PIXELGET(col, row);
            green += p == 2;
            other += p != 0 && p != 2;
        }
    EXPECT_GT(green, 400);  // across the whole frame
    EXPECT_EQ(other, 0);
    EXPECT_EQ(ALTAZBOX.ElevMin, 0);  // azimuth lines would now stop at the horizon
}

TEST(Grids, RectangularNumbers) {
    set_site(40, 0);
    // 4 h about 2 h: hour lines 0 h .. 4 h numbered below, declination lines -20 .. 20 at the left.
    set_map(ProjectionKind::Rectangular, 2, 0, 4, 15, 10);
    Labels got = grid_labels([] { RGRID(1, 10); });
    EXPECT_EQ(got, (Labels{"-20", "o", "-10", "o", "0", "o", "10", "o", "20", "o", "0h", "1h", "2h", "3h", "4h"}));
    // About 0 h the range wraps: 22 h, 23 h, then 0 h .. 2 h; the 0 h line is drawn and numbered once,
    // not again as 24 h; 3 h lies off the map.
    set_map(ProjectionKind::Rectangular, 0, 40, 4, 15, 0);
    got = grid_labels([] { RGRID(1, 0); });
    EXPECT_EQ(got, (Labels{"22h", "23h", "0h", "1h", "2h"}));
}

TEST(Grids, PolarMeridiansAroundAPoleOnTheMap) {
    set_site(40, 0);
    set_map(ProjectionKind::Polar, 0, 70, 60, 15, 10);
    ASSERT_EQ(DECARC.RATo - DECARC.RAFrom, 24);
    Labels got = grid_labels([] { PGRID(1, 10); });
    got.erase(std::remove(got.begin(), got.end(), "o"), got.end());
    Labels hours, decs;
    for (const auto& s : got) (s.back() == 'h' ? hours : decs).push_back(s);
    Labels want;
    for (int h = 0; h < 24; ++h) want.push_back(std::to_string(h) + "h");
    std::sort(hours.begin(), hours.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(hours, want);
    EXPECT_EQ(std::count(decs.begin(), decs.end(), "90"), 0);
    EXPECT_EQ(decs.front(), "40");
}
