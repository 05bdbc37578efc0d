#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/output1.h"
#include "platform/platform.h"

namespace {

// Lit pixels in the character cell at row 0, column c (8 x 16 pixels).
int lit_in_cell(int c) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 8 * c; x < 8 * c + 8; ++x) n += PIXELGET(static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0;
    return n;
}

}  // namespace

TEST(MessageLine, ReplacesTheWholeRow) {
    platform::set_headless(true);
    GRAPHON();
    SCREENCOLOR(14);
    SCREENTEXT(0, 0, std::string(80, 'X'));
    ASSERT_GT(lit_in_cell(5), 0);
    SCREENCOLOR(10);
    OUTPUT1(0, 12, "Hi");
    for (int c : {0, 5, 11, 14, 40, 79}) EXPECT_EQ(lit_in_cell(c), 0) << c;
    EXPECT_GT(lit_in_cell(12), 0);
    EXPECT_GT(lit_in_cell(13), 0);
    // In the current colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 96; x < 104; ++x) {
            const int p = PIXELGET(static_cast<int16_t>(x), static_cast<int16_t>(y));
            EXPECT_TRUE(p == 0 || p == 10) << x << "," << y;
        }
}
