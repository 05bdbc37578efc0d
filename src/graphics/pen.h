// The pen layer: HP-GL commands for the plot file named by PLOTFILE.HPGLFile, written record by record.
// Coordinates are plot units passed unchanged as plotter units, so in plotter axes the drawing is the
// screen picture turned by 180 degrees; labels are written with direction -1,0 to stay upright there.
// The pen layer never touches the screen. Callers guard their calls with PENSTATE.HPGL.
//
// Records: the first character is a control character that is not written; ' ' starts a new line
// (CR LF before the text, except for the file's first record), '&' continues the line, an empty record
// is a bare line break.
//
// When the plot file cannot be created or written, a red console message says so once, further
// records are dropped, and drawing goes on on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Opens (creates or replaces) the plot file and writes the initialisation record.
void INITIALIZELASER();
// Writes the closing record and closes the file.
void CLOSELASER();
// Moves to (ix, iy); draws when the pen is down. Every 100th pair is followed by a line break.
void MOVEPEN(int32_t ix, int32_t iy);
// Write "PU" / "PD" only when the pen state changes.
void PENUP();
void PENDOWN();
// Pen width in millimetres.
void PENTHICK(float w);
// Pen number, one digit.
void PENCOLOR(int16_t p);
// Character width and height in centimetres.
void SETSIZE(float w, float h);
// Clipping window in plot units, smaller corner first; WINDOWOFF removes it.
void WINDOW(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void WINDOWOFF();
// Circle of radius |r| plot units; r <= -5 also fills it with a 360 degree wedge.
void LASERCIRCLE(int32_t ix, int32_t iy, int16_t r);
// Circle of radius 20 about the current pen position.
void TAGCIRCLE();
// True when (ix, iy) lies in the map frame of PAGEFRAME, bounds included.
bool ONGRAPH(int32_t ix, int32_t iy);
// Glyph 70 + k of the stroke font as pen strokes with its origin at (ix, iy), 10.5 plot units per
// font unit: k = 1..24 the Greek letters alpha..omega, 25 the deep-sky mark.
void LASERSYMBOL(int16_t k, int32_t ix, int32_t iy);

// Label records at the current pen position, text less trailing blanks; a blank text writes nothing.
// PRINTLABEL starts at the pen, CENTERLABEL centres on it, RIGHTLABEL ends at it; TILTLABEL writes along
// the direction (run, rise), ending one character before the pen when before is true, else starting
// one character after it.
void PRINTLABEL(std::string_view text);
void CENTERLABEL(std::string_view text);
void RIGHTLABEL(std::string_view text);
void TILTLABEL(std::string_view text, double run, double rise, bool before);

// Writes one record to the open plot file (used by the label writers); nothing when no file is open.
void PLOTRECORD(std::string_view record);
// True while a plot file is open and has not failed.
bool PLOTFILEOPEN();
