// Re-centring tool: cross moves and their acceleration by the clock, the frame edges, the box sizes,
// the new centre on each projection (checked by projecting it forward again), ESC, and the picture
// left under the cross and box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../common/map_view.h"
#include "driver/geometry.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pagecoords.h"
#include "menu/cursor.h"
#include "menu/objectlookup.h"
#include "platform/platform.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/console.h"
#include "state/constants.h"
#include "state/menu.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

constexpr int kLeft = 1075, kRight = 1077, kUp = 1072, kDown = 1080;
constexpr int kHome = 1071, kEnd = 1079, kPgDn = 1081, kPad5 = 1076;
constexpr int kReturn = 13, kEsc = 27;

struct Key {
    int code;
    int32_t gap;       // hundredths of a second since the previous key
    int x = 0, y = 0;  // the pixel of a mouse key
};

// A slow key (long after the previous one) and a fast one (within the repeat gap).
Key slow(int code) { return {code, 100}; }
Key fast(int code) { return {code, 5}; }
Key click(int x, int y) { return {platform::kMouseLeft, 100, x, y}; }
Key right_click() { return {platform::kMouseRight, 100, 300, 300}; }
Key wheel(int code, int x, int y) { return {code, 100, x, y}; }
std::vector<Key> repeat(Key k, int n) { return std::vector<Key>(n, k); }
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Settings of one map and its geometry as the driver derives it. lon/lat: RA (hours) and Dec, or
// Azim and Elev; fov: RFOV, PFOV or SFOV.
void set_map(ProjectionKind kind, double lon, double lat, double fov) {
    REDUCTIONS.Precess = false;
    SITELAT.SinLat = std::sin(40 * ANGLECONST.DegToRad);
    SITELAT.CosLat = std::cos(40 * ANGLECONST.DegToRad);
    vsptest::set_map_view(kind, lon, lat, fov);
}

// The console bytes of the last run (without a window the messages go to the terminal too).
std::string g_console;

// Runs MOUSE over a fresh page with the keys given; the clock moves on from start by each key's gap.
// paint, when given, draws a picture on the page before MOUSE starts.
bool run(const std::vector<Key>& keys, const std::function<void()>& paint = {}, int32_t start = 3000000,
         int16_t first = 0) {
    platform::set_headless(true);
    GRAPHON();
    static std::vector<int32_t> times;
    static std::size_t next = 0;
    times.clear();
    next = 0;
    int32_t t = start;
    for (const Key& k : keys) {
        t += k.gap;
        times.push_back(t);
        if (k.code >= platform::kMouseLeft && k.code <= platform::kWheelDown) platform::inject_mouse(k.code, k.x, k.y);
        else platform::inject_key(k.code);
    }
    if (paint) paint();
    platform::set_clock_source([] { return next < times.size() ? times[next++] : times.back(); });
    bool moved = false;
    g_console.clear();
    set_console_sink([](std::string_view b) { g_console += b; });
    MOUSE(moved, first);
    set_console_sink({});
    platform::set_clock_source({});
    return moved;
}

// The device pixel that lights up for a plot point, through the display's own page mapping.
std::pair<int, int> pixel_of(int32_t ix, int32_t iy) {
    platform::clear(0);
    SCREENPOINT(XCRT(ix), YCRT(iy), 15);
    for (int r = 0; r < platform::kHeight; ++r)
        for (int c = 0; c < platform::kWidth; ++c)
            if (platform::get_pixel(c, r) == 15) return {c, r};
    return {-1, -1};
}

// Projects the map centre of the settings with the (unchanged) geometry of the map.
std::pair<int32_t, int32_t> project_centre() {
    if (MAPATTRIB.Projection == ProjectionKind::Stereographic) {
        POINTBUF.PtLon[1] = ALTAZVIEW.Azim;
        POINTBUF.PtLat[1] = ALTAZVIEW.Elev;
        ATRANSFORM(1, 1);
    } else {
        POINTBUF.PtLon[1] = MAPATTRIB.RA;
        POINTBUF.PtLat[1] = MAPATTRIB.Dec;
        if (MAPATTRIB.Projection == ProjectionKind::Rectangular) RTRANSFORM(1, 1);
        else PTRANSFORM(1, 1);
    }
    return {POINTBUF.PtX[1], POINTBUF.PtY[1]};
}

