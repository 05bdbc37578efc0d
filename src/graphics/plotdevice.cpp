#include "graphics/plotdevice.h"


#include "graphics/font.h"
#include <algorithm>
#include <cctype>

#include "graphics/hpglplot.h"
#include "graphics/pdfplot.h"
#include "graphics/svgplot.h"
#include "state/colours.h"
#include "state/fixedtext.h"
#include "state/numfmt.h"
#include "state/settings.h"

void PlotDevice::pen_up() {
    if (up_) return;
    up_ = true;
    lift();
}

void PlotDevice::pen_down() {
    if (!up_) return;
    up_ = false;
    lower();
}

void PlotDevice::move(int32_t ix, int32_t iy) {
    go(ix, iy);
    x_ = ix;
    y_ = iy;
}

// A circle record moves to its centre first: with the pen down that move would draw a line, so the pen
// is lifted.
void PlotDevice::circle(int32_t ix, int32_t iy, int32_t r, bool fill) {
    pen_up();
    disc(ix, iy, r, fill);
    x_ = ix;
    y_ = iy;
}

void PlotDevice::label(const PlotLabel& l) {
    text(l);
    if (l.text.find_first_not_of(' ') == std::string::npos) return;
    const LabelPlace p = place_label(l);
    x_ = p.end_x;
    y_ = p.end_y;
}

// The leading lift keeps a pen left down by the caller from drawing to the first point.
void PlotDevice::symbol(int16_t k, int32_t ix, int32_t iy) {
    const int g = 70 + k;
    if (g < 0 || g >= kGlyphCount) return;
    pen_up();
    for (int p = font_index()[g]; p < font_index()[g + 1]; ++p) {
        const int gx = font_x()[p], gy = font_y()[p];
        if (gx < 0) {
            pen_up();
            continue;
        }
        move(ix - static_cast<int32_t>(nint(10.5 * gx)), iy - static_cast<int32_t>(nint(10.5 * gy)));
        pen_down();
    }
    pen_up();
}

// A trailing degree sign is a small raised "o" 0.2 cells back and 0.4 lines up, as the plotter writes
// it; one inside the text comes back down to the baseline.
LabelPlace place_label(const PlotLabel& l) {
    LabelPlace p{};
    std::size_t len = l.text.size();
    while (len > 0 && l.text[len - 1] == ' ') --len;
    int n = 0, degrees = 0;
    for (std::size_t i = 0; i < len; ++i) (static_cast<unsigned char>(l.text[i]) == 248 ? degrees : n)++;
    const bool raised = len > 0 && static_cast<unsigned char>(l.text[len - 1]) == 248;
    p.chars = n;
    p.dir_x = l.run;
    p.dir_y = l.rise;
    p.up_x = -l.rise;
    p.up_y = l.run;
    const double w = l.width * kPlotUnitsPerCm;
    p.cell = 1.5 * w;
    p.line = 2.0 * l.height * kPlotUnitsPerCm;
    p.cap = l.height * kPlotUnitsPerCm;
    const double a = l.align == LabelAlign::Start ? 0.0 : l.align == LabelAlign::Centre ? 0.5 : 1.0;
    const double along = (l.spaces - a * n) * p.cell, across = l.lines * p.line;
    p.start_x = l.x + along * p.dir_x + across * p.up_x;
    p.start_y = l.y + along * p.dir_y + across * p.up_y;
    const double ink = n == 0 ? 0.0 : n * p.cell - (p.cell - w);
    p.anchor_x = p.start_x + a * ink * p.dir_x;
    p.anchor_y = p.start_y + a * ink * p.dir_y;
    const double adv = (n + 0.8 * degrees) * p.cell, lift = raised ? 0.4 * p.line : 0.0;
    p.end_x = static_cast<int32_t>(nint(p.start_x + adv * p.dir_x + lift * p.up_x));
    p.end_y = static_cast<int32_t>(nint(p.start_y + adv * p.dir_y + lift * p.up_y));
    return p;
}

PenRgb pen_rgb(int16_t pen) {
    static constexpr PenRgb kPens[9] = {{true, 0, 0, 0},      {false, 0, 0, 0},     {false, 192, 0, 0},
                                        {false, 0, 128, 0},   {false, 0, 0, 192},   {false, 0, 139, 139},
                                        {false, 160, 0, 160}, {false, 184, 144, 0}, {false, 0, 0, 0}};
    return pen >= 1 && pen <= 8 ? kPens[pen] : kPens[0];
}

namespace {

std::string upper(std::string_view s) {
    std::string u(trim_right(s));
    u.erase(0, u.find_first_not_of(' '));
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace

bool plot_mono() { return upper(PLOTSTYLE.Colour.view()) == "MONO"; }

Paper plot_paper() {
    const std::string name = upper(PLOTSTYLE.Page.view());
    if (name == "A4") return {297.0, 210.0};
    if (name == "A3") return {420.0, 297.0};
    return {279.4, 215.9};
}

PenRgb paper_rgb(int16_t colour) {
    static constexpr PenRgb kPaper[16] = {
        {true, 255, 255, 255},  {false, 0, 0, 170},   {false, 0, 128, 0},   {false, 0, 128, 128},
        {false, 170, 0, 0},     {false, 160, 0, 160}, {false, 150, 80, 0},  {false, 110, 110, 110},
        {false, 150, 150, 150}, {false, 30, 80, 230}, {false, 0, 150, 0},   {false, 0, 140, 170},
        {false, 220, 30, 30},   {false, 200, 0, 200}, {false, 200, 150, 0}, {false, 0, 0, 0}};
    return kPaper[colour & 15];
}

std::string label_utf8(std::string_view text) {
    // alpha..omega without the final sigma.
    static constexpr char16_t kGreek[24] = {0x3b1, 0x3b2, 0x3b3, 0x3b4, 0x3b5, 0x3b6, 0x3b7, 0x3b8,
                                            0x3b9, 0x3ba, 0x3bb, 0x3bc, 0x3bd, 0x3be, 0x3bf, 0x3c0,
                                            0x3c1, 0x3c3, 0x3c4, 0x3c5, 0x3c6, 0x3c7, 0x3c8, 0x3c9};
    std::string out;
    for (char ch : text) {
        const unsigned char u = static_cast<unsigned char>(ch);
        unsigned cp = u;
        if (u < 32 || u == 127) continue;
        if (u == 248) cp = 0xb0;
        else if (u >= 129 && u <= 152) cp = kGreek[u - 129];
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

namespace {

bool ends_with(const std::string& path, std::string_view ext) {
    if (path.size() < ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

}  // namespace

std::unique_ptr<PlotDevice> open_plot_device(const std::string& path) {
    if (ends_with(path, ".svg")) return open_svg_plot(path);
    if (ends_with(path, ".pdf")) return open_pdf_plot(path);
    return open_hpgl_plot(path);
}
