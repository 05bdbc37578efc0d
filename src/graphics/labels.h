// Map text: the screen stroke-font writer, the width estimate used for placement, grid numbers, the
// number-text helpers and the satellite-track labeller. Positions are plot units or page units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/fixedtext.h"

// Draws text with the stroke font in the current colour, lower-left corner at page point (x, y),
// characters size page units high; a character without a glyph advances 4 cells.
void SCREENLABEL(float size, float x, float y, std::string_view text);
// Width in page units of text at size 1, from the label width table (multiply by the size).
void LABELSIZE(float& width, std::string_view text);
// One grid number at plot point (ix, iy), on the screen and in the plot file. code: 0 hour line of a
// Rectangular map, 1 its declination line, 2 Polar meridian, 3 Polar declination circle, 4 azimuth
// line, 5 elevation circle.
void CENTERNUM(int32_t ix, int32_t iy, double value, int16_t code);
// The longest start of text (whole characters, trailing blanks dropped) that is at most width page units
// wide at the given size.
std::string fit_label(std::string_view text, float size, float width);
// Shifts the text left over its leading blanks; an all-blank text is unchanged.
void REMOVELEADSPACE(std::string& text);
template <std::size_t N>
void REMOVELEADSPACE(FixedText<N>& text) {
    std::string s(text.view());
    REMOVELEADSPACE(s);
    text = s;
}
// Length of a number text less trailing blanks and zeros and a then trailing decimal point.
void NUMLEN(int16_t& n, std::string_view text);
// fits: both (ix, iy) and (ix + dx, iy + dy) lie in the map frame; with before the second point is
// (ix - dx, iy - dy).
void ROOMFORLABEL(bool& fits, int32_t ix, int16_t dx, int32_t iy, int16_t dy, bool before);
// Labels a satellite track with its name at end `which` (1: first point) of the segment from
// (ix1, iy1) to (ix2, iy2); with slot not -1 also the catalogue number of that satellite slot.
// The plot-file pen must stand at the anchor. fits tells whether the label has room on the map.
void LABELTRACK(int32_t ix1, int32_t iy1, int32_t ix2, int32_t iy2, int16_t which, std::string_view text, int16_t slot,
                bool& fits);
// The same with the catalogue number given (SatListRec::norad_text's form), empty for none.
void LABELTRACK(int32_t ix1, int32_t iy1, int32_t ix2, int32_t iy2, int16_t which, std::string_view text,
                const std::string& norad, bool& fits);

// The text CENTERNUM writes for a value and code, without the degree sign; degree tells whether one
// follows it.
std::string grid_num_text(double value, int16_t code, bool& degree);
