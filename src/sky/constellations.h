// Constellation figures: the lines between their stars and their names, from CONSTELL.TXT.
#pragma once

// Draws the figures' lines in a dim colour (on every back end) and asks for their names through the
// label placement; nothing when the file is not found.
void draw_constellations();
