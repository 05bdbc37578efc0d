// The part the SVG and PDF back ends share: the plotter's pen model turned into strokes, circles and
// text on the upright page (upright_page_x, upright_page_y of plotdevice.h), which each back end then writes in its
// own format. Pen strokes are collected into one polyline until the pen lifts or the style changes.
#pragma once

#include <string>
#include <vector>

#include "graphics/plotdevice.h"

class VectorPage : public PlotDevice {
protected:
    struct Point {
        double x, y;
    };
    // Pen colour and stroke width in page units.
    struct Style {
        PenRgb pen;
        double width;
    };

    VectorPage() = default;
    bool in_colour() const override { return !plot_mono(); }
    // Strokes the polyline collected so far; the back ends call it before they end the page.
    void flush();
    const Style& style() const { return style_; }

    // A polyline of at least two points (a dot repeats its point).
    virtual void stroke(const std::vector<Point>& points) = 0;
    virtual void round(Point centre, double r, bool fill) = 0;
    // Text in UTF-8 with its anchor point on the baseline, the baseline turned by angle degrees
    // clockwise, letters em page units high (the font size), anchored at its start, middle or end.
    virtual void words(const std::string& utf8, Point anchor, double angle, double em, LabelAlign align) = 0;
    // Clips what follows to the rectangle until clip_end.
    virtual void clip_to(double x, double y, double w, double h) = 0;
    virtual void clip_end() = 0;

private:
    void lift() override;
    void lower() override;
    void go(int32_t ix, int32_t iy) override;
    void select(int16_t pen) override;
    void width(float mm) override;
    void tint(int16_t colour) override;
    void size(float w, float h) override;
    void clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void unclip() override;
    void disc(int32_t ix, int32_t iy, int32_t r, bool fill) override;
    void ring(int32_t r) override;
    void text(const PlotLabel& l) override;

    // The colour of the pen chosen last, or with inked (colour plots) of the screen colour given last.
    void recolour();

    Style style_{pen_rgb(1), 0.3 * kPlotUnitsPerCm / 10.0};
    int16_t pen_ = 1, ink_ = 15;
    bool inked_ = false;
    std::vector<Point> line_;  // the polyline being drawn; empty with the pen up
    bool clipped_ = false;
};

// Where the upright page goes on the paper of plot_paper: the paper's size in its own units (thousandths
// of an inch) and the transform of page units to them, x' = dx + scale x, y' = dy + scale y. The drawing
// (the frame, its grid numbers and the captions under it) is scaled to the paper less margins of at
// least 6 mm and centred on it.
struct PageLayout {
    double paper_w, paper_h, scale, dx, dy;
};
PageLayout page_layout();
// Margin of the drawing on every side of the paper, millimetres.
constexpr double kPaperMarginMm = 6.5;

// The cap height of the sans font the labels are set in, as a share of its font size.
constexpr double kSansCapHeight = 0.729;
