#include "graphics/pen.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "graphics/font.h"
#include "menu/console.h"
#include "state/driver.h"
#include "state/graphics.h"
#include "state/menu.h"
#include "state/numfmt.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The open plot file; empty between plots and after a failure.
std::unique_ptr<std::FILE, FileCloser> g_plot;
// Whether any record was written to the current file (the first one starts without a line break).
bool g_any_record = false;
// Coordinate pairs written since the last periodic line break; kept across plots.
int16_t g_pairs = 0;

constexpr char kEtx = 3;
constexpr char kEsc = 27;

// Reports a plot-file failure on the console and drops the file, so the map is still drawn on the screen.
void plot_failed(const char* what) {
    g_plot.reset();
    WRITECON(" " + ANSICODES.Red.str() + what + " plot file " + PLOTFILE.HPGLFile.str() +
             "; the map is drawn on the screen only." + ANSICODES.White.str());
}

// A coordinate in Zw; a value outside the field is written as a plain signed number, which an HP-GL
// reader takes just as well, rather than as asterisks.
std::string coord(long long v, int w) {
    std::string z = format_z(v, w);
    return z[0] == '*' ? std::to_string(v) : z;
}

std::string trim_right(std::string_view t) {
    std::size_t n = t.size();
    while (n > 0 && t[n - 1] == ' ') --n;
    return std::string(t.substr(0, n));
}

}  // namespace

void PLOTRECORD(std::string_view record) {
    if (!g_plot) return;
    std::string out;
    if (record.empty()) {
        out = "\r\n";
    } else {
        if (record[0] != '&' && g_any_record) out = "\r\n";
        out.append(record.substr(1));
    }
    g_any_record = true;
    if (std::fwrite(out.data(), 1, out.size(), g_plot.get()) != out.size()) plot_failed("Cannot write");
}

bool PLOTFILEOPEN() { return static_cast<bool>(g_plot); }

// Creates or replaces the file and writes the reset, handshake and initialisation commands: pen 1,
// solid fill, solid lines, pen up. The pair counter is not reset: it runs on across plots.
void INITIALIZELASER() {
    g_plot.reset();
    g_any_record = false;
    PENSTATE.PenUp = true;  // the record below lifts the pen
    g_plot.reset(std::fopen(PLOTFILE.HPGLFile.str().c_str(), "wb"));
    if (!g_plot) {
        plot_failed("Cannot create");
        return;
    }
    std::string r = " ";
    r += kEsc;
    r += ".(;";
    r += kEsc;
    r += ".I81;;17:";
    r += kEsc;
    r += ".N;19:IN;SC;PU;SP1;FT3,1,0;LT;";
    PLOTRECORD(r);
}

void CLOSELASER() {
    PLOTRECORD("&PUPA0,0;SP;");
    if (!g_plot) return;
    std::FILE* f = g_plot.release();
    if (std::ferror(f) != 0 || std::fclose(f) != 0) plot_failed("Cannot write");
}

void MOVEPEN(int32_t ix, int32_t iy) {
    if (!g_plot) return;
    PLOTRECORD("&PA" + coord(ix, ix < 10000 ? 4 : 5) + "," + coord(iy, 4));
    if (++g_pairs >= 100) {
        PLOTRECORD("");
        g_pairs = 0;
    }
}

void PENUP() {
    if (!PENSTATE.PenUp) PLOTRECORD("&PU");
    PENSTATE.PenUp = true;
}

void PENDOWN() {
    if (PENSTATE.PenUp) PLOTRECORD("&PD");
    PENSTATE.PenUp = false;
}

void PENTHICK(float w) { PLOTRECORD(" PT" + format_f(w, 4, 1) + ";"); }

void PENCOLOR(int16_t p) { PLOTRECORD(" SP" + format_i(p, 1) + ";"); }

void SETSIZE(float w, float h) { PLOTRECORD(" SI" + format_f(w, 3, 1) + "," + format_f(h, 3, 2) + ";"); }

void WINDOW(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    PLOTRECORD(" IW" + coord(x1, 4) + "," + coord(y1, 4) + "," + coord(x2, 4) + "," + coord(y2, 4));
}

void WINDOWOFF() { PLOTRECORD(" IW"); }

void LASERCIRCLE(int32_t ix, int32_t iy, int16_t r) {
    PLOTRECORD(" PA" + coord(ix, 4) + "," + coord(iy, 4) + ";CI" + coord(std::abs(r), 4) + ";");
    if (r <= -5) PLOTRECORD("&WG" + coord(-r, 4) + ",0,360;");
}

void TAGCIRCLE() { PLOTRECORD("&CI20;"); }

bool ONGRAPH(int32_t ix, int32_t iy) {
    return PAGEFRAME.XMin <= ix && ix <= PAGEFRAME.XMax && PAGEFRAME.YMin <= iy && iy <= PAGEFRAME.YMax;
}

// The glyph's points are mirrored through the origin, as the whole plot is, so the symbol stands upright
// in plotter axes. The leading PENUP keeps a pen left down by the caller from drawing to the first point.
void LASERSYMBOL(int16_t k, int32_t ix, int32_t iy) {
    const int g = 70 + k;
    if (g < 0 || g >= kGlyphCount) return;
    PENUP();
    for (int p = FONT_INDEX()[g]; p < FONT_INDEX()[g + 1]; ++p) {
        const int gx = FONT_X()[p], gy = FONT_Y()[p];
        if (gx < 0) {
            PENUP();
            continue;
        }
        MOVEPEN(ix - static_cast<int32_t>(nint(10.5 * gx)), iy - static_cast<int32_t>(nint(10.5 * gy)));
        PENDOWN();
    }
    PENUP();
}

void PRINTLABEL(std::string_view text) {
    const std::string t = trim_right(text);
    if (t.empty()) return;
    PLOTRECORD(" DR-1.0,0;LB" + t + kEtx);
}

namespace {

// A label written after the pen moves back by share of its length in character widths (F3.1, F4.1
// from 10 widths on).
void label_moved_back(std::string_view text, double share) {
    const std::string t = trim_right(text);
    if (t.empty()) return;
    const double back = static_cast<double>(t.size()) * share;
    PLOTRECORD(" DR-1.0,0;");
    PLOTRECORD("&CP-" + format_f(back, back < 10 ? 3 : 4, 1) + ",0;LB" + t + kEtx);
}

}  // namespace

void CENTERLABEL(std::string_view text) { label_moved_back(text, 0.5); }

void RIGHTLABEL(std::string_view text) { label_moved_back(text, 1.0); }

void TILTLABEL(std::string_view text, double run, double rise, bool before) {
    const std::string t = trim_right(text);
    if (t.empty()) return;
    const int n = static_cast<int>(t.size());
    std::string r = " DR" + format_f(run, 8, 5) + "," + format_f(rise, 8, 5);
    if (before)
        r += ";CP-" + format_i(n + 1, n < 9 ? 1 : 2) + ",-.25;LB";
    else
        r += ";CP1,-.25;LB";
    PLOTRECORD(r + t + kEtx);
}
