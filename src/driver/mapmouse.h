// The mouse on a drawn map: drag to pan, wheel to zoom about the pointer, double click to re-centre,
// a click for the read-out of the sky under the pointer. Each changes the map settings only; the
// driver draws the map again.
#pragma once

#include <cstdint>

// The wheel's factor per notch on the field of view.
constexpr double kWheelZoom = 1.25;

// The centre moves so that the sky follows a drag of dc columns and dr rows of device pixels.
void map_pan(int dc, int dr);
// One wheel notch at pixel (column, row): the field of view shrinks (in) or grows by kWheelZoom up
// to the projection's widest, and the centre moves so that the sky under the pixel stays under it.
// A Polar map keeps its pole on the frame's middle column, so zooming out far from that column can
// leave the place short of the pixel; it then comes as near as the map allows.
// False when the field of view is already at its limit (nothing changes).
bool map_zoom(int column, int row, bool in);
// The sky under pixel (column, row) becomes the centre.
void map_centre(int column, int row);
// The sky under pixel (column, row) as COORDSLABEL writes a centre, on the message line.
void map_readout(int column, int row);
