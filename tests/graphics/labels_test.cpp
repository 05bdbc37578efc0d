#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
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

// Leftmost and rightmost lit columns of the screen, -1 when nothing is lit.
std::pair<int, int> lit_columns() {
    int lo = -1, hi = -1;
    for (int col = 0; col < 640; ++col)
        for (int row = 0; row < 480; ++row)
            if (PIXELGET(col, row) != 0) {
                if (lo < 0) lo = col;
                hi = col;
            }
    return {lo, hi};
}

std::vector<std::pair<int, int>> glyph_points(int g) {
    std::vector<std::pair<int, int>> pts;
    for (int p = font_index()[g]; p < font_index()[g + 1]; ++p) pts.emplace_back(font_x()[p], font_y()[p]);
    return pts;
}

}  // namespace

TEST(StrokeFont, GivenGlyphs) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(glyph_points(glyph_of('A')), (P{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}, {4, 3}, {0, 3}}));
    EXPECT_EQ(glyph_points(glyph_of(248)), (P{{0, 4}, {0, 6}, {2, 6}, {2, 4}, {0, 4}}));
    EXPECT_EQ(glyph_points(glyph_of('.')), (P{{0, 0}, {0, 0}}));
    EXPECT_EQ(glyph_points(glyph_of('/')), (P{{0, 0}, {4, 6}}));
    EXPECT_EQ(glyph_of('a'), 26);
    EXPECT_EQ(glyph_of('0'), 52);
    EXPECT_EQ(glyph_of(':'), 69);
    EXPECT_EQ(glyph_of(129), 71);
    EXPECT_EQ(glyph_of(152), 94);
    EXPECT_EQ(glyph_of(249), 95);
    EXPECT_EQ(glyph_of(' '), -1);
    EXPECT_EQ(glyph_of('~'), -1);
    // Every glyph has points, and each pen lift is followed by a point.
    for (int g = 0; g < kGlyphCount; ++g) {
        const auto pts = glyph_points(g);
        ASSERT_FALSE(pts.empty()) << g;
        EXPECT_GE(pts.front().first, 0) << g;
        EXPECT_GE(pts.back().first, 0) << g;
    }
}

// The width table used for placement is the stroke font's own advance (largest x plus a gap of
// two) less the last gap; only the deep-sky mark is counted two units narrower.
TEST(StrokeFont, WidthTableMatchesTheGlyphs) {
    for (int code = 0; code < 256; ++code) {
        const int g = glyph_of(static_cast<unsigned char>(code));
        if (g < 0) continue;
        float w = 0;
        LABELSIZE(w, std::string(1, static_cast<char>(code)));
        const int units = static_cast<int>(std::lround(w / 0.161765)) + 2;
        EXPECT_EQ(units, glyph_width(g) + 2 - (g == 95 ? 2 : 0)) << "code " << code;
    }
    float w = 0;
    LABELSIZE(w, "Ep J2000.00  ");
    EXPECT_NEAR(w, (6 + 6 + 4 + 6 + 6 * 4 + 2 + 6 + 6 - 2) * 0.161765, 1e-6);
}

