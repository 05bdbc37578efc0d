#include "intro/intro.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "graphics/display.h"
#include "platform/platform.h"
#include "state/colours.h"
#include "state/intro.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "state/version.h"

namespace {

constexpr int kStars = 1200;
constexpr int16_t kVersionRow = 20;  // text row of the version line
constexpr int kSlots = 40;
constexpr int32_t kDay = 8640000;  // hundredths of a second
// Frames are paced at about 33 a second so that twinkles and meteors can be followed by eye.
constexpr int32_t kFrameGap = 3;
// Without a window the animation cannot be seen: it stops once both fades are complete.
constexpr int32_t kUnseenEnd = 300 + 8 * 63 + 8;
// Tries to find a lit star for a twinkle slot before the slot is left empty for this frame.
constexpr int kPickTries = 5000;

std::mt19937 g_random;

// Uniform in [0, 1).
double rnd() { return std::generate_canonical<double, 32>(g_random); }

int32_t since(int32_t from, int32_t to) {
    const int32_t d = to - from;
    return d < 0 ? d + kDay : d;
}

void setup() {
    IntroStateRec& s = INTROSTATE;
    GRAPHON();  // the palette registers map to colours 0..15
    set_palette(1, 0, 0, 0);
    set_palette(2, 0, 0, 0);
    set_palette(15, 0, 0, 0);
    g_random.seed(static_cast<uint32_t>(platform::clock_hundredths()));

    // Disc stars, brightest first: how many of each magnitude class.
    SCREENCOLOR(colour::White);
    const struct { int cls, count; } discs[] = {{3, 1}, {5, 1}, {7, 6}, {9, 16}, {11, 52}, {13, 163}, {15, 561}};
    for (const auto& d : discs)
        for (int i = 0; i < d.count; ++i) {
            const double x = 11.0 * rnd();
            const double y = 8.5 * rnd();
            SCREENCIRCLE(x, y, STARSTYLE.StarSize[d.cls]);
        }
    // The version under the title, fading in with the prompt; the pixel stars may cover it.
    SCREENCOLOR(colour::Green);
    const std::string version = kVersionText;
    SCREENTEXT(kVersionRow, static_cast<int16_t>(41 - version.size() / 2), version);
    for (int j = 1; j <= kStars; ++j) {
        s.StarX[j] = static_cast<int16_t>(640 * rnd());
        s.StarY[j] = static_cast<int16_t>(480 * rnd());
        WRITEPIXEL(s.StarX[j], s.StarY[j], 15);
    }
    SCREENCOLOR(colour::Green);
    SCREENTEXT(25, 30, "Hit any key to begin");
    GRAPHICTITLE();

    set_palette(15, 63, 63, 63);
    s.MeteorX = s.MeteorY = 0;
    s.Phase = -5;
    s.FirstPass = true;
    std::fill(std::begin(s.Ring), std::end(s.Ring), int16_t{0});
    s.LastBlue = s.LastGreen = 0;
    s.T0 = platform::clock_hundredths();
}

void fade(int32_t elapsed) {
    IntroStateRec& s = INTROSTATE;
    const auto blue = static_cast<int16_t>(std::min<int32_t>(63, elapsed / 8));
    if (blue != s.LastBlue) set_palette(1, 0, 0, blue);
    s.LastBlue = blue;
    const auto green = static_cast<int16_t>(std::clamp<int32_t>((elapsed - 300) / 8, 0, 63));
    if (green != s.LastGreen) set_palette(2, 0, green, 0);
    s.LastGreen = green;
}

// A pixel star under the meteor is the meteor's saved background, so that the meteor neither takes
// a twinkling star for a lit one nor puts back a star that has meanwhile changed.
int16_t* under_meteor(int j) {
    IntroStateRec& s = INTROSTATE;
    const int dx = s.StarX[j] - s.MeteorIX, dy = s.StarY[j] - s.MeteorIY;
    const bool flying = s.MeteorX != 0 || s.MeteorY != 0;
    return flying && std::abs(dx) <= 1 && std::abs(dy) <= 1 ? &s.Background[3 * (dy + 1) + dx + 1] : nullptr;
}

int16_t star_colour(int j) {
    if (const int16_t* b = under_meteor(j)) return *b;
    int16_t c = 0;
    READPIXEL(INTROSTATE.StarX[j], INTROSTATE.StarY[j], c);
    return c;
}

void set_star(int j, int16_t colour) {
    if (int16_t* b = under_meteor(j)) *b = colour;
    else WRITEPIXEL(INTROSTATE.StarX[j], INTROSTATE.StarY[j], colour);
}

// Five stars go dark each frame; seven frames later they are lit again.
void twinkle() {
    IntroStateRec& s = INTROSTATE;
    s.Phase = static_cast<int16_t>((s.Phase + 5) % kSlots);
    if (s.Phase == 35) s.FirstPass = false;
    for (int slot = s.Phase + 1; slot <= s.Phase + 5; ++slot) {
        s.Ring[slot] = 0;
        for (int tries = 0; tries < kPickTries; ++tries) {
            const int j = static_cast<int>(kStars * rnd()) + 1;
            if (star_colour(j) == 15) {
                s.Ring[slot] = static_cast<int16_t>(j);
                set_star(j, 0);
                break;
            }
        }
    }
    if (s.FirstPass) return;
    const int next = (s.Phase + 5) % kSlots;
    for (int slot = next + 1; slot <= next + 5; ++slot) {
        const int j = s.Ring[slot];
        if (j > 0) set_star(j, 15);
    }
}

// A meteor starts at a random place with a random head colour; the trail is about 0.6 of it.
void launch_meteor() {
    IntroStateRec& s = INTROSTATE;
    const auto a = static_cast<int16_t>(static_cast<int>(40 * rnd()) + 10);
    int16_t red = 10, green = 63, blue = a;
    if (rnd() < 0.7) {
        red = 63;
        green = a;
        blue = 10;
    }
    set_palette(4, red, green, blue);
    const int32_t w1 = green * 256 + blue, w2 = red * 256;
    set_palette(3, static_cast<int16_t>(w2 / 400), static_cast<int16_t>(w1 / 400),
                static_cast<int16_t>(nint(0.6 * (w1 % 256))));
    s.MeteorX = static_cast<float>(1 + 638 * rnd());
    s.MeteorY = static_cast<float>(1 + 478 * rnd());
    s.MeteorIX = static_cast<int16_t>(nint(s.MeteorX));
    s.MeteorIY = static_cast<int16_t>(nint(s.MeteorY));
    s.MeteorDX = static_cast<float>(0.5 + 3.5 * rnd());
    s.MeteorDY = static_cast<float>(1 + 4 * rnd());
    if (s.MeteorX > 540 || (s.MeteorX > 100 && rnd() > 0.5)) s.MeteorDX = -s.MeteorDX;
    if (s.MeteorY > 400) s.MeteorDY = -s.MeteorDY;
    READMETEOR(s.MeteorIX, s.MeteorIY, s.Background);
    const int16_t* b = s.Background;
    if (b[0] != 1 && b[2] != 1 && b[6] != 1 && b[8] != 1) {
        static constexpr int16_t kPattern[9] = {3, 4, 3, 4, 15, 4, 3, 4, 3};
        WRITEMETEOR(s.MeteorIX, s.MeteorIY, kPattern);
    }
}

void move_meteor() {
    IntroStateRec& s = INTROSTATE;
    const float x = s.MeteorX + s.MeteorDX, y = s.MeteorY + s.MeteorDY;
    if (!(x >= 1 && x < 638 && y >= 1 && y < 478)) {
        WRITEMETEOR(s.MeteorIX, s.MeteorIY, s.Background);
        s.MeteorX = s.MeteorY = 0;
        return;
    }
    s.MeteorX = x;
    s.MeteorY = y;
    const auto tx = static_cast<int16_t>(nint(x)), ty = static_cast<int16_t>(nint(y));
    while (s.MeteorIX != tx || s.MeteorIY != ty) {
        const auto sx = static_cast<int16_t>(std::clamp(tx - s.MeteorIX, -1, 1));
        const auto sy = static_cast<int16_t>(std::clamp(ty - s.MeteorIY, -1, 1));
        MOVEMETEOR(s.MeteorIX, s.MeteorIY, sx, sy);
    }
}

}  // namespace

void INTROSCREEN() {
    setup();
    IntroStateRec& s = INTROSTATE;
    int32_t last_frame = -1;
    for (;;) {
        const int32_t t = platform::clock_hundredths();
        if (KEYREADY() != 0) {
            WAITKEY();
            break;
        }
        const int32_t elapsed = since(s.T0, t);
        if (!platform::window_is_open() && elapsed >= kUnseenEnd) break;
        if (last_frame >= 0 && since(last_frame, t) < kFrameGap) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        last_frame = t;
        fade(elapsed);
        twinkle();
        if (s.MeteorX == 0 && s.MeteorY == 0) launch_meteor();
        move_meteor();
    }
    GRAPHOFF();
}
