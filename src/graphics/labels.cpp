#include "graphics/labels.h"

#include <cmath>

#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "state/constants.h"
#include "state/fixedtext.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/settings.h"

namespace {

constexpr char kDegree = static_cast<char>(248);

// Two-place integer field, as I2.
std::string i2(long long v) { return format_i(v, 2); }

}  // namespace

// The cell is size/6 high and 0.97008 of that wide, the ratio of the vertical to the horizontal
// pixel density of a 640 x 480 screen on the 11 x 8.5 page; the start is snapped to a pixel so
// every label of a size looks the same.
void SCREENLABEL(float size, float x, float y, std::string_view text) {
    const double c = size / 6.0;
    const double cx = c * 0.97008;
    double x0 = nint(x * 639.0 / 11.0) * 11.0 / 639.0;
    const double y0 = nint(y * 479.0 / 8.5) * 8.5 / 479.0;
    const std::string_view t = trim_right(text);
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t ch = next_label_char(t, pos);
        int g = glyph_of_char(ch);
        if (g < 0 && (ch == ' ' || ch < 32 || ch == 0xA0)) {
            x0 += 4 * cx;
            continue;
        }
        if (g < 0) g = placeholder_glyph();
        int16_t code = 3;
        for (int p = font_index()[g]; p < font_index()[g + 1]; ++p) {
            if (font_x()[p] < 0) {
                code = 3;
                continue;
            }
            SCREENPLOT(x0 + font_x()[p] * cx, y0 + font_y()[p] * c, code);
            code = 2;
        }
        x0 += glyph_width(g) * cx + 2 * cx;
    }
}

// Each character counts its glyph's advance (largest x plus a gap of two); a blank 4, the deep-sky mark
// 6 and a character the font lacks the placeholder's 6; the last gap is not counted.
void LABELSIZE(float& width, std::string_view text) {
    int sum = 0;
    const std::string_view t = trim_right(text);
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t ch = next_label_char(t, pos);
        const int g = glyph_of_char(ch);
        if (ch == ' ') sum += 4;
        else if (g == 95) sum += 6;
        else if (g < 0) sum += 6;
        else sum += glyph_width(g) + 2;
    }
    width = static_cast<float>((sum - 2) * 0.161765);
}

std::string fit_label(std::string_view text, float size, float width) {
    const std::string_view t = trim_right(text);
    std::size_t fit = 0;
    for (std::size_t pos = 0; pos < t.size();) {
        next_label_char(t, pos);
        float w = 0;
        LABELSIZE(w, t.substr(0, pos));
        if (w * size > width) break;
        fit = pos;
    }
    return std::string(trim_right(t.substr(0, fit)));
}

void REMOVELEADSPACE(std::string& text) {
    const std::size_t p = text.find_first_not_of(' ');
    if (p == std::string::npos || p == 0) return;
    const std::size_t len = text.size();
    text = text.substr(p);
    text.resize(len, ' ');
}

void NUMLEN(int16_t& n, std::string_view text) {
    int k = static_cast<int>(text.size());
    while (k > 0 && (text[k - 1] == ' ' || text[k - 1] == '0')) --k;
    if (k > 0 && text[k - 1] == '.') --k;
    n = static_cast<int16_t>(k);
}

