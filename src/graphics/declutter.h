// Label placement of one map: every label is placed from a list of candidate positions around its
// object, the design's own position first, and takes the first that overlaps no label already placed
// and no mark of a brighter star or of a body; a label with no free position is dropped. The screen and
// the plot file get the same placement.
//
// Grid numbers, captions and track labels are placed when they are drawn (in that order of drawing, which
// is their order of priority); labels of bodies, stars and deep-sky objects wait until every mark of the
// map is drawn (declutter_end), then bodies go first and the rest brightest first.
//
// With MAPFLAGS.Declutter off, or outside a map's declutter_begin .. declutter_end, every label is drawn at
// once at the design's position, exactly as before; the boxes are still recorded for label_boxes, so the
// two ways can be compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/plotdevice.h"

// Priority classes, highest first.
enum class LabelClass { Fixed, Track, Body, Sky };

// One screen label: SCREENLABEL's arguments (page units) and its colour.
struct ScreenText {
    int16_t colour = 15;
    float size = 0.1063f;
    float x = 0.0f, y = 0.0f;
    std::string text;
};

// A label of one object: its screen text and, with a plot file open, its plot label (pen and label with
// a move to its reference point). The object is a mark of centre (x, y) and radius r in page units.
struct LabelRequest {
    LabelClass cls = LabelClass::Sky;
    double mag = 0.0;  // brightness within the class (smaller first)
    double objX = 0.0, objY = 0.0, objR = 0.0;
    std::vector<ScreenText> screen;
    bool plot = false;
    int16_t pen = 1;  // set by put_label: the pen chosen when the label was asked for
    std::vector<PlotLabel> plotLabels;
};

// An axis-aligned box, page units.
struct LabelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The rectangle a label's letters fill, turned with its baseline: four corners in order, page units.
struct LabelQuad {
    double x[4] = {}, y[4] = {};
};

// Starts a map: forgets the marks and labels of the last one.
void declutter_begin();
// A mark of a star, a deep-sky object or a body (Sun, Moon, planet): centre and radius in page units,
// the larger of its screen and plot-file sizes. A star's mark is left free by the labels of fainter
// objects; a deep-sky symbol and a body's mark by every label but the object's own.
enum class MarkKind { Star, DeepSky, Body };
void mark_disc(double x, double y, double r, double mag, MarkKind kind);
// Places (or queues) one label; returns whether it was drawn now (queued labels return true). A track
// label is never left out: when its own place and the places along and beside the track are all taken,
// it is drawn at its own place all the same.
bool put_label(const LabelRequest& request);
// Places and draws the queued labels. Called once the marks of the map are all drawn.
void declutter_end();

// The boxes of the labels drawn on the last map: on the screen and in the plot file (page units); cls
// its class, covers whether it was drawn over a mark it is to leave free.
struct DrawnLabel {
    LabelBox screen;
    bool plot = false;
    LabelQuad plotQuad;
    LabelClass cls = LabelClass::Sky;
    bool covers = false;
};
const std::vector<DrawnLabel>& label_boxes();
// Pairs of drawn labels whose screen boxes or plot boxes overlap.
int overlapping_pairs(const std::vector<DrawnLabel>& labels);

// The screen box of a SCREENLABEL text, and the page box of a plot label.
LabelBox screen_box(const ScreenText& s);
LabelQuad plot_quad(const PlotLabel& l);
LabelBox quad_bounds(const LabelQuad& q);
// True when the two rectangles share more than an edge.
bool quads_meet(const LabelQuad& a, const LabelQuad& b);
