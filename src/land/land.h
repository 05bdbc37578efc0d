// Land contours on horizon maps: outlines of coast, ridges and skylines around the site, given as
// places on the Earth (latitude, longitude, height), drawn where the observer sees them. Stretches that
// lie beyond the curve of the Earth are folded down onto the horizon line.
#pragma once

#include <cstdint>

// Draws every contour file of LANDOPTS.LandFiles (names separated by commas; a missing file is passed
// over) into the current horizon map: colour 10 on the screen, the current pen in the plot file. ESC
// stops the file being read, with a message on the message line; the files after it are still drawn.
//
// Binary files: records of three little-endian 16-bit integers, code, latitude and longitude in
// minutes of arc (east positive), all at sea level; a code above 9 that differs from the current one
// starts a new curve. A file is binary when its first record has code <= 8000, |latitude| <= 5400 and
// |longitude| <= 10800. Text files: one point a line, latitude and longitude in degrees and height in
// km, separated by blanks or commas; the whole file is one curve. Records that do not read (in a text
// file: fewer than three numbers, such as a comment line; in either kind a latitude or longitude out
// of range) are passed over without breaking the curve.
void LAND();

// Draws points 1..n of POINTBUF (projected by ATRANSFORM) as one polyline clipped to the frame.
// A point flagged in LANDWORK.Hidden is not drawn: the line runs to where the contour meets the
// horizon (the point moved up to HORIZON.HorizonElev) and starts again from the horizon where the
// contour comes back into view.
void DRAWCURVE3D(int16_t n);
