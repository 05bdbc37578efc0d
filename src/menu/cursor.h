// Re-centring a finished map: a cross cursor and a viewport box drawn pixel by pixel over the map
// (CURSORVIEW), a read-out of the sky coordinates under the cross on the message line, and the new
// centre and field of view written into the map settings.
#pragma once

#include <cstdint>

// Interactive re-centring after a map. The cursor-pad keys move the cross inside the frame (faster
// while keys follow each other within 0.15 s), "+" and "-" shrink and grow the box, Return accepts
// the centre under the cross and scales the field of view by the box (moved = true), ESC restores
// the old centre and keeps the field of view (moved = false). Cross and box stay on the screen.
// first, when not 0, is the mouse key that started the tool (platform::kMouseLeft, kWheelUp,
// kWheelDown): a click puts the cross at the pointer with its read-out, a second click re-centres
// there like Return, the wheel puts the cross at the pointer and shrinks ("+") or grows ("-") the box
// about it; a right click is ESC. "-" may grow the box past the frame, up to the widest field of view
// of the projection.
void MOUSE(bool& moved, int16_t first = 0);

// Save the pixels under the cross or the box into CURSORVIEW.
void READCURSOR();
void READVIEWPORT();
// Colour 0 writes the saved pixels back; any other colour draws the shape in that colour.
void WRITECURSOR(int16_t colour);
void WRITEVIEWPORT(int16_t colour);

// Device pixels of the 640 x 480 screen and plot units, by the fixed formulas of the cursor tool.
int16_t pixel_column(int32_t ix);
int16_t pixel_row(int32_t iy);
int16_t plot_x(int16_t column);
int16_t plot_y(int16_t row);

// The sky under plot point (ix, iy) of the map last laid out (map_geometry): right ascension in hours
// and declination in degrees, or azimuth and elevation in degrees on a horizon map. lon0, lat0: the
// map's centre (a Polar map is read about its pole through it).
void sky_under_point(double ix, double iy, double lon0, double lat0, double& lon, double& lat);