TEST(CursorMove, StepGrowsWhileKeysFollowQuicklyAndResetsAfterAPause) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int x, y;
    };
    const std::vector<Case> cases = {
        // 1 + 3 + 5 + 7 + 9, then a pause: 1.
        {"five quick lefts, a pause, one more",
         std::vector<Key>{slow(kLeft)} + repeat(fast(kLeft), 4) + std::vector<Key>{slow(kLeft)}, 319 - 25 - 1, 246},
        // 1, 3, ..., 25 (13 keys, 169 pixels), then 25 again: the step stops growing at 25.
        {"fourteen quick rights", std::vector<Key>{slow(kRight)} + repeat(fast(kRight), 13), 319 + 169 + 25, 246},
        {"diagonals move both ways",
         {slow(kHome), slow(kPgDn), fast(kPgDn), slow(kEnd)},
         319 - 1 + 1 + 3 - 1,
         246 - 1 + 1 + 3 + 1},
        {"up and down", {slow(kUp), fast(kUp), slow(kDown)}, 319, 246 - 4 + 1},
        {"keypad centre moves nothing", {slow(kPad5), fast(kPad5)}, 319, 246},
        // "+" and other keys count as keys for the acceleration too.
        {"a quick plus keeps the pace", {slow(kLeft), fast('+'), fast(kLeft)}, 319 - 1 - 5, 246},
        {"a quick key of no use keeps the pace", {slow(kLeft), fast('x'), fast(kLeft)}, 319 - 1 - 5, 246},
    };
    for (const Case& c : cases) {
        set_map(ProjectionKind::Rectangular, 6, 20, 4);
        run(c.keys + std::vector<Key>{slow(kEsc)});
        EXPECT_EQ(CURSORVIEW.CursorX, c.x) << c.name;
        EXPECT_EQ(CURSORVIEW.CursorY, c.y) << c.name;
    }
}

TEST(CursorMove, AccelerationRunsOnAcrossMidnight) {
    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    platform::set_headless(true);
    GRAPHON();
    static const std::vector<int32_t> times = {8639990, 8639998, 3, 200};
    static std::size_t next = 0;
    next = 0;
    for (int k : {kLeft, kLeft, kLeft, kEsc}) platform::inject_key(k);
    platform::set_clock_source([] { return times[std::min(next++, times.size() - 1)]; });
    bool moved = true;
    MOUSE(moved);
    platform::set_clock_source({});
    EXPECT_EQ(CURSORVIEW.CursorX, 319 - 1 - 3 - 5);
}

TEST(CursorMove, TheFrameStopsTheCrossAndTheBoxFollowsIt) {
    set_map(ProjectionKind::Stereographic, 180, 30, 90);
    // 14 quick lefts carry the cross 194 pixels; a further 4 reach the frame side (column 54).
    const auto to_left_edge = std::vector<Key>{slow(kLeft)} + repeat(fast(kLeft), 17);
    run(to_left_edge + std::vector<Key>{slow(kEsc)});
    EXPECT_EQ(CURSORVIEW.FrameLeft, 54);
    EXPECT_EQ(CURSORVIEW.CursorX, 54);
    EXPECT_EQ(CURSORVIEW.BoxLeft, 54 - 265);
    EXPECT_EQ(CURSORVIEW.BoxRight, 584 - 265);

    // At the edge a diagonal towards it moves neither way; Up alone still moves.
    for (int k : {kHome, kEnd, kLeft}) {
        set_map(ProjectionKind::Stereographic, 180, 30, 90);
        run(to_left_edge + std::vector<Key>{slow(k), slow(kEsc)});
        EXPECT_EQ(CURSORVIEW.CursorX, 54) << k;
        EXPECT_EQ(CURSORVIEW.CursorY, 246) << k;
    }
    run(to_left_edge + std::vector<Key>{slow(kUp), slow(kEsc)});
    EXPECT_EQ(CURSORVIEW.CursorY, 245);

    // Bottom edge: row 447; the box moves down with the cross.
    run(std::vector<Key>{slow(kDown)} + repeat(fast(kDown), 20) + std::vector<Key>{slow(kDown), slow(kEsc)});
    EXPECT_EQ(CURSORVIEW.CursorY, 447);
    EXPECT_EQ(CURSORVIEW.BoxTop, 45 + 201);
    EXPECT_EQ(CURSORVIEW.BoxBottom, 447 + 201);
}