// Map text decodes as UTF-8, with the map's own byte codes and old PC text beside it; every common
// punctuation mark and Latin-1 letter of names and titles has a glyph. A byte of old PC text that is
// not one of the map's codes reads as code page 437.
TEST(StrokeFont, CharactersOfNamesAndTitles) {
    const struct {
        const char* text;
        std::vector<int> glyphs;
    } cases[] = {
        {"Boulder, CO",
         {glyph_of('B'), glyph_of('o'), glyph_of('u'), glyph_of('l'), glyph_of('d'), glyph_of('e'), glyph_of('r'),
          glyph_of(','), -1, glyph_of('C'), glyph_of('O')}},
        {"Z\xC3\xBCrich_1",
         {glyph_of('Z'), glyph_of_char(0xFC), glyph_of('r'), glyph_of('i'), glyph_of('c'), glyph_of('h'), glyph_of('_'),
          glyph_of('1')}},
        {"Espa\xA4"
         "a",
         {glyph_of('E'), glyph_of('s'), glyph_of('p'), glyph_of('a'), glyph_of_char(0xF1), glyph_of('a')}},
        {"\xCE\xB1 \xCF\x89 \xC2\xB0", {71, -1, 94, -1, 70}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        const std::string_view t = c.text;
        for (std::size_t pos = 0; pos < t.size();) got.push_back(glyph_of_char(next_label_char(t, pos)));
        EXPECT_EQ(got, c.glyphs) << c.text;
    }
    // The map's Greek letters (after a non-ASCII byte too) and the deep-sky mark stay the map's codes.
    std::size_t pos = 0;
    const std::string greek = "\x81"
                              "2";
    EXPECT_EQ(glyph_of_char(next_label_char(greek, pos)), 71);
    pos = 0;
    EXPECT_EQ(glyph_of_char(next_label_char("\xF9", pos)), 95);
    for (char32_t ch : std::u32string(U",_()%'\"!?&#@[]\u00E4\u00F6\u00FC\u00E9\u00E8\u00E0\u00E7\u00F1\u00F8\u00E5"
                                      U"\u00C4\u00D6\u00DC\u00C9\u00C8\u00C0\u00C7\u00D1\u00D8\u00C5")) {
        EXPECT_GE(glyph_of_char(ch), 0) << static_cast<uint32_t>(ch);
    }
    // A character the font lacks is drawn as the placeholder, not left blank.
    EXPECT_EQ(glyph_of_char(U'\u20AC'), -1);
    EXPECT_GT(placeholder_glyph(), 95);
}

TEST(Labels, NumberTextHelpers) {
    const struct {
        const char* text;
        int n;
    } lens[] = {{"12.500", 4}, {"45.000", 2}, {"0.000", 1}, {"100.000", 3}, {"-30.000", 3}, {"7.25   ", 4}};
    for (const auto& c : lens) {
        int16_t n = -1;
        NUMLEN(n, c.text);
        EXPECT_EQ(n, c.n) << c.text;
    }
    std::string t = "  ab ";
    REMOVELEADSPACE(t);
    EXPECT_EQ(t, "ab   ");
    t = "    ";
    REMOVELEADSPACE(t);
    EXPECT_EQ(t, "    ");
    FixedText<8> f = "   x1";
    REMOVELEADSPACE(f);
    EXPECT_EQ(f, "x1");
}

// Grid numbers in the plot file: the pen moves to the point, then the offset that places the text
// and the text itself, with a small raised "o" for degrees.
TEST(Labels, GridNumbersInThePlotFile) {
    PAGEFRAME = PageFrameRec{};
    PENSTATE.HPGL = true;
    const std::string etx(1, '\x03'), deg = "CP-.2,.4;LBo\x03";
    const struct {
        double v;
        int16_t code;
        int32_t ex, ey;
        std::string out;
    } cases[] = {
        {12.5, 2, 5000, 3000, "-3.0,-.75;LB12h30m" + etx}, {6.0, 0, 0, 0, "-1.0,-.75;LB6h" + etx},
        {24.2, 2, 9570, 3000, "-5.5,-.25;LB0h12m" + etx},  // left edge of the screen
        {12.0875, 0, 0, 0, "-4.5,-.75;LB12h 5m15s" + etx}, {23.99999999, 0, 0, 0, "-1.0,-.75;LB0h" + etx},
        {12.99999, 0, 0, 0, "-1.5,-.75;LB13h" + etx},      {12.99986, 0, 0, 0, "-4.5,-.75;LB12h59m59s" + etx},
        {12.99988, 0, 0, 0, "-1.5,-.75;LB13h" + etx},       // 59m59.57s rounds up to the next hour
        {23.99988, 0, 0, 0, "-1.0,-.75;LB0h" + etx},        // ... and after 23 h that hour is 0 h
        {-30, 4, 450, 3000, ".5,-.25;LB330" + etx + deg},   // right edge of the screen
        {45, 4, 5000, 200, "-1.5,.25;LB45" + etx + deg},    // top edge: centred above
        {45, 4, 5000, 7325, "-1.0,-.85;LB45" + etx + deg},  // bottom edge: centred below
        {12.5, 1, 0, 0, "-5.0,-.25;LB12.5" + etx + deg},   {0.0, 1, 0, 0, "-2.0,-.25;LB0" + etx + deg},
        {30, 3, 0, 0, ".25,.15;LB30" + etx + deg},         {-10, 5, 0, 0, ".25,.15;LB-10" + etx + deg},
    };
    for (const auto& c : cases) {
        POLARSIDE.ExitX = c.ex;
        POLARSIDE.ExitY = c.ey;
        PLOTFILE.HPGLFile = plot_path("gridnum");
        INITIALIZELASER();
        CENTERNUM(5000, 3000, c.v, c.code);
        CLOSELASER();
        const std::string body = without_breaks(read_all(plot_path("gridnum"))).substr(kInitRecord.size());
        EXPECT_EQ(body, "PA5000,3000DR-1,0;CP" + c.out + "PUPA0,0;SP;") << c.v << " code " << c.code;
    }
    PENSTATE.HPGL = false;
}

TEST(Labels, ScreenPlacement) {
    PAGEFRAME = PageFrameRec{};
    const int point_col = static_cast<int>(std::lround(XCRT(5000) * 639 / 11));
    // Code 1: the number ends one character left of the grid point.
    platform::clear(0);
    SCREENCOLOR(11);
    CENTERNUM(5000, 3000, 30, 1);
    auto [lo, hi] = lit_columns();
    EXPECT_GT(lo, 0);
    EXPECT_LT(hi, point_col - 3);
    // Code 0: centred below the point (the centring counts each character one size wide, a little
    // more than most glyphs take).
    platform::clear(0);
    CENTERNUM(5000, 3000, 12.5, 0);
    std::tie(lo, hi) = lit_columns();
    EXPECT_NEAR((lo + hi) / 2.0, point_col, 6);
    // A blank advances four cells and draws nothing.
    const float size = 0.5f;
    const double cx = size / 6 * 0.97008 * 639 / 11;  // one cell in pixels
    platform::clear(0);
    SCREENLABEL(size, 2.0f, 4.0f, "A");
    const int a_lo = lit_columns().first;
    platform::clear(0);
    SCREENLABEL(size, 2.0f, 4.0f, " A");
    EXPECT_NEAR(lit_columns().first - a_lo, 4 * cx, 1.0);
    platform::clear(0);
    SCREENLABEL(size, 2.0f, 4.0f, "    ");
    EXPECT_EQ(lit_columns().first, -1);
}
