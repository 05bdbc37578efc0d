#include "graphics/pen.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "platform/platform.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

// The open plot file; empty between plots and after a failure.
std::unique_ptr<PlotDevice> g_plot;
// Character size of the labels that follow, centimetres.
float g_width = 0.1f, g_height = 0.16f;
int16_t g_pen = 1;  // pen chosen last

// Reports a plot-file failure (a message naming the file and the reason) on the console, and on
// standard error without a window, and drops the file, so the map is still drawn on the screen. The
// earlier plot file stays as it was.
void plot_failed(std::string what) {
    g_plot.reset();
    what += "; the map is drawn on the screen only.";
    platform::report_failure(what);
    write_con(" " + ANSICODES.Red.str() + what + ANSICODES.White.str());
}

// After each call into the back end: a failed file is reported and dropped.
void check() {
    if (g_plot && g_plot->failure()) plot_failed(g_plot->failure());
}

}  // namespace

bool plot_file_open() { return static_cast<bool>(g_plot); }

void INITIALIZELASER() {
    g_plot.reset();
    g_plot = open_plot_device(PLOTFILE.HPGLFile.str());
    check();
}

void CLOSELASER() {
    if (!g_plot) return;
    const bool ok = g_plot->finish();
    if (!ok) {
        plot_failed(g_plot->failure() ? g_plot->failure()
                                      : platform::file_failure("write plot file", PLOTFILE.HPGLFile.str(), ""));
        return;
    }
    g_plot.reset();
}

void pen_ink(int16_t colour) {
    SCREENCOLOR(colour);
    if (!g_plot) return;
    g_plot->ink(screen_colour());
    check();
}

void pen_move_to(int32_t ix, int32_t iy) {
    SCREENPLOT(XCRT(ix), YCRT(iy), 3);
    PENUP();
    MOVEPEN(ix, iy);
}

void pen_line_to(int32_t ix, int32_t iy) {
    SCREENPLOT(XCRT(ix), YCRT(iy), 2);
    PENDOWN();
    MOVEPEN(ix, iy);
}

void pen_stroke_at(int32_t ix, int32_t iy) {
    pen_move_to(ix, iy);
    PENDOWN();
}

void pen_lift() { PENUP(); }
void pen_lower() { PENDOWN(); }

void pen_symbol(int16_t k, int32_t ix, int32_t iy, std::string_view screen, float size, float x, float y) {
    SCREENLABEL(size, x, y, screen);
    LASERSYMBOL(k, ix, iy);
}

void pen_circle(int32_t ix, int32_t iy, CircleSize size, Fill fill) {
    if (size.screenR > 0.0) SCREENCIRCLE(XCRT(ix), YCRT(iy), fill == Fill::Outline ? size.screenR : -size.screenR);
    SCREENPLOT(XCRT(ix), YCRT(iy), 3);
    if (!g_plot || size.plotR < 0) return;
    g_plot->circle(ix, iy, size.plotR, fill == Fill::Solid && size.plotR >= 5);
    check();
}

void pen_circle_here(int32_t ix, int32_t iy, CircleSize size) {
    if (size.screenR > 0.0) SCREENCIRCLE(XCRT(ix), YCRT(iy), size.screenR);
    if (!g_plot || size.plotR < 0) return;
    g_plot->circle_at_pen(size.plotR);
    check();
}

void pen_polygon(int n, const int32_t* xs, const int32_t* ys, bool plot) {
    if (n < 1) return;
    if (plot && g_plot) {
        PENUP();
        MOVEPEN(xs[0], ys[0]);
        PENDOWN();
        for (int j = 1; j < n; ++j) MOVEPEN(xs[j], ys[j]);
        PENUP();
    }
    std::vector<double> px(n), py(n);
    for (int j = 0; j < n; ++j) {
        px[j] = XCRT(xs[j]);
        py[j] = YCRT(ys[j]);
    }
    SCREENFILL(static_cast<int16_t>(n), px.data(), py.data());
}

void pen_dot(int32_t ix, int32_t iy, int16_t colour) {
    SCREENPOINT(10.5f - 0.001f * static_cast<float>(ix), 7.9f - 0.001f * static_cast<float>(iy), colour);
}