TEST(CursorBox, PlusAndMinusResizeTheBoxWithinItsLimits) {
    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    // One slow "+": one pixel a side; the height follows at 0.7585 of the width about the cross.
    run({slow('+'), slow(kEsc)});
    EXPECT_EQ(CURSORVIEW.BoxLeft, 55);
    EXPECT_EQ(CURSORVIEW.BoxRight, 583);
    EXPECT_EQ(CURSORVIEW.BoxTop, 246 - 200);
    EXPECT_EQ(CURSORVIEW.BoxBottom, 246 + 200);

    // Quick "+" keys shrink it towards 15 pixels; from the even frame width it stops at 16.
    run(std::vector<Key>{slow('+')} + repeat(fast('+'), 40) + std::vector<Key>{slow('+'), slow(kEsc)});
    EXPECT_EQ(CURSORVIEW.BoxLeft, 319 - 8);
    EXPECT_EQ(CURSORVIEW.BoxRight, 319 + 8);
    EXPECT_EQ(CURSORVIEW.BoxBottom - CURSORVIEW.BoxTop, 12);

    // "-" grows a box as wide as the frame past it: the map zooms out beyond its own field.
    run({slow('-'), slow(kEsc)});
    EXPECT_EQ(CURSORVIEW.BoxLeft, 53);
    EXPECT_EQ(CURSORVIEW.BoxRight, 585);
    EXPECT_EQ(CURSORVIEW.BoxTop, 246 - 201);
}

// "-" grows the box up to the widest field of view of the projection (24 h, 180 degrees), and
// Return never goes past it; at that field "-" changes nothing.
TEST(CursorBox, ZoomingOutStopsAtTheWidestFieldOfTheProjection) {
    struct Case {
        const char* name;
        ProjectionKind kind;
        double fov, widest;
        const double* field;
    };
    const Case cases[] = {
        {"rectangular", ProjectionKind::Rectangular, 8, 24, &MAPATTRIB.RFOV},
        {"polar", ProjectionKind::Polar, 90, 180, &MAPATTRIB.PFOV},
        {"horizon", ProjectionKind::Stereographic, 120, 180, &ALTAZVIEW.SFOV},
    };
    for (const Case& c : cases) {
        set_map(c.kind, 6, 30, c.fov);
        EXPECT_TRUE(run(std::vector<Key>{slow('-')} + repeat(fast('-'), 120) + std::vector<Key>{slow(kReturn)}))
            << c.name;
        EXPECT_LE(*c.field, c.widest) << c.name;
        EXPECT_GT(*c.field, c.widest * 0.99) << c.name;

        set_map(c.kind, 6, 30, c.widest);
        run({slow('-'), slow(kReturn)});
        EXPECT_EQ(CURSORVIEW.BoxRight - CURSORVIEW.BoxLeft, 530) << c.name;
        EXPECT_EQ(*c.field, c.widest) << c.name;
    }
}

