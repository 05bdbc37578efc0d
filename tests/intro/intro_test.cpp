// Title screen: it ends at a key (one typed ahead included) and by itself when no window shows it;
// the fades follow the clock, across midnight too; the title, the prompt and the star field are
// drawn; twinkles only darken pixel stars and give them back; meteors leave no trail behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "graphics/display.h"
#include "intro/intro.h"
#include "platform/platform.h"
#include "state/intro.h"

namespace {

// A clock that moves on by `step` hundredths at every reading, from `start`; when it has moved
// `key_after` hundredths (when >= 0) a key is typed.
struct FakeClock {
    int32_t now;
    int32_t step;
    int32_t start;
    int32_t key_after;
    bool typed = false;
};
FakeClock g_clock;

void use_clock(int32_t start, int32_t step, int32_t key_after) {
    g_clock = {start, step, start, key_after};
    platform::set_clock_source([] {
        FakeClock& c = g_clock;
        c.now = (c.now + c.step) % 8640000;
        int32_t moved = c.now - c.start;
        if (moved < 0) moved += 8640000;
        if (!c.typed && c.key_after >= 0 && moved >= c.key_after) {
            platform::inject_key('k');
            c.typed = true;
        }
        return c.now;
    });
}

// A palette entry as the 0..63 levels of the colour registers.
struct Levels {
    int r, g, b;
};
Levels levels(int colour) {
    const uint32_t rgb = platform::palette_rgb(colour);
    auto lv = [](uint32_t v) { return static_cast<int>(std::lround(v * 63.0 / 255.0)); };
    return {lv(rgb >> 16 & 0xff), lv(rgb >> 8 & 0xff), lv(rgb & 0xff)};
}

int count_colour(int colour) {
    int n = 0;
    for (int i = 0; i < platform::kWidth * platform::kHeight; ++i) n += platform::pixels()[i] == colour;
    return n;
}

class Intro : public ::testing::Test {
protected:
    void SetUp() override { platform::set_headless(true); }
    void TearDown() override {
        platform::set_clock_source({});
        while (KEYREADY() != 0) WAITKEY();
    }
};

TEST_F(Intro, AKeyTypedAheadEndsItAtTheFirstFrame) {
    use_clock(3000000, 0, -1);  // the clock stands still
    platform::inject_key(' ');
    INTROSCREEN();
    EXPECT_EQ(KEYREADY(), 0);         // the key was taken
    EXPECT_EQ(INTROSTATE.Phase, -5);  // no frame ran
    const Levels title = levels(1);
    EXPECT_EQ(title.b, 0);
    EXPECT_FALSE(platform::window_is_open());
}

TEST_F(Intro, UnseenItEndsByItselfOnceFadedIn) {
    use_clock(3000000, 1, -1);  // no key ever comes
    INTROSCREEN();
    EXPECT_GE(g_clock.now - 3000000, 300 + 8 * 63);
    EXPECT_LE(g_clock.now - 3000000, 300 + 8 * 63 + 40);
    EXPECT_EQ(levels(1).b, 63);
    EXPECT_EQ(levels(2).g, 63);
}

TEST_F(Intro, FadesFollowTheClock) {
    struct Case {
        int32_t start, key_after;
        int blue, green;  // levels of the title and the prompt when the key came
    };
    const Case cases[] = {
        {3000000, 200, 25, 0},   // 2 s: the title a third in, the prompt not yet
        {3000000, 500, 62, 25},  // 5 s: the title nearly full, the prompt coming
        {8639900, 500, 62, 25},  // the same across midnight
        {3000000, 700, 63, 50},
    };
    for (const Case& c : cases) {
        use_clock(c.start, 1, c.key_after);
        INTROSCREEN();
        const Levels title = levels(1), prompt = levels(2);
        EXPECT_NEAR(title.b, c.blue, 1) << c.key_after;
        EXPECT_EQ(title.r + title.g, 0) << c.key_after;
        EXPECT_NEAR(prompt.g, c.green, 1) << c.key_after;
        EXPECT_EQ(prompt.r + prompt.b, 0) << c.key_after;
        EXPECT_EQ(levels(15).r, 63);
        EXPECT_EQ(KEYREADY(), 0);
    }
}

TEST_F(Intro, TitlePromptAndStars) {
    use_clock(3000000, 1, 100);
    INTROSCREEN();
    // The six letters: six runs of columns holding title pixels, all within the title band.
    int runs = 0;
    bool in_run = false;
    for (int col = 0; col < platform::kWidth; ++col) {
        bool any = false;
        for (int row = 0; row < platform::kHeight; ++row) {
            if (platform::get_pixel(col, row) != 1) continue;
            any = true;
            EXPECT_GE(row, 479 - std::lround((4.5 + 1.4) * 479 / 8.5) - 1);
            EXPECT_LE(row, 479 - std::lround(4.5 * 479 / 8.5) + 1);
        }
        runs += any && !in_run;
        in_run = any;
    }
    EXPECT_EQ(runs, 6);
    // The prompt at text row 25 from column 30 and the version ("Vespra 0.1") centred on text row 20,
    // both in colour 2.
    int prompt = 0, version = 0;
    for (int row = 0; row < platform::kHeight; ++row)
        for (int col = 0; col < platform::kWidth; ++col)
            if (platform::get_pixel(col, row) == 2) {
                const bool in_prompt = row >= 400 && row < 416 && col >= 240 && col < 400;
                const bool in_version = row >= 320 && row < 336 && col >= 240 && col < 400;
                prompt += in_prompt;
                version += in_version;
                EXPECT_TRUE(in_prompt || in_version) << col << "," << row;
            }
    EXPECT_GT(prompt, 50);
    EXPECT_GT(version, 30);
    // Stars: the disc stars and the pixel stars, a few of them dark for the twinkle.
    EXPECT_GT(count_colour(15), 1500);
}

TEST_F(Intro, TwinklesDarkenOnlyPixelStarsAndMeteorsLeaveNoTrail) {
    use_clock(3000000, 1, 700);  // about 230 frames: several twinkle rounds and meteors
    INTROSCREEN();
    const IntroStateRec& s = INTROSTATE;
    ASSERT_FALSE(s.FirstPass);
    // A star's colour, looked up under the meteor when it flies over it.
    auto colour = [&](int x, int y) {
        const bool flying = s.MeteorX != 0 || s.MeteorY != 0;
        if (flying && std::abs(x - s.MeteorIX) <= 1 && std::abs(y - s.MeteorIY) <= 1)
            return static_cast<int>(s.Background[3 * (y - s.MeteorIY + 1) + x - s.MeteorIX + 1]);
        return static_cast<int>(platform::get_pixel(x, y));
    };
    // Stars sharing a pixel, and those under the prompt's cells, are left out.
    std::map<std::pair<int, int>, int> at;
    for (int j = 1; j <= 1200; ++j) ++at[{s.StarX[j], s.StarY[j]}];
    auto plain = [&](int j) {
        const int x = s.StarX[j], y = s.StarY[j];
        return at[{x, y}] == 1 && !(y >= 400 && y < 416 && x >= 240 && x < 400);
    };
    // The ring: 35 stars dark, the 5 of the next slots lit again at the end of the frame.
    std::set<int> dark;
    const int next = (s.Phase + 5) % 40;
    for (int slot = 1; slot <= 40; ++slot) {
        const int j = s.Ring[slot];
        ASSERT_GT(j, 0) << slot;
        if (!plain(j)) continue;
        const bool relit = slot > next && slot <= next + 5;
        EXPECT_EQ(colour(s.StarX[j], s.StarY[j]), relit ? 15 : 0) << "slot " << slot;
        if (!relit) dark.insert(j);
    }
    // No other pixel star is dark.
    for (int j = 1; j <= 1200; ++j)
        if (plain(j) && !dark.count(j)) {
            EXPECT_NE(colour(s.StarX[j], s.StarY[j]), 0) << j;
        }
    // At most the one meteor in flight shows its trail and head colours.
    EXPECT_LE(count_colour(3), 4);
    EXPECT_LE(count_colour(4), 4);
    if (s.MeteorX != 0 || s.MeteorY != 0) {
        EXPECT_EQ(platform::get_pixel(s.MeteorIX, s.MeteorIY), 15);
    }
    // The trail colour is about 0.6 of the head colour, from the head packed as green * 256 + blue
    // and red * 256: red and green are those words div 400, blue 0.6 of the low byte rounded.
    const Levels head = levels(4), trail = levels(3);
    const int w1 = head.g * 256 + head.b, w2 = head.r * 256;
    EXPECT_EQ(trail.r, w2 / 400);
    EXPECT_EQ(trail.g, w1 / 400);
    EXPECT_EQ(trail.b, static_cast<int>(std::lround(0.6 * (w1 % 256))));
}

TEST(Meteor, StepsRestoreWhatTheyLeaveAndSaveWhatTheyCover) {
    platform::set_headless(true);
    GRAPHON();
    auto ground = [](int x, int y) { return static_cast<int16_t>(5 + (x * 3 + y) % 7); };
    for (int y = 90; y < 110; ++y)
        for (int x = 90; x < 110; ++x) WRITEPIXEL(static_cast<int16_t>(x), static_cast<int16_t>(y), ground(x, y));
    int16_t ix = 100, iy = 100;
    READMETEOR(ix, iy, INTROSTATE.Background);
    const int16_t pattern[9] = {3, 4, 3, 4, 15, 4, 3, 4, 3};
    WRITEMETEOR(ix, iy, pattern);
    const int16_t steps[][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const auto& st : steps) MOVEMETEOR(ix, iy, st[0], st[1]);
    EXPECT_EQ(ix, 100);
    EXPECT_EQ(iy, 100);
    int16_t block[9];
    READMETEOR(ix, iy, block);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(block[k], pattern[k]) << k;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(INTROSTATE.Background[k], ground(99 + k % 3, 99 + k / 3)) << k;
    // Everything outside the meteor is the ground again.
    for (int y = 90; y < 110; ++y)
        for (int x = 90; x < 110; ++x)
            if (std::abs(x - 100) > 1 || std::abs(y - 100) > 1) {
                int16_t c = 0;
                READPIXEL(static_cast<int16_t>(x), static_cast<int16_t>(y), c);
                EXPECT_EQ(c, ground(x, y)) << x << "," << y;
            }
}

}  // namespace
