// Shared records of the graphics subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// The 16 screen colours of the PC palette by index, for SCREENCOLOR and the records' colour tables.
namespace colour {
constexpr int16_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7;
constexpr int16_t DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12;
constexpr int16_t LightMagenta = 13, Yellow = 14, White = 15;
}  // namespace colour

// Records are added below this line.

// Whether maps also go to the plot file.
struct PenStateRec {
    int16_t PlotUnit = 13;
    bool HPGL = false;
};
inline PenStateRec PENSTATE;

// How maps look off the screen: PlotColour "Colour" (SVG and PDF in the screen's colours on paper) or
// "Mono" (the pen colours, black lines); PageSize "Letter", "A4" or "A3" for SVG and PDF, landscape;
// PngSize "WxH" of the PNG pictures, each side 16 to 8192.
struct PlotStyleRec {
    FixedText<8> Colour = "Colour";
    FixedText<8> Page = "Letter";
    FixedText<12> PngSize = "640x480";
};
inline PlotStyleRec PLOTSTYLE;

// Name of the HP-GL plot file.
struct PlotFileRec {
    FixedText<40> HPGLFile = "VSP48.PLT";
};
inline PlotFileRec PLOTFILE;

// Cross cursor and viewport box of the re-centring tool, in device pixels (column 0 at the left, row
// 0 at the top), with the map pixels saved under them so they can be erased without a redraw.
struct CursorViewRec {
    int16_t CursorX = 319, CursorY = 246;  // centre of the cross
    int16_t FrameLeft = 54, FrameRight = 584, FrameTop = 45, FrameBottom = 447;
    int16_t BoxLeft = 54, BoxRight = 584, BoxTop = 45, BoxBottom = 447;
    int16_t CursorSave[2][9] = {};  // under the horizontal and the vertical arm
    int16_t BoxSave[2][30] = {};    // under the corner marks of the left and of the right side
};
inline CursorViewRec CURSORVIEW;
