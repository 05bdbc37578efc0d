#include "graphics/pen.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/console.h"
#include "platform/platform.h"
#include "state/driver.h"
#include "state/fixedtext.h"
#include "state/graphics.h"
#include "state/menu.h"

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
    WRITECON(" " + ANSICODES.Red.str() + what + ANSICODES.White.str());
}

// After each call into the back end: a failed file is reported and dropped.
void check() {
    if (g_plot && g_plot->failure()) plot_failed(g_plot->failure());
}

}  // namespace

bool PLOTFILEOPEN() { return static_cast<bool>(g_plot); }

void INITIALIZELASER() {
    g_plot.reset();
    PENSTATE.PenUp = true;  // a new page starts with the pen up
    g_plot = OPENPLOTDEVICE(PLOTFILE.HPGLFile.str());
    check();
}

void CLOSELASER() {
    if (!g_plot) return;
    const bool ok = g_plot->finish();
    if (!ok) {
        plot_failed(g_plot->failure() ? g_plot->failure() : "Cannot write plot file " + PLOTFILE.HPGLFile.str());
        return;
    }
    g_plot.reset();
}

void MOVEPEN(int32_t ix, int32_t iy) {
    if (!g_plot) return;
    g_plot->move(ix, iy);
    check();
}

void PENUP() {
    PENSTATE.PenUp = true;
    if (!g_plot) return;
    g_plot->pen_up();
    check();
}

void PENDOWN() {
    PENSTATE.PenUp = false;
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

int16_t PENNUMBER() { return g_pen; }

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

void LASERCIRCLE(int32_t ix, int32_t iy, int16_t r) {
    if (!g_plot) return;
    g_plot->circle(ix, iy, std::abs(r), r <= -5);
    check();
}

void TAGCIRCLE() {
    if (!g_plot) return;
    g_plot->circle_at_pen(20);
    check();
}

bool ONGRAPH(int32_t ix, int32_t iy) {
    return PAGEFRAME.XMin <= ix && ix <= PAGEFRAME.XMax && PAGEFRAME.YMin <= iy && iy <= PAGEFRAME.YMax;
}

void LASERSYMBOL(int16_t k, int32_t ix, int32_t iy) {
    if (!g_plot) return;
    g_plot->symbol(k, ix, iy);
    PENSTATE.PenUp = g_plot->pen_is_up();
    check();
}

void PLOTLABEL(const PlotLabel& label) {
    if (!g_plot) return;
    PlotLabel l = label;
    l.text = trim_right(label.text);
    g_plot->label(l);
    PENSTATE.PenUp = g_plot->pen_is_up();
    check();
}

PlotLabel LABELHERE(std::string_view text, LabelRole role) {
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

void PRINTLABEL(std::string_view text, LabelRole role) { PLOTLABEL(LABELHERE(text, role)); }

void CENTERLABEL(std::string_view text, LabelRole role) {
    PlotLabel l = LABELHERE(text, role);
    l.align = LabelAlign::Centre;
    PLOTLABEL(l);
}

void RIGHTLABEL(std::string_view text, LabelRole role) {
    PlotLabel l = LABELHERE(text, role);
    l.align = LabelAlign::End;
    PLOTLABEL(l);
}

PlotLabel TILTLABELHERE(std::string_view text, double run, double rise, bool before) {
    PlotLabel l = LABELHERE(text, LabelRole::Track);
    l.run = run;
    l.rise = rise;
    l.align = before ? LabelAlign::End : LabelAlign::Start;
    l.spaces = before ? -1.0 : 1.0;
    l.lines = -0.25;
    return l;
}

void TILTLABEL(std::string_view text, double run, double rise, bool before) {
    PLOTLABEL(TILTLABELHERE(text, run, rise, before));
}
