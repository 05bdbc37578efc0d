// The sky content of a map: DRAWSKY and the star pass over the catalogue.
#pragma once

#include <cstdint>

// Draws everything on the map that is not a grid, a track or a land outline: the Sun, the Moon and the
// planets, the stars of the catalogue, star names (MAPFLAGS.LabelStars) and deep-sky objects
// (MAPFLAGS.DeepSky). With listOnly it lists the Sun, Moon and planets on the text console instead and
// waits for a key. Horizon maps are drawn for the equinox of date.
void DRAWSKY(bool listOnly);

// The star pass: reads the catalogue records of SKYRANGE's right-ascension range, corrects them to the
// map's epoch and equinox, and draws them 300 at a time; after each batch of 300 a waiting key is read
// and ESC ends the pass. Returns the number of stars accepted into batches (drawn or off the frame).
int32_t plot_sky_stars();

// Draws points 1..n of POINTBUF (PtX, PtY, PtMag) as stars on the screen and, when a plot file is open,
// in the plot file; points off the frame or on the Sun's or the Moon's disc are left out.
void PLOTSTARS(int16_t n);

// True when plot point (ix, iy) lies on the disc of the Sun or the Moon in SUNMOONDISC.
bool BLOCKED(int32_t ix, int32_t iy);

// Magnitude class 0..16 of a magnitude on the scale of STARSTYLE.
int16_t star_class(float mag);

// Screen symbol of a star of magnitude mag at symbol scale: s, its radius in page units (negative), and
// colour, the pixel colour of its class. True for a filled disc of radius |s| (drawn in colour 15),
// false for a single pixel.
bool star_symbol(float mag, float scale, float& s, int16_t& colour);

// Radius in plot units of a star's plot-file circle (filled from 5 up), for magnitude mag and symbol
// scale.
int16_t plot_star_radius(float mag, float scale);

// Records of the star passes for the current SKYRANGE and STARINDEX, found in the open catalogue:
// first[i] .. last[i] for i < count (count 1, or 2 when the range wraps through 0 h).
void star_ra_passes(int32_t first[2], int32_t last[2], int16_t& count);
