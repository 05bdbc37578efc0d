// Display services drawn into the framebuffer (no window).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "graphics/display.h"
#include "platform/platform.h"

namespace {

using platform::get_pixel;
using platform::kHeight;
using platform::kWidth;
using Pixel = std::pair<int, int>;

// Page point at the centre of a device pixel.
double page_x(int column) { return column * 11.0 / (kWidth - 1); }
double page_y(int row) { return (kHeight - 1 - row) * 8.5 / (kHeight - 1); }

std::set<Pixel> lit() {
    std::set<Pixel> out;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c)
            if (get_pixel(c, r) != 0) out.insert({c, r});
    return out;
}

class Display : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_headless(true);
        DISPLAYREFRESH(true);
        GRAPHON();
    }
    void line(int c0, int r0, int c1, int r1) {
        SCREENPLOT(page_x(c0), page_y(r0), 3);
        SCREENPLOT(page_x(c1), page_y(r1), 2);
    }
};

// Page points between pixel centres go to the nearest pixel (rounded, not truncated), and the page
// corners to the screen corners; y grows upwards.
TEST_F(Display, PagePointsRoundToTheNearestPixel) {
    const double sx = (kWidth - 1) / 11.0, sy = (kHeight - 1) / 8.5;
    struct Case {
        double x, y;  // page units
        std::set<Pixel> expected;
    } cases[] = {
        {10.4 / sx, 20.4 / sy, {{10, kHeight - 1 - 20}}},
        {10.6 / sx, 20.6 / sy, {{11, kHeight - 1 - 21}}},
        {-0.4 / sx, 8.5, {{0, 0}}},
        {11.0, 0.0, {{kWidth - 1, kHeight - 1}}},
        {11.0 + 0.4 / sx, 8.5 + 0.4 / sy, {{kWidth - 1, 0}}},
        {-0.6 / sx, 4.0, {}},
        {5.0, -0.6 / sy, {}},
    };
    for (const Case& c : cases) {
        GRAPHON();
        SCREENPOINT(c.x, c.y, 15);
        EXPECT_EQ(lit(), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(Display, LinesIncludeBothEndPoints) {
    struct Case {
        int c0, r0, c1, r1;
        std::set<Pixel> expected;
    };
    const Case cases[] = {
        {10, 20, 14, 20, {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}}},
        {30, 44, 30, 40, {{30, 40}, {30, 41}, {30, 42}, {30, 43}, {30, 44}}},
        {50, 50, 53, 53, {{50, 50}, {51, 51}, {52, 52}, {53, 53}}},
        {73, 60, 70, 63, {{73, 60}, {72, 61}, {71, 62}, {70, 63}}},
        {90, 90, 90, 90, {{90, 90}}},
    };
    for (const Case& c : cases) {
        GRAPHON();
        line(c.c0, c.r0, c.c1, c.r1);
        EXPECT_EQ(lit(), c.expected) << c.c0 << "," << c.r0 << " to " << c.c1 << "," << c.r1;
    }
}

TEST_F(Display, LineStepsAreOnePixelAndFollowTheCurrentPoint) {
    line(100, 100, 140, 110);                 // shallow: one pixel per column
    SCREENPLOT(page_x(140), page_y(150), 2);  // continues from the end of the first line
    const auto px = lit();
    for (int c = 100; c <= 140; ++c) {
        int n = 0;
        for (int r = 100; r <= 110; ++r) n += px.count({c, r});
        EXPECT_EQ(n, 1) << "column " << c;
    }
    for (int r = 110; r <= 150; ++r) EXPECT_TRUE(px.count({140, r})) << r;
    EXPECT_EQ(px.size(), 41u + 40u);  // the second line starts on the first one's end
}

TEST_F(Display, LineFarOffThePageDrawsItsVisiblePartQuickly) {
    SCREENCOLOR(7);
    SCREENPLOT(-1.0e7, page_y(200), 3);
    SCREENPLOT(1.0e9, page_y(200), 2);
    for (int c = 0; c < kWidth; ++c) ASSERT_EQ(get_pixel(c, 200), 7) << c;
    EXPECT_EQ(lit().size(), static_cast<size_t>(kWidth));
}

TEST_F(Display, ColourClampsAndStartsAtOne) {
    line(5, 5, 5, 5);
    EXPECT_EQ(get_pixel(5, 5), 1);
    SCREENCOLOR(99);
    line(6, 5, 6, 5);
    EXPECT_EQ(get_pixel(6, 5), 15);
    SCREENPOINT(page_x(7), page_y(5), 40);  // own colour, clamped; current colour kept
    line(8, 5, 8, 5);
    EXPECT_EQ(get_pixel(7, 5), 15);
    EXPECT_EQ(get_pixel(8, 5), 15);
    SCREENCOLOR(4);
    SCREENPOINT(page_x(9), page_y(5), 2);
    line(10, 5, 10, 5);
    EXPECT_EQ(get_pixel(9, 5), 2);
    EXPECT_EQ(get_pixel(10, 5), 4);
    PIXELSET(11, 5, 300);
    EXPECT_EQ(PIXELGET(11, 5), 15);
    EXPECT_EQ(PIXELGET(-1, 5), 0);
    EXPECT_EQ(PIXELGET(5, kHeight), 0);
}

// Radius 0.5 page units: 0.5 * 639/11 = 29.05 pixels across, 0.5 * 479/8.5 = 28.18 down.
TEST_F(Display, FilledCircleIsSymmetricWithThePageScales) {
    const int cx = 320, cy = 240;
    SCREENCIRCLE(page_x(cx), page_y(cy), -0.5);
    for (int dy = -30; dy <= 30; ++dy)
        for (int dx = -31; dx <= 31; ++dx) {
            const int v = get_pixel(cx + dx, cy + dy);
            ASSERT_EQ(v, get_pixel(cx - dx, cy + dy)) << dx << "," << dy;
            ASSERT_EQ(v, get_pixel(cx + dx, cy - dy)) << dx << "," << dy;
        }
    EXPECT_EQ(get_pixel(cx, cy), 1);
    EXPECT_EQ(get_pixel(cx + 29, cy), 1);
    EXPECT_EQ(get_pixel(cx + 30, cy), 0);
    EXPECT_EQ(get_pixel(cx, cy + 28), 1);
    EXPECT_EQ(get_pixel(cx, cy + 29), 0);
    EXPECT_EQ(get_pixel(cx + 20, cy + 19), 1);  // inside: (20/29.05)^2 + (19/28.18)^2 < 1
    EXPECT_EQ(get_pixel(cx + 21, cy + 20), 0);  // outside: 1.03
}

TEST_F(Display, CircleOutlineIsTheRimOfTheDisc) {
    const int cx = 200, cy = 200;
    SCREENCIRCLE(page_x(cx), page_y(cy), -0.3);
    const auto disc = lit();
    GRAPHON();
    SCREENCIRCLE(page_x(cx), page_y(cy), 0.3);
    const auto rim = lit();
    for (const Pixel& p : rim) EXPECT_TRUE(disc.count(p)) << p.first << "," << p.second;
    for (const Pixel& p : disc) {
        const bool edge = !disc.count({p.first + 1, p.second}) || !disc.count({p.first - 1, p.second}) ||
                          !disc.count({p.first, p.second + 1}) || !disc.count({p.first, p.second - 1});
        EXPECT_EQ(rim.count(p) == 1, edge) << p.first << "," << p.second;
    }
    EXPECT_EQ(get_pixel(cx, cy), 0);
}

TEST_F(Display, TinyCircleIsOnePixel) {
    SCREENCIRCLE(page_x(50), page_y(60), -0.001);
    SCREENCIRCLE(page_x(80), page_y(60), 0.0);
    EXPECT_EQ(lit(), (std::set<Pixel>{{50, 60}, {80, 60}}));
}

TEST_F(Display, PolygonOfFewerThanThreePointsDrawsNothing) {
    const double xs[] = {page_x(10), page_x(100), page_x(10)};
    const double ys[] = {page_y(10), page_y(100), page_y(100)};
    for (int16_t n : {0, 1, 2}) SCREENFILL(n, xs, ys);
    EXPECT_TRUE(lit().empty());
}

TEST_F(Display, TriangleFillCoversExactlyItsArea) {
    SCREENCOLOR(12);
    const double xs[] = {page_x(100), page_x(200), page_x(100)};
    const double ys[] = {page_y(100), page_y(100), page_y(200)};
    SCREENFILL(3, xs, ys);
    size_t inside = 0;
    for (int r = 90; r <= 210; ++r)
        for (int c = 90; c <= 210; ++c) {
            const bool in = c >= 100 && r >= 100 && c + r <= 300;
            inside += in;
            ASSERT_EQ(get_pixel(c, r), in ? 12 : 0) << c << "," << r;
        }
    EXPECT_EQ(lit().size(), inside);
}

TEST_F(Display, SelfCrossingPolygonFillsByNonzeroWinding) {
    // A five-pointed star drawn in one stroke: its centre is wound twice and stays filled.
    const int cx = 320, cy = 240;
    double xs[5], ys[5];
    const int order[5] = {0, 2, 4, 1, 3};
    for (int i = 0; i < 5; ++i) {
        const double a = order[i] * 2 * 3.14159265358979 / 5;
        xs[i] = page_x(cx) + 1.0 * std::sin(a);
        ys[i] = page_y(cy) + 1.0 * std::cos(a);
    }
    SCREENFILL(5, xs, ys);
    EXPECT_EQ(get_pixel(cx, cy), 1);
    EXPECT_EQ(get_pixel(cx + 5, cy - 5), 1);
}

// The cell of a character at text row, column: is each pixel as the font says, in colour on 0?
bool cell_shows(int row, int column, uint8_t code, int colour) {
    const uint8_t* glyph = platform::font_glyph(code);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = (glyph[y] >> (7 - x)) & 1;
            if (get_pixel(column * 8 + x, row * 16 + y) != (on ? colour : 0)) return false;
        }
    return true;
}

TEST_F(Display, TextIsCutAtColumn80) {
    SCREENCOLOR(14);
    const std::string text(85, 'W');
    SCREENTEXT(3, 0, text);
    SCREENTEXT(5, 10, text);
    for (int col = 0; col < 80; ++col) {
        EXPECT_TRUE(cell_shows(3, col, 'W', 14)) << col;
        EXPECT_EQ(cell_shows(5, col, 'W', 14), col >= 10) << col;
    }
    // Nothing spills into the following rows.
    for (int r = 4 * 16; r < 5 * 16; ++r)
        for (int c = 0; c < kWidth; ++c) ASSERT_EQ(get_pixel(c, r), 0);
    for (int r = 6 * 16; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) ASSERT_EQ(get_pixel(c, r), 0);
}

TEST_F(Display, TextOutsideTheScreenDrawsNothing) {
    SCREENTEXT(-1, 0, "AB");
    SCREENTEXT(30, 0, "AB");
    SCREENTEXT(2, 80, "AB");
    EXPECT_TRUE(lit().empty());
    SCREENTEXT(2, -1, "AB");  // only the B is on the screen
    EXPECT_TRUE(cell_shows(2, 0, 'B', 1));
    EXPECT_TRUE(cell_shows(29, 0, ' ', 1));
    SCREENTEXT(29, 79, "Z");  // last cell of the screen
    EXPECT_TRUE(cell_shows(29, 79, 'Z', 1));
}

TEST_F(Display, TextCellsAreOpaqueAndUseThePcCharacterSet) {
    SCREENCOLOR(10);
    SCREENTEXT(0, 0, std::string(80, 'X'));
    SCREENTEXT(0, 0, std::string(80, ' '));  // blanks clear the message line
    EXPECT_TRUE(lit().empty());
    SCREENTEXT(1, 0, "\xF8");  // the degree sign: a small ring high in the cell
    int top = 0, bottom = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) (y < 8 ? top : bottom) += get_pixel(x, 16 + y) != 0;
    EXPECT_GT(top, 4);
    EXPECT_EQ(bottom, 0);
}

TEST_F(Display, WritesAreIgnoredWhileRefreshIsOff) {
    SCREENTEXT(1, 1, "A");
    const auto before = lit();
    DISPLAYREFRESH(false);
    SCREENCOLOR(15);
    line(0, 0, 600, 400);
    SCREENCIRCLE(5.0, 4.0, -1.0);
    SCREENTEXT(1, 1, "B");
    PIXELSET(300, 300, 3);
    EXPECT_EQ(lit(), before);
    DISPLAYREFRESH(true);
    PIXELSET(300, 300, 3);
    EXPECT_EQ(PIXELGET(300, 300), 3);
}

TEST_F(Display, PaletteRegistersChangeTheColoursUntilGraphOn) {
    set_palette(1, 63, 42, 0);
    EXPECT_EQ(platform::palette_rgb(1), 0xFFAA00u);
    GRAPHON();
    EXPECT_EQ(platform::palette_rgb(1), 0x0000AAu);
    EXPECT_EQ(platform::palette_rgb(14), 0xFFFF55u);
}

}  // namespace