// The mouse: a click puts the cross at the pointer (kept in the frame) and a second click
// re-centres there; the wheel puts the cross at the pointer and steps the box as "+" and "-"; a
// right click leaves like ESC. The new centre is the read-out of the clicked pixel. A box narrower
// than the frame is centred on the cross; a wider one stays put (no lone corner mark mid-map).
TEST(CursorMouse, ClicksAndTheWheelActAtThePointer) {
    // The Rectangular read-out of a pixel at RA 6 h, Dec 20, RFOV 4 h.
    auto ra_of = [](int column) { return (10500 - std::lround(17.214397 * column) - 5010) * 4.0 / 9120 + 6; };
    auto dec_of = [](int row) { return (3762 - (std::lround(17.745302 * row) - 600)) * 15 * 4.0 / 9120 + 20; };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool moved;
        int x, y;  // the cross at the end
        double rfov;
        int box_middle;  // (BoxLeft + BoxRight) / 2 at the end
    };
    using platform::kWheelDown;
    using platform::kWheelUp;
    const std::vector<Case> cases = {
        {"click, then Return", {click(200, 150), slow(kReturn)}, true, 200, 150, 4, 319},
        {"two clicks", {click(200, 150), click(400, 300)}, true, 400, 300, 4, 319},
        {"keys, then two clicks", {slow(kLeft), click(500, 100), click(500, 100)}, true, 500, 100, 4, 318},
        {"a click off the frame stops at its edge", {click(10, 470), slow(kReturn)}, true, 54, 447, 4, 319},
        {"wheel up zooms in at the pointer",
         {wheel(kWheelUp, 250, 200), slow(kReturn)},
         true,
         250,
         200,
         4.0 * 528 / 530,
         250},
        {"wheel down zooms out past the map",
         {wheel(kWheelDown, 250, 200), slow(kReturn)},
         true,
         250,
         200,
         4.0 * 532 / 530,
         319},
        {"right click leaves", {click(200, 150), right_click()}, false, 200, 150, 4, 319},
    };
    for (const Case& c : cases) {
        set_map(ProjectionKind::Rectangular, 6, 20, 4);
        EXPECT_EQ(run(c.keys), c.moved) << c.name;
        EXPECT_EQ(CURSORVIEW.CursorX, c.x) << c.name;
        EXPECT_EQ(CURSORVIEW.CursorY, c.y) << c.name;
        EXPECT_EQ((CURSORVIEW.BoxLeft + CURSORVIEW.BoxRight) / 2, c.box_middle) << c.name;
        EXPECT_NEAR(MAPATTRIB.RA, c.moved ? ra_of(c.x) : 6.0, 1e-12) << c.name;
        EXPECT_NEAR(MAPATTRIB.Dec, c.moved ? dec_of(c.y) : 20.0, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(MAPATTRIB.RFOV, c.rfov) << c.name;
    }

    // The click that started the tool (read by the driver's key wait) is its first step.
    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    platform::inject_mouse(platform::kMouseLeft, 123, 321);
    const int16_t first = WAITKEY();
    EXPECT_TRUE(run({slow(kReturn)}, {}, 3000000, first));
    EXPECT_EQ(CURSORVIEW.CursorX, 123);
    EXPECT_EQ(CURSORVIEW.CursorY, 321);
}

TEST(CursorRecentre, TheNewCentreProjectsUnderTheCross) {
    struct Case {
        const char* name;
        ProjectionKind kind;
        double lon, lat, fov;
        std::vector<Key> keys;
    };
    const auto far_left_up = std::vector<Key>{slow(kHome)} + repeat(fast(kHome), 9);
    const auto far_right_down = std::vector<Key>{slow(kPgDn)} + repeat(fast(kPgDn), 9);
    const std::vector<Case> cases = {
        {"rectangular", ProjectionKind::Rectangular, 6, 20, 4, far_left_up},
        {"rectangular past 0h", ProjectionKind::Rectangular, 0.05, -10, 2, far_right_down},
        {"rectangular to the pole", ProjectionKind::Rectangular, 5, 80, 4,
         std::vector<Key>{slow(kUp)} + repeat(fast(kUp), 6)},
        {"polar north", ProjectionKind::Polar, 3, 60, 50, far_left_up},
        {"polar north across the pole", ProjectionKind::Polar, 3, 70, 60,
         std::vector<Key>{slow(kUp)} + repeat(fast(kUp), 12)},
        {"polar south", ProjectionKind::Polar, 15, -50, 40, far_right_down},
        {"horizon south", ProjectionKind::Stereographic, 180, 30, 90, far_left_up},
        {"horizon across north", ProjectionKind::Stereographic, 10, 20, 60, far_left_up},
        {"horizon below", ProjectionKind::Stereographic, 90, -20, 120, far_right_down},
    };
    for (const Case& c : cases) {
        set_map(c.kind, c.lon, c.lat, c.fov);
        EXPECT_TRUE(run(c.keys + std::vector<Key>{slow(kReturn)})) << c.name;
        const int x = CURSORVIEW.CursorX, y = CURSORVIEW.CursorY;
        EXPECT_NE(std::make_pair(x, y), std::make_pair(319, 246)) << c.name;
        const auto [ix, iy] = project_centre();
        EXPECT_EQ(pixel_of(ix, iy), std::make_pair(x, y)) << c.name;
        EXPECT_GE(MAPATTRIB.RA, 0.0) << c.name;
        EXPECT_LT(MAPATTRIB.RA, 24.0) << c.name;
    }
}

