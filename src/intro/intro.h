// The animated title screen shown at start-up: a star field, the product name fading in, the prompt
// "Hit any key to begin", twinkling stars and meteors. The animation runs on the colour registers:
// colour 1 the title, 2 the prompt, 3 the meteor trail, 4 the meteor head, 15 the stars.
#pragma once

#include <cstdint>

// Shows the title screen until a key is pressed (the key is taken), then closes the graphics. With no
// window to show it in, it also ends by itself once the title and the prompt have faded in.
void INTROSCREEN();

// The product name in large filled letters, in colour 1.
void GRAPHICTITLE();

// One device pixel.
void READPIXEL(int16_t x, int16_t y, int16_t& colour);
void WRITEPIXEL(int16_t x, int16_t y, int16_t colour);
// The 3 x 3 pixels about (ix, iy), row by row from (ix - 1, iy - 1), into or from block.
void READMETEOR(int16_t ix, int16_t iy, int16_t block[9]);
void WRITEMETEOR(int16_t ix, int16_t iy, const int16_t block[9]);
// Moves the meteor drawn at (ix, iy) one pixel step (sx, sy in -1..1): the pixels it leaves get their
// saved background (INTROSTATE.Background) back, the background of the pixels it now covers is saved,
// and the meteor pattern is drawn at its new place, which (ix, iy) becomes.
void MOVEMETEOR(int16_t& ix, int16_t& iy, int16_t sx, int16_t sy);
