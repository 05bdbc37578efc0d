// The 640 x 480 page of palette indices that every screen routine draws into, and its palette.
#include <array>

#include "platform/font.h"
#include "platform/platform.h"
#include "platform/internal.h"

namespace platform {
namespace {

// The standard 16 colours of the PC (VGA default DAC values 0, 0x2A << 2, 0x3F << 2, brown's
// green at 0x15 << 2), as 0xRRGGBB.
constexpr std::array<uint32_t, 16> kStandardPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Row-major: column 3 of row 2 is at 2 * kWidth + 3. The writers mask colours with 15, so each
// entry stays a valid index into g_palette.
std::array<uint8_t, kWidth * kHeight> g_pixels{};
std::array<uint32_t, 16> g_palette = kStandardPalette;
// Raised by both palette setters, even when the colours end up the same, so a drawing kept from
// earlier can be recognised as made with old colours.
uint32_t g_palette_stamp = 0;

}  // namespace

uint8_t get_pixel(int column, int row) {
    if (column < 0 || column >= kWidth || row < 0 || row >= kHeight) return 0;
    return g_pixels[row * kWidth + column];
}

void set_pixel(int column, int row, uint8_t colour) {
    if (column < 0 || column >= kWidth || row < 0 || row >= kHeight) return;
    g_pixels[row * kWidth + column] = colour & 15;
    vector_pixel(column, row, colour & 15);
    mark_dirty();
}

// Both ends are included and are clipped to the page: -5 to 700 fills columns 0 to 639. A span
// wholly outside leaves first above last and changes nothing, not even the dirty flag.
void fill_span(int row, int first, int last, uint8_t colour) {
    if (row < 0 || row >= kHeight) return;
    if (first < 0) first = 0;
    if (last >= kWidth) last = kWidth - 1;
    if (first > last) return;
    uint8_t* p = &g_pixels[row * kWidth];
    for (int c = first; c <= last; ++c) {
        p[c] = colour & 15;
        vector_pixel(c, row, colour & 15);
    }
    mark_dirty();
}

void clear(uint8_t colour) {
    // The whole page goes to the vector side as one base colour, instead of one vector_pixel call
    // for each of its 307200 pixels.
    g_pixels.fill(colour & 15);
    vector_clear();
    vector_fill_base(colour & 15);
    mark_dirty();
}

// Points at the live page, not a copy: later drawing shows through it.
const uint8_t* pixels() { return g_pixels.data(); }

// Reading wraps the colour number, so 17 gives entry 1, whereas set_palette_rgb ignores anything
// outside 0 to 15.
uint32_t palette_rgb(int colour) { return g_palette[colour & 15]; }

uint32_t standard_rgb(int colour) { return kStandardPalette[colour & 15]; }

void set_palette_rgb(int colour, uint32_t rgb) {
    if (colour < 0 || colour > 15) return;
    g_palette[colour] = rgb & 0xFFFFFF;
    ++g_palette_stamp;
    mark_dirty();
}

void reset_palette() {
    g_palette = kStandardPalette;
    ++g_palette_stamp;
    mark_dirty();
}

uint32_t palette_stamp() { return g_palette_stamp; }

const uint8_t* font_glyph(uint8_t code) { return kFont8x16[code]; }

}  // namespace platform