TEST(CursorRecentre, ReturnWithoutAMoveReadsThePixelAtTheCentre) {
    // The pixel (319, 246) is plot point (5009, 3765): one unit east and three below the centre.
    struct Case {
        double ra, dec, want_ra, want_dec;
    };
    const double per_unit = 4.0 / 9120;  // hours per plot unit at RFOV 4
    const Case cases[] = {
        {6, 20, 6 - per_unit, 20 - 3 * 15 * per_unit},
        {0, 10, 24 - per_unit, 10 - 3 * 15 * per_unit},  // brought into 0..24 h
        {12, -90, 12 - per_unit, -90},                   // held at the pole
    };
    for (const Case& c : cases) {
        set_map(ProjectionKind::Rectangular, c.ra, c.dec, 4);
        EXPECT_TRUE(run({slow(kReturn)}));
        EXPECT_NEAR(MAPATTRIB.RA, c.want_ra, 1e-12) << c.ra;
        EXPECT_NEAR(MAPATTRIB.Dec, c.want_dec, 1e-12) << c.dec;
        EXPECT_GE(MAPATTRIB.Dec, -90.0);
        EXPECT_DOUBLE_EQ(MAPATTRIB.RFOV, 4.0);
    }
}

TEST(CursorRecentre, APolarCornerBeyondTheOtherPoleStopsThere) {
    // A polar map 180 degrees high about the equator: its bottom corners lie more than 180 degrees
    // from the pole, where the map shows no sky.
    for (double dec : {0.0, -1.0}) {
        set_map(ProjectionKind::Polar, 6, dec, 180);
        const int down = dec < 0 ? kUp : kDown;  // away from the pole on the map's side
        const int side = dec < 0 ? kHome : kPgDn;
        run(std::vector<Key>{slow(down)} + repeat(fast(down), 12) + std::vector<Key>{slow(side)} +
            repeat(fast(side), 14) + std::vector<Key>{slow(kReturn)});
        EXPECT_EQ(MAPATTRIB.Dec, dec < 0 ? 90.0 : -90.0) << dec;
    }
}

TEST(CursorRecentre, ReturnScalesTheFieldOfViewByTheBox) {
    // One "+" leaves a box 528 x 400 pixels in a frame 530 x 402.
    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    run({slow('+'), slow(kReturn)});
    EXPECT_DOUBLE_EQ(MAPATTRIB.RFOV, 4.0 * 528 / 530);
    set_map(ProjectionKind::Polar, 6, 60, 50);
    run({slow('+'), slow(kReturn)});
    EXPECT_DOUBLE_EQ(MAPATTRIB.PFOV, 50.0 * 400 / 402);
    set_map(ProjectionKind::Stereographic, 180, 30, 90);
    run({slow('+'), slow(kReturn)});
    EXPECT_DOUBLE_EQ(ALTAZVIEW.SFOV, 90.0 * 400 / 402);
}

TEST(CursorRecentre, EscRestoresTheCentreAndKeepsTheField) {
    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    EXPECT_FALSE(run({slow(kLeft), fast(kUp), slow('+'), slow(kPgDn), slow(kEsc)}));
    EXPECT_EQ(MAPATTRIB.RA, 6.0);
    EXPECT_EQ(MAPATTRIB.Dec, 20.0);
    EXPECT_EQ(MAPATTRIB.RFOV, 4.0);

    set_map(ProjectionKind::Stereographic, 200, 25, 80);
    EXPECT_FALSE(run({slow(kRight), fast(kRight), slow('+'), fast('+'), slow(kEsc)}));
    EXPECT_EQ(ALTAZVIEW.Azim, 200.0);
    EXPECT_EQ(ALTAZVIEW.Elev, 25.0);
    EXPECT_EQ(ALTAZVIEW.SFOV, 80.0);
}

