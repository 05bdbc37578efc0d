// The 8 x 16 screen font of the graphics page (generated into font8x16.cpp by tools/psf_to_font.py).
#pragma once

#include <cstdint>

namespace platform {

// 256 glyphs in the order of the PC character set, 16 rows each, bit 7 of a row the leftmost pixel.
extern const uint8_t kFont8x16[256][16];

}  // namespace platform
