// The plot-output interface: one map drawn with a pen in plot units, written to a plot file by one of
// the back ends (HP-GL, SVG, PDF), chosen by the file name's extension.
//
// Plot units are integers, thousandths of an inch on the 11 x 8.5 inch landscape page; ix grows towards
// the left of the upright page and iy downward (page x = 10.5 - 0.001 ix, height above the bottom
// edge = 7.9 - 0.001 iy). A pen plotter that takes the units unchanged draws the page turned by 180
// degrees; every back end draws the same picture.
//
// The model is a pen plotter's: the pen is up or down, a move draws when it is down, a circle or a label
// leaves the pen where a plotter leaves it. Character sizes are those of a plotter's characters: a
// character cell is 1.5 character widths wide and a line 2 character heights high, at 400 plot units
// per centimetre (the plotter's own unit), so labels keep their place against the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Which point of the text a label's reference point (after its character move) names.
enum class LabelAlign { Start, Centre, End };

// What a label is for: captions stand outside the frame; names belong to an object of the map; track
// labels run along a satellite track; grid numbers belong to a grid line.
enum class LabelRole { Caption, Name, Track, GridNumber };

// One label, with everything a back end (or a placement layer in front of it) needs.
struct PlotLabel {
    // The text without trailing blanks; code 248 is the degree sign, 129..152 the Greek lower-case
    // letters alpha..omega.
    std::string text;
    // Reference point, plot units. With move the pen first moves there (a plain move: it draws when the
    // pen is down, so callers lift it); without, the pen stands there already.
    int32_t x = 0, y = 0;
    bool move = false;
    // Character width and cap height, centimetres.
    float width = 0.1f, height = 0.16f;
    // Baseline direction in plot axes, a unit vector; -1, 0 reads upright on the page.
    double run = -1.0, rise = 0.0;
    // Character move from the reference point before the text is placed: cells along the baseline and
    // lines across it, towards the top of the letters.
    double spaces = 0.0, lines = 0.0;
    LabelAlign align = LabelAlign::Start;
    LabelRole role = LabelRole::Name;
};

// Where a label lies, in plot units (double): the plotter's text starts at start and advances cell per
// character along dir; up points to the top of the letters; anchor is the aligned point (the start,
// middle or end of the text's ink); cap is the cap height. chars counts the characters less degree signs.
struct LabelPlace {
    double start_x, start_y, anchor_x, anchor_y;
    double dir_x, dir_y, up_x, up_y;
    double cell, line, cap;
    int chars;
    // The pen position after the label, where a plotter leaves it.
    int32_t end_x, end_y;
};
LabelPlace place_label(const PlotLabel& label);

// PlotColour=Mono (any case): SVG and PDF draw in the pen colours, as HP-GL plotters do.
bool plot_mono();
// The landscape paper of SVG and PDF files named by PageSize (Letter, A4 or A3, any case; Letter for
// another name), in millimetres.
struct Paper {
    double width_mm, height_mm;
};
Paper plot_paper();

// Plot units per centimetre for character sizes and pen widths.
constexpr double kPlotUnitsPerCm = 400.0;

// A label's text in UTF-8: the degree sign and the Greek letters as their Unicode characters, other
// codes above 127 as Latin-1, control characters dropped.
std::string label_utf8(std::string_view text);

// The colour of pen 1..8 on white paper, as 0..255 red, green, blue: 1 black, 2 red, 3 green, 4 blue,
// 5 cyan, 6 magenta, 7 yellow (deepened to show on white), 8 black; any other pen draws nothing (none).
struct PenRgb {
    bool none;
    unsigned char red, green, blue;
};
PenRgb pen_rgb(int16_t pen);
// The colour on white paper of screen colour 0..15: the hue the black screen shows, deep enough to
// read on white (white itself is black, black is none).
PenRgb paper_rgb(int16_t colour);

// The upright page in plot units, as the SVG and PDF back ends draw it: page x from the left edge is
// 10500 - ix, depth from the top edge 600 + iy, on a Letter page of 11000 x 8500 units (page_layout of
// graphics/vectorpage.h fits it to the paper).
inline double upright_page_x(double ix) { return 10500.0 - ix; }
inline double upright_page_y(double iy) { return 600.0 + iy; }

class PlotDevice {
public:
    virtual ~PlotDevice() = default;
    PlotDevice(const PlotDevice&) = delete;
    PlotDevice& operator=(const PlotDevice&) = delete;

    // Lifts or lowers the pen; nothing when it is so already.
    void pen_up();
    void pen_down();
    bool pen_is_up() const { return up_; }
    // Moves to (ix, iy), drawing when the pen is down.
    void move(int32_t ix, int32_t iy);
    // Pen number (1..8; 0 puts the pen away) and width in millimetres.
    void pen_select(int16_t pen) { select(pen); }
    void pen_width(float mm) { width(mm); }
    // The screen colour (0..15) of what follows; only back ends that draw in colour use it.
    void ink(int16_t colour) { tint(colour); }
    // Whether the file shows the screen's colours (SVG and PDF unless Mono).
    virtual bool in_colour() const { return false; }
    // Character width and cap height in centimetres for the labels that follow.
    void char_size(float w, float h) { size(w, h); }
    // Clips what follows to the rectangle, smaller corner first; window_off removes the clip.
    void window(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { clip(x1, y1, x2, y2); }
    void window_off() { unclip(); }
    // Circle of radius r plot units about (ix, iy), filled with fill; the pen ends at the centre.
    void circle(int32_t ix, int32_t iy, int32_t r, bool fill);
    // Circle of radius r about the pen.
    void circle_at_pen(int32_t r) { ring(r); }
    void label(const PlotLabel& l);
    // Glyph 70 + k of the stroke font as pen strokes, origin at (ix, iy), 10.5 plot units per font unit,
    // mirrored through the origin as the plot is: k = 1..24 the Greek letters alpha..omega, 25 the
    // deep-sky mark. Ends with the pen up.
    void symbol(int16_t k, int32_t ix, int32_t iy);
    // Ends the page and closes the file; false when it could not be written.
    virtual bool finish() = 0;
    // Set once the file cannot be created or written: a message naming the file and the reason
    // ("Cannot write plot file x.plt: No space left on device"), else nullptr.
    virtual const char* failure() const = 0;

    int32_t pen_x() const { return x_; }
    int32_t pen_y() const { return y_; }

protected:
    PlotDevice() = default;
    virtual void lift() = 0;
    virtual void lower() = 0;
    // The pen goes to (ix, iy) from (pen_x, pen_y), drawing when it is down.
    virtual void go(int32_t ix, int32_t iy) = 0;
    virtual void select(int16_t pen) = 0;
    virtual void width(float mm) = 0;
    virtual void tint(int16_t) {}
    virtual void size(float w, float h) = 0;
    virtual void clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void unclip() = 0;
    virtual void disc(int32_t ix, int32_t iy, int32_t r, bool fill) = 0;
    virtual void ring(int32_t r) = 0;
    // Writes the label's text; the pen moves (move) and Greek symbols (strokes) are the back end's.
    virtual void text(const PlotLabel& l) = 0;

private:
    bool up_ = true;
    int32_t x_ = 0, y_ = 0;
};

// Starts a page for the plot file in the format its extension names: ".svg" SVG, ".pdf" PDF (any
// case), anything else HP-GL. The page replaces the file whole at finish(); until then the earlier
// file stays. When the page cannot be started (no temporary file beside the plot file, a name that is
// not a regular file), failure() says so from the start.
std::unique_ptr<PlotDevice> open_plot_device(const std::string& path);
