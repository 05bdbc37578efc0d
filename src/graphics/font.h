// The stroke font of the map labels: 96 glyphs on a grid of font units, baseline at y = 0, capitals 6
// high, lower case 4, descenders to -2, most glyphs 0..4 wide. A point with negative x lifts the pen;
// the first point of a glyph and the first after a lift are moves, every other point is drawn to.
#pragma once

#include <cstdint>

constexpr int kGlyphCount = 96;

// First point of each glyph; entry kGlyphCount is the total number of points.
const int16_t* FONT_INDEX();
const int16_t* FONT_X();
const int16_t* FONT_Y();
// Glyph of a character code (0..255): "A".."Z" 0..25, "a".."z" 26..51, "0".."9" 52..61,
// "/", "#", "\", "+", "-", ".", "=", ":" 62..69, the degree sign (248) 70, the Greek lower-case letters
// alpha..omega (129..152) 71..94, the deep-sky mark (249) 95; -1 for a character without a glyph.
int GLYPHOF(unsigned char code);
// Largest x of a glyph, in font units.
int GLYPHWIDTH(int glyph);
