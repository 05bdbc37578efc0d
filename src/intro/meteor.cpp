#include <cstdlib>

#include "graphics/display.h"
#include "intro/intro.h"
#include "state/intro.h"

namespace {

// Trail 3, head 4 and a white core.
constexpr int16_t kPattern[9] = {3, 4, 3, 4, 15, 4, 3, 4, 3};

}  // namespace

void READPIXEL(int16_t x, int16_t y, int16_t& colour) { colour = PIXELGET(x, y); }

void WRITEPIXEL(int16_t x, int16_t y, int16_t colour) { PIXELSET(x, y, colour); }

void READMETEOR(int16_t ix, int16_t iy, int16_t block[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            READPIXEL(static_cast<int16_t>(ix - 1 + c), static_cast<int16_t>(iy - 1 + r), block[3 * r + c]);
}

void WRITEMETEOR(int16_t ix, int16_t iy, const int16_t block[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            WRITEPIXEL(static_cast<int16_t>(ix - 1 + c), static_cast<int16_t>(iy - 1 + r), block[3 * r + c]);
}

void MOVEMETEOR(int16_t& ix, int16_t& iy, int16_t sx, int16_t sy) {
    int16_t* saved = INTROSTATE.Background;
    const int nx = ix + sx, ny = iy + sy;
    // Background under the new place: from the saved block where the old and new places overlap.
    int16_t next[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int x = nx - 1 + c, y = ny - 1 + r;
            const int oc = x - (ix - 1), orow = y - (iy - 1);
            if (oc >= 0 && oc < 3 && orow >= 0 && orow < 3) next[3 * r + c] = saved[3 * orow + oc];
            else READPIXEL(static_cast<int16_t>(x), static_cast<int16_t>(y), next[3 * r + c]);
        }
    // The pixels left behind get their background back.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int x = ix - 1 + c, y = iy - 1 + r;
            if (std::abs(x - nx) > 1 || std::abs(y - ny) > 1)
                WRITEPIXEL(static_cast<int16_t>(x), static_cast<int16_t>(y), saved[3 * r + c]);
        }
    for (int k = 0; k < 9; ++k) saved[k] = next[k];
    ix = static_cast<int16_t>(nx);
    iy = static_cast<int16_t>(ny);
    WRITEMETEOR(ix, iy, kPattern);
}