void plot_legend(std::initializer_list<LegendEntry> entries) {
    if (!g_plot || !g_plot->in_colour()) return;
    const PageFrameRec& f = PAGEFRAME;
    constexpr float kW = 0.12f, kH = 0.19f;
    const double cell = 1.2 * kW * kPlotUnitsPerCm;  // about the sans font's mean advance
    const int32_t y = f.YMax + 550;
    int32_t at = f.XMin;  // plot x grows to the left: the entries are laid out leftwards from the frame's right
    std::vector<std::pair<LegendEntry, int32_t>> placed;
    for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) {
        placed.emplace_back(*it, at);
        at += static_cast<int32_t>(std::lround(cell * (std::string_view(it->words).size() + 1))) + 400;
    }
    g_plot->pen_up();
    for (const auto& [e, end] : placed) {
        g_plot->ink(e.colour);
        const int32_t words = static_cast<int32_t>(std::lround(cell * std::string_view(e.words).size()));
        g_plot->move(end + words + 350, y - 35);
        g_plot->pen_down();
        g_plot->move(end + words + 60, y - 35);
        g_plot->pen_up();
        PlotLabel l;
        l.text = e.words;
        l.x = end;
        l.y = y;
        l.move = true;
        l.width = kW;
        l.height = kH;
        l.align = LabelAlign::End;
        l.role = LabelRole::Caption;
        g_plot->label(l);
    }
    g_plot->ink(screen_colour());
    check();
}

void MOVEPEN(int32_t ix, int32_t iy) {
    if (!g_plot) return;
    g_plot->move(ix, iy);
    check();
}

void PENUP() {
    if (!g_plot) return;
    g_plot->pen_up();
    check();
}

void PENDOWN() {
    if (!g_plot) return;
    g_plot->pen_down();
    check();
}

void PENTHICK(float w) {
    if (!g_plot) return;
    g_plot->pen_width(w);
    check();
}

void PENCOLOR(int16_t p) {
    g_pen = p;
    if (!g_plot) return;
    g_plot->pen_select(p);
    check();
}

int16_t pen_number() { return g_pen; }

void SETSIZE(float w, float h) {
    g_width = w;
    g_height = h;
    if (!g_plot) return;
    g_plot->char_size(w, h);
    check();
}

void WINDOW(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!g_plot) return;
    g_plot->window(x1, y1, x2, y2);
    check();
}

void WINDOWOFF() {
    if (!g_plot) return;
    g_plot->window_off();
    check();
}

bool ONGRAPH(int32_t ix, int32_t iy) {
    return PAGEFRAME.XMin <= ix && ix <= PAGEFRAME.XMax && PAGEFRAME.YMin <= iy && iy <= PAGEFRAME.YMax;
}

void LASERSYMBOL(int16_t k, int32_t ix, int32_t iy) {
    if (!g_plot) return;
    g_plot->symbol(k, ix, iy);
    check();
}

void plot_label(const PlotLabel& label) {
    if (!g_plot) return;
    PlotLabel l = label;
    l.text = trim_right(label.text);
    g_plot->label(l);
    check();
}

PlotLabel label_here(std::string_view text, LabelRole role) {
    PlotLabel l;
    l.text = trim_right(text);
    l.role = role;
    l.width = g_width;
    l.height = g_height;
    if (g_plot) {
        l.x = g_plot->pen_x();
        l.y = g_plot->pen_y();
    }
    return l;
}

void PRINTLABEL(std::string_view text, LabelRole role) { plot_label(label_here(text, role)); }

void CENTERLABEL(std::string_view text, LabelRole role) {
    PlotLabel l = label_here(text, role);
    l.align = LabelAlign::Centre;
    plot_label(l);
}

void RIGHTLABEL(std::string_view text, LabelRole role) {
    PlotLabel l = label_here(text, role);
    l.align = LabelAlign::End;
    plot_label(l);
}

PlotLabel tilt_label_here(std::string_view text, double run, double rise, bool before) {
    PlotLabel l = label_here(text, LabelRole::Track);
    l.run = run;
    l.rise = rise;
    l.align = before ? LabelAlign::End : LabelAlign::Start;
    l.spaces = before ? -1.0 : 1.0;
    l.lines = -0.25;
    return l;
}

void TILTLABEL(std::string_view text, double run, double rise, bool before) {
    plot_label(tilt_label_here(text, run, rise, before));
}
