// The stroke font of the map labels: 96 glyphs on a grid of font units, baseline at y = 0, capitals 6
// high, lower case 4, descenders to -2, most glyphs 0..4 wide. A point with negative x lifts the pen;
// the first point of a glyph and the first after a lift are moves, every other point is drawn to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int kGlyphCount = 130;

// First point of each glyph; entry kGlyphCount is the total number of points.
const int16_t* font_index();
const int16_t* font_x();
const int16_t* font_y();
// Glyph of a character code (0..255): "A".."Z" 0..25, "a".."z" 26..51, "0".."9" 52..61,
// "/", "#", "\", "+", "-", ".", "=", ":" 62..69, the degree sign (248) 70, the Greek lower-case letters
// alpha..omega (129..152) 71..94, the deep-sky mark (249) 95, "," "_" "(" ")" "%" "'" '"' "!" "?" "&"
// "@" "[" "]" 96..108; -1 for a character without a glyph. 109 is the placeholder, 110..129 the accented
// Latin letters (reached through glyph_of_char).
int glyph_of(unsigned char code);

// Map text is UTF-8 with the map's own one-byte codes beside it: a byte that does not start a valid
// UTF-8 sequence is one character, a Greek letter (129..152), the degree sign (248) or the deep-sky mark
// (249) of the map, else a code page 437 character of old PC text. Those map codes come back as
// kMapCodeBase + code.
constexpr char32_t kMapCodeBase = 0xF700;
// The character at text[pos] (pos < text.size()); pos moves past it.
char32_t next_label_char(std::string_view text, std::size_t& pos);
// Glyph of a character as next_label_char returns it, -1 when the font has none.
int glyph_of_char(char32_t c);
// The glyph drawn for a visible character without a glyph of its own.
int placeholder_glyph();
// Largest x of a glyph, in font units.
int glyph_width(int glyph);