// After a move the message line holds the text of the new centre; after "+" and "-" it is not
// refreshed.
TEST(CursorReadOut, TheMessageLineShowsTheCentreUnderTheCross) {
    auto message_row = [] {
        return std::vector<uint8_t>(platform::pixels(), platform::pixels() + platform::kWidth * 16);
    };
    auto expected_row = [](const std::string& text) {
        GRAPHON();  // colour 1, as in run()
        OUTPUT1(0, 20, text);
        return std::vector<uint8_t>(platform::pixels(), platform::pixels() + platform::kWidth * 16);
    };
    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    run({slow(kLeft), fast(kLeft), slow(kReturn)});
    const auto after_moves = message_row();
    // Return keeps the centre of the last read-out in the settings.
    std::string text;
    COORDSLABEL(text);
    ASSERT_NE(text.find("RA"), std::string::npos);
    EXPECT_EQ(after_moves, expected_row(text));
    // Without a window the terminal's message row shows the prompt and the read-outs as well.
    const std::string row24 = "\x1b[24;1H" + std::string(ANSICODES.Green.view());
    EXPECT_EQ(g_console.find(row24 + "Hit <Return> to redraw map at new center"), 1u)
        << g_console;  // after the "+" record's CR
    EXPECT_NE(g_console.rfind(row24 + text), std::string::npos) << g_console;

    set_map(ProjectionKind::Rectangular, 6, 20, 4);
    run({slow('+'), slow('-'), slow(kEsc)});
    EXPECT_EQ(message_row(), expected_row("Hit <Return> to redraw map at new center"));
}

// The map picture is a pattern of colours 1..7; MOUSE leaves it as it was except for the cross and
// the box at their last places, in colour 10.
TEST(CursorPicture, OnlyTheLastCrossAndBoxRemainOverTheMap) {
    auto pattern = [](int c, int r) { return static_cast<uint8_t>(1 + (c * 7 + r * 3) % 7); };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int changed;  // pixels that differ from the map at the end
    };
    const std::vector<Case> cases = {
        // A whole cross (9 + 9 - 1) and four whole corners (4 x 15).
        {"moves and box changes",
         {slow('+'), fast('+'), fast('+'), slow(kLeft), fast(kLeft), slow(kDown), slow('-')},
         17 + 60},
        // The left side of the box has left the frame: two corners.
        {"box half out", {slow(kLeft), fast(kLeft), fast(kLeft)}, 17 + 30},
        // The cross at the frame side loses four pixels of its arm.
        {"cross at the side", std::vector<Key>{slow(kLeft)} + repeat(fast(kLeft), 17), 13 + 30},
    };
    for (const Case& c : cases) {
        set_map(ProjectionKind::Rectangular, 6, 20, 4);
        const auto paint = [&] {
            for (int r = 0; r < platform::kHeight; ++r)
                for (int col = 0; col < platform::kWidth; ++col) platform::set_pixel(col, r, pattern(col, r));
        };
        run(c.keys + std::vector<Key>{slow(kEsc)}, paint, 100000);
        // MOUSE writes its message on row 0 (pixel rows 0..15); only the map area below is compared.
        int changed = 0;
        for (int r = 16; r < platform::kHeight; ++r)
            for (int col = 0; col < platform::kWidth; ++col) {
                const int p = platform::get_pixel(col, r);
                if (p == pattern(col, r)) continue;
                ++changed;
                EXPECT_EQ(p, 10) << c.name << " at " << col << "," << r;
            }
        EXPECT_EQ(changed, c.changed) << c.name;
        const CursorViewRec& v = CURSORVIEW;
        EXPECT_EQ(platform::get_pixel(v.CursorX, v.CursorY), 10) << c.name;
        EXPECT_EQ(platform::get_pixel(v.BoxRight, v.BoxTop), 10) << c.name;
        EXPECT_EQ(platform::get_pixel(v.BoxRight, v.BoxBottom), 10) << c.name;
    }
}

}  // namespace
