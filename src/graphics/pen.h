// The pen layer: the one interface every map routine draws through, in plot units. Each drawing call
// (pen_ink, pen_move_to, pen_line_to, pen_stroke_at, pen_circle, pen_polygon, pen_dot) goes to the screen, the
// 640 x 480 logical page, and, while one is open, to the plot file named by PLOTFILE.HPGLFile, whose
// format is its back end's (graphics/plotdevice.h): SVG for ".svg", PDF for ".pdf", else HP-GL.
// The plot-file calls below them (MOVEPEN, PENUP, LASERCIRCLE, labels, ...) reach the plot file only.
//
// When the plot file cannot be created or written, a red console message says so once, the file is
// dropped, and drawing goes on on the screen.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "graphics/plotdevice.h"

// Colour of what follows, a screen colour 0..15: the screen draws in it, the SVG and PDF back ends in
// its colour on paper (PlotColour=Mono: the pen colours instead); HP-GL keeps its pen numbers.
void pen_ink(int16_t colour);
// Lifts the pen and moves it to (ix, iy).
void pen_move_to(int32_t ix, int32_t iy);
// Lowers the pen and draws to (ix, iy).
void pen_line_to(int32_t ix, int32_t iy);
// Lifts the pen, moves it to (ix, iy) and lowers it there: a stroke starts at that point.
void pen_stroke_at(int32_t ix, int32_t iy);
// Lifts the pen, or lowers it where it stands (the screen has no pen to lift).
void pen_lift();
void pen_lower();

// ScreenSolid: a disc on the screen, its outline on paper.
enum class Fill { Outline, Solid, ScreenSolid };
// A circle about (ix, iy), of radius plotR plot units in the plot file and screenR page units on the
// screen, each the size its back end shows the object at; a negative plotR or a screenR of 0 leaves that
// back end alone. In the plot file a solid circle under 5 plot units is its outline (the pen covers it).
// The pen ends up at the centre.
struct CircleSize {
    int32_t plotR = 0;
    double screenR = 0.0;
};
void pen_circle(int32_t ix, int32_t iy, CircleSize size, Fill fill);
// An outline circle about the pen, which stands at (ix, iy): a plotter draws it without moving.
void pen_circle_here(int32_t ix, int32_t iy, CircleSize size);
// A closed outline through n points of plot units: filled on the screen, drawn as its outline in the
// plot file (plot false: on the screen only, a shading the paper does without).
void pen_polygon(int n, const int32_t* xs, const int32_t* ys, bool plot = true);
// Glyph 70 + k of the stroke font as a mark: in the plot file with its origin at (ix, iy) as LASERSYMBOL
// draws it, on the screen as the font's character `screen` at page point (x, y), size page units high
// (SCREENLABEL), each the size its back end shows marks at.
void pen_symbol(int16_t k, int32_t ix, int32_t iy, std::string_view screen, float size, float x, float y);
// One screen pixel in the given colour at (ix, iy), the faintest mark; the plot file draws nothing.
void pen_dot(int32_t ix, int32_t iy, int16_t colour);

// A legend of colours at the right-hand end of the title row under the frame, each entry a short line in
// its screen colour and its words, in plot files that show colours (the screen's title block has no
// room, HP-GL pens have no meaning of their own); rightmost entry last.
struct LegendEntry {
    int16_t colour;
    const char* words;
};
void plot_legend(std::initializer_list<LegendEntry> entries);

// Opens (creates or replaces) the plot file and starts its page; a new map replaces the file.
void INITIALIZELASER();
// Ends the page and closes the file.
void CLOSELASER();
// True while a plot file is open and has not failed.
bool plot_file_open();
// Moves to (ix, iy); draws when the pen is down.
void MOVEPEN(int32_t ix, int32_t iy);
// Lift or lower the pen; a repeated call does nothing.
void PENUP();
void PENDOWN();
// Pen width in millimetres.
void PENTHICK(float w);
// Pen number, one digit; pen_number is the one chosen last.
void PENCOLOR(int16_t p);
int16_t pen_number();
// Character width and height in centimetres of the labels that follow.
void SETSIZE(float w, float h);
// Clipping window in plot units, smaller corner first; WINDOWOFF removes it.
void WINDOW(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void WINDOWOFF();
// True when (ix, iy) lies in the map frame of PAGEFRAME, bounds included.
bool ONGRAPH(int32_t ix, int32_t iy);
// Glyph 70 + k of the stroke font as pen strokes with its origin at (ix, iy), 10.5 plot units per
// font unit: k = 1..24 the Greek letters alpha..omega, 25 the deep-sky mark.
void LASERSYMBOL(int16_t k, int32_t ix, int32_t iy);

// One label as it stands; its size is the label's own. A blank text writes nothing (but the move).
void plot_label(const PlotLabel& label);
// The current character size (SETSIZE) and pen position, for labels built by the caller.
PlotLabel label_here(std::string_view text, LabelRole role);

// Labels at the current pen position in the current size, upright, text less trailing blanks.
// PRINTLABEL starts at the pen, CENTERLABEL centres on it, RIGHTLABEL ends at it; TILTLABEL writes a
// track label along the direction (run, rise), ending one cell before the pen when before is true, else
// starting one cell after it, centred across the track.
void PRINTLABEL(std::string_view text, LabelRole role = LabelRole::Name);
void CENTERLABEL(std::string_view text, LabelRole role = LabelRole::Name);
void RIGHTLABEL(std::string_view text, LabelRole role = LabelRole::Name);
void TILTLABEL(std::string_view text, double run, double rise, bool before);
// The label TILTLABEL writes, for a caller that writes it itself.
PlotLabel tilt_label_here(std::string_view text, double run, double rise, bool before);