// Degrees (codes 1, 3, 4, 5): to 0.001 with trailing zeros dropped, code 4 brought into 0..360.
// Hours (codes 0, 2, 6+): "6h", "12h30m", "12h 5m15s", wrapped into 0..24 h.
std::string grid_num_text(double value, int16_t code, bool& degree) {
    double v = value;
    const bool hours = code == 0 || code == 2 || code >= 6;
    degree = !hours;
    if (!hours) {
        if (code == 4) {
            if (v < 0) v += 360.0;
            if (v >= 360.0) v -= 360.0;
        }
        std::string t = format_f(std::round(v * 1000.0) / 1000.0, 7, 3);
        REMOVELEADSPACE(t);
        int16_t n = 0;
        NUMLEN(n, t);
        return t.substr(0, n);
    }
    if (v > 23.9999) v -= 24.0;
    if (v < 0) v += 24.0;
    std::string t;
    if (std::fabs(v - std::round(v)) < 0.0001) {
        // A value a hair below 24 h (a grid line reached by adding up its spacing) is 0 h.
        t = i2(static_cast<long long>(std::round(v)) % 24) + "h";
    } else {
        long long h = static_cast<long long>(v);
        const double secs = (v - h) * 3600.0 + 0.5;
        long long m = static_cast<long long>(secs) / 60;
        const long long s = static_cast<long long>(secs - 60.0 * m);
        if (m == 60) {  // within half a second of the next hour, which after 23 h is 0 h
            h = (h + 1) % 24;
            m = 0;
        }
        t = i2(h) + "h";
        if (m != 0) {
            t += i2(m) + "m";
            if (s != 0) t += i2(s) + "s";
        }
    }
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

void CENTERNUM(int32_t ix, int32_t iy, double value, int16_t code) {
    bool degree = false;
    std::string text = grid_num_text(value, code, degree);
    const double n = static_cast<double>(text.size());
    const double d = degree ? 1.0 : 0.0;
    const double c = 0.124;
    const double x0 = XCRT(ix), y0 = YCRT(iy);
    double x = 0, y = 0;
    // The plot-file label: alignment on the point and character move (cells along, lines up).
    LabelAlign align = LabelAlign::Start;
    double spaces = 0, lines = 0;
    switch (code) {
        case 0:
            x = x0 - c * n / 2;
            y = y0 - 1.3 * c;
            align = LabelAlign::Centre;
            lines = -0.75;
            break;
        case 1:
            x = x0 - c * (n + 1);
            y = y0 - c / 2;
            align = LabelAlign::End;
            spaces = -1;
            lines = -0.25;
            break;
        case 2:
        case 4: {
            const int32_t ex = POLARSIDE.ExitX, ey = POLARSIDE.ExitY;
            const bool inside = PAGEFRAME.XMin < ex && ex < PAGEFRAME.XMax && PAGEFRAME.YMin < ey &&
                                ey < PAGEFRAME.YMax;
            if (inside || ey == PAGEFRAME.YMax) {
                x = x0 - c * (n + 0.8 * d) / 2;
                y = y0 - 1.3 * c;
                align = LabelAlign::Centre;
                lines = code == 2 ? -0.75 : -0.85;
            } else if (ex == PAGEFRAME.XMax) {
                x = x0 - c * (n + 0.8 * d);
                y = y0 - c / 2;
                align = LabelAlign::End;
                spaces = -0.5;
                lines = -0.25;
            } else if (ex == PAGEFRAME.XMin) {
                x = x0 + c / 2;
                y = y0 - c / 2;
                spaces = 0.5;
                lines = -0.25;
            } else {
                x = x0 - c * (n + d) / 2;
                y = y0 + c / 4;
                align = LabelAlign::Centre;
                spaces = -d / 2;
                lines = 0.25;
            }
            break;
        }
        default:
            x = x0 + c / 4;
            y = y0 + c / 4;
            spaces = 0.25;
            lines = 0.15;
            break;
    }
    if (degree) text += kDegree;
    LabelRequest r;
    r.cls = LabelClass::Fixed;
    r.screen.push_back({screen_colour(), static_cast<float>(c), static_cast<float>(x), static_cast<float>(y), text});
    if (plot_file_open()) {
        PENUP();
        PlotLabel l = label_here(text, LabelRole::GridNumber);
        l.x = ix;
        l.y = iy;
        l.move = true;
        l.align = align;
        l.spaces = spaces;
        l.lines = lines;
        r.plot = true;
        r.plotLabels.push_back(l);
    }
    put_label(r);
}

void ROOMFORLABEL(bool& fits, int32_t ix, int16_t dx, int32_t iy, int16_t dy, bool before) {
    const int32_t x2 = before ? ix - dx : ix + dx;
    const int32_t y2 = before ? iy - dy : iy + dy;
    fits = ONGRAPH(ix, iy) && ONGRAPH(x2, y2);
}

// The name runs 45 degrees off the track segment in the plot file; on the screen it stands level,
// just above and right of the anchor, cut at page x 10.95.
void LABELTRACK(int32_t ix1, int32_t iy1, int32_t ix2, int32_t iy2, int16_t which, std::string_view text, int16_t slot,
                bool& fits) {
    const bool numbered = slot >= 0 && slot < static_cast<int16_t>(SATLIST.NORAD.size());
    LABELTRACK(ix1, iy1, ix2, iy2, which, text, numbered ? SATLIST.norad_text(static_cast<std::size_t>(slot)) : "",
               fits);
}

void LABELTRACK(int32_t ix1, int32_t iy1, int32_t ix2, int32_t iy2, int16_t which, std::string_view text,
                const std::string& norad, bool& fits) {
    const int32_t ax = which == 1 ? ix1 : ix2;
    const int32_t ay = which == 1 ? iy1 : iy2;
    const float px = XCRT(ax), py = YCRT(ay);
    const std::string_view name = trim_right(text);
    const int n = static_cast<int>(name.size());
    double run = 0, rise = 0;
    bool before = false;
    LabelRequest q;
    q.cls = LabelClass::Track;
    q.objX = px;
    q.objY = py;
    if (plot_file_open()) {
        const double pi = ANGLECONST.Pi;
        double theta = (ix1 == ix2 && iy1 == iy2)
                           ? pi
                           : std::atan2(static_cast<double>(iy1 - iy2), static_cast<double>(ix1 - ix2)) + pi / 4;
        if (-pi / 2 <= theta && theta < pi / 2) {
            theta += pi;
            before = true;
        }
        run = std::cos(theta);
        rise = std::sin(theta);
        const double len = 60.0 * (n + 1);
        ROOMFORLABEL(fits, ax, static_cast<int16_t>(nint(len * run)), ay, static_cast<int16_t>(nint(len * rise)),
                     before);
        q.plot = true;
        q.plotLabels.push_back(tilt_label_here(name, run, rise, before));
    } else {
        fits = px + 0.1 * n < 10.95;
    }
    const long room = static_cast<long>((10.95 - px) * 10);
    const long shown = std::max(0L, std::min(static_cast<long>(n), room));
    q.screen.push_back({screen_colour(), 0.106f, px + 0.05f, py + 0.05f,
                        std::string(name.substr(0, static_cast<std::size_t>(shown)))});
    if (!norad.empty()) {
        // Under the middle of the name, but never so far right that the 10-character field cuts the
        // number; a number of more than five characters (OMM) widens the field instead of being cut.
        const int width = static_cast<int>(norad.size());
        const int p = std::max(1, std::min(n / 2 - 2, 10 - (width + 1) + 1));
        std::string field = std::string(p - 1, ' ') + "#" + norad;
        field.resize(std::max<std::size_t>(10, field.size()), ' ');
        const std::string_view from_p = std::string_view(field).substr(p - 1);
        q.screen.push_back({screen_colour(), 0.10625f, px + 0.05f, py + 0.2f, std::string(from_p)});
        if (plot_file_open()) {
            const double len2 = 60.0 * (field.find_last_not_of(' ') + 1 + 1);
            int32_t ox = static_cast<int32_t>(nint(100 * rise));
            int32_t oy = static_cast<int32_t>(nint(std::fabs(100 * run)));
            bool room2 = false;
            ROOMFORLABEL(room2, ax + ox, static_cast<int16_t>(nint(len2 * run)), ay + oy,
                         static_cast<int16_t>(nint(len2 * rise)), before);
            if (!room2) {
                ox = -ox;
                oy = -oy;
            }
            PlotLabel number = tilt_label_here(field, run, rise, before);
            number.x = ax + ox;
            number.y = ay + oy;
            number.move = true;
            q.plotLabels.push_back(number);
        }
    }
    // A label that would cover one placed before it is left out, and the track counts it as not placed.
    if (!put_label(q)) fits = false;
    pen_move_to(ax, ay);
}
