// Display and keyboard services on the platform layer's 640 x 480 framebuffer.
#include "graphics/display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr int kW = platform::kWidth;
constexpr int kH = platform::kHeight;
constexpr double kXScale = (kW - 1) / 11.0;  // device pixels per page unit across
constexpr double kYScale = (kH - 1) / 8.5;   // device pixels per page unit down
constexpr int kColumns = 80;
constexpr int kRows = kH / platform::kCellHeight;  // 30 text rows
// Lines are rasterised inside this margin around the screen; longer ones are clipped to it first.
constexpr int kMargin = 2048;
// Device coordinates are limited to this size so that far-off page points stay integers.
constexpr double kFar = 1.0e6;

uint8_t g_colour = 1;
double g_x = 0.0;  // current point, page units
double g_y = 0.0;
bool g_writes = true;  // DISPLAYREFRESH

// screen_clip's box in device columns and rows, inclusive; off: the whole page.
struct ClipBox {
    bool on = false;
    int c0 = 0, c1 = kW - 1, r0 = 0, r1 = kH - 1;
};
ClipBox g_clip;

void put_pixel(int column, int row, uint8_t colour) {
    if (g_clip.on && (column < g_clip.c0 || column > g_clip.c1 || row < g_clip.r0 || row > g_clip.r1)) return;
    platform::set_pixel(column, row, colour);
}

void put_span(int row, int first, int last, uint8_t colour) {
    if (g_clip.on) {
        if (row < g_clip.r0 || row > g_clip.r1) return;
        first = std::max(first, g_clip.c0);
        last = std::min(last, g_clip.c1);
    }
    platform::fill_span(row, first, last, colour);
}

// Rounds half away from zero, limited to +-kFar (NaN goes far off the screen).
int device(double v) {
    if (std::isnan(v)) return -static_cast<int>(kFar);
    return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar)));
}
int to_column(double x) { return device(x * kXScale); }
int to_row(double y) { return (kH - 1) - device(y * kYScale); }
// The same as real numbers, for the shapes kept for drawing at other sizes.
double fine(double v) { return std::isnan(v) ? -kFar : std::clamp(v, -kFar, kFar); }
double fine_column(double x) { return fine(x * kXScale); }
double fine_row(double y) { return (kH - 1) - fine(y * kYScale); }

// Text cells and single pixels: kept over the shapes.
struct OverlayWrites {
    OverlayWrites() { platform::set_overlay_mode(true); }
    ~OverlayWrites() { platform::set_overlay_mode(false); }
};

uint8_t clamp_colour(int colour) { return static_cast<uint8_t>(std::clamp(colour, 0, 15)); }

void bresenham(int x0, int y0, int x1, int y1, uint8_t colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put_pixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

bool near_screen(int x, int y) { return x >= -kMargin && x < kW + kMargin && y >= -kMargin && y < kH + kMargin; }

// Device line with both end points drawn. A line reaching far outside the screen is first cut
// (Liang-Barsky) to the margin box, so that its length in steps stays bounded.
void device_line(int x0, int y0, int x1, int y1, uint8_t colour) {
    if (near_screen(x0, y0) && near_screen(x1, y1)) {
        bresenham(x0, y0, x1, y1, colour);
        return;
    }
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + static_cast<double>(kMargin), kW + kMargin - 1.0 - x0, y0 + static_cast<double>(kMargin),
                         kH + kMargin - 1.0 - y0};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return;
    }
    bresenham(device(x0 + t0 * dx), device(y0 + t0 * dy), device(x0 + t1 * dx), device(y0 + t1 * dy), colour);
}

// Half width in pixels of the ellipse row dy (semi-axes rx, ry in pixels), -1 outside it.
int half_width(int dy, double rx, double ry) {
    const double ady = std::abs(dy);
    if (ady > ry) return -1;
    if (ry == 0.0) return static_cast<int>(std::floor(rx + 1e-9));
    const double f = 1.0 - (ady / ry) * (ady / ry);
    return static_cast<int>(std::floor(rx * std::sqrt(std::max(0.0, f)) + 1e-9));
}

void present() { platform::window_present(false); }

}  // namespace

void GRAPHON() {
    platform::reset_palette();
    platform::clear(0);
    g_colour = 1;
    g_x = g_y = 0.0;
    platform::window_open();
    platform::set_text_mode(false);
    platform::window_present(true);
}

// The window stays; it shows the text screen again.
void GRAPHOFF() { platform::set_text_mode(true); }

void SCREENCOLOR(int16_t colour) { g_colour = clamp_colour(colour); }
int16_t screen_colour() { return g_colour; }

void SCREENPLOT(double x, double y, int16_t code) {
    if (code == 2 && g_writes) {
        device_line(to_column(g_x), to_row(g_y), to_column(x), to_row(y), g_colour);
        platform::vector_line(fine_column(g_x), fine_row(g_y), fine_column(x), fine_row(y), g_colour);
        present();
    }
    if (code == 2 || code == 3) {
        g_x = x;
        g_y = y;
    }
}

void SCREENPOINT(double x, double y, int16_t colour) {
    if (!g_writes) return;
    put_pixel(to_column(x), to_row(y), clamp_colour(colour));
    platform::vector_dot(to_column(x), to_row(y), clamp_colour(colour));
    present();
}

// The circle is round in page units, so it fits the lines and fills drawn about it: on the
// device it is an ellipse of semi-axes |r|*(W-1)/11 across and |r|*(H-1)/8.5 down, through the
// pixels whose centres lie inside it (at least the centre pixel). The outline is the set of
// inside pixels with a 4-neighbour outside.
void SCREENCIRCLE(double x, double y, double r) {
    if (!g_writes || std::isnan(r)) return;
    const int cx = to_column(x), cy = to_row(y);
    const double rx = std::min(std::abs(r) * kXScale, kFar);
    const double ry = std::min(std::abs(r) * kYScale, kFar);
    platform::vector_ellipse(fine_column(x), fine_row(y), rx, ry, r < 0, g_colour);
    const int reach = static_cast<int>(std::floor(ry));
    const int first = std::max(-reach, -cy);
    const int last = std::min(reach, kH - 1 - cy);
    for (int dy = first; dy <= last; ++dy) {
        const int h = half_width(dy, rx, ry);
        if (h < 0) continue;
        if (r < 0) {
            put_span(cy + dy, cx - h, cx + h, g_colour);
            continue;
        }
        const int inner = std::min(half_width(dy - 1, rx, ry), half_width(dy + 1, rx, ry));
        const int lo = std::min(std::max(inner + 1, 0), h);
        if (lo == 0) {
            put_span(cy + dy, cx - h, cx + h, g_colour);
        } else {
            put_span(cy + dy, cx - h, cx - lo, g_colour);
            put_span(cy + dy, cx + lo, cx + h, g_colour);
        }
    }
    present();
}

// Nonzero winding over the pixel centres of each row, then the edges as lines, so that the fill
// covers its own outline exactly as SCREENPLOT would draw it.
void SCREENFILL(int16_t n, const double* xs, const double* ys) {
    if (n < 3 || xs == nullptr || ys == nullptr || !g_writes) return;
    std::vector<double> fx(n), fy(n);
    for (int i = 0; i < n; ++i) {
        fx[i] = fine_column(xs[i]);
        fy[i] = fine_row(ys[i]);
    }
    platform::vector_polygon(n, fx.data(), fy.data(), g_colour);
    std::vector<int> cx(n), cy(n);
    int top = kH, bottom = -1;
    for (int i = 0; i < n; ++i) {
        cx[i] = to_column(xs[i]);
        cy[i] = to_row(ys[i]);
        top = std::min(top, cy[i]);
        bottom = std::max(bottom, cy[i]);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, kH - 1);
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> row;
    for (int y = top; y <= bottom; ++y) {
        row.clear();
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const int y0 = cy[i], y1 = cy[j];
            if (y0 == y1) continue;
            const bool down = y0 < y1;
            if (down ? (y < y0 || y >= y1) : (y < y1 || y >= y0)) continue;
            const double x = cx[i] + static_cast<double>(y - y0) * (cx[j] - cx[i]) / (y1 - y0);
            row.push_back({x, down ? 1 : -1});
        }
        std::sort(row.begin(), row.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t k = 0; k + 1 < row.size(); ++k) {
            winding += row[k].winding;
            if (winding == 0) continue;
            const double a = std::max(row[k].x, -kFar), b = std::min(row[k + 1].x, kFar);
            put_span(y, static_cast<int>(std::ceil(a)), static_cast<int>(std::floor(b)), g_colour);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        device_line(cx[i], cy[i], cx[j], cy[j], g_colour);
    }
    present();
}

void screen_clip(bool on, double x0, double y0, double x1, double y1) {
    g_clip.on = on;
    if (!on) {
        platform::vector_clip(false, 0, 0, 0, 0);
        return;
    }
    g_clip.c0 = std::max(0, std::min(to_column(x0), to_column(x1)));
    g_clip.c1 = std::min(kW - 1, std::max(to_column(x0), to_column(x1)));
    g_clip.r0 = std::max(0, std::min(to_row(y0), to_row(y1)));
    g_clip.r1 = std::min(kH - 1, std::max(to_row(y0), to_row(y1)));
    platform::vector_clip(true, g_clip.c0, g_clip.r0, g_clip.c1, g_clip.r1);
}

// Cells are 8 x 16 pixels, 80 columns by 30 rows; each character paints its whole cell (the glyph
// in the current colour on colour 0), so blanks erase what was there.
void SCREENTEXT(int16_t row, int16_t column, std::string_view text) {
    if (!g_writes || row < 0 || row >= kRows) return;
    const OverlayWrites overlay;
    const int top = row * platform::kCellHeight;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int col = column + static_cast<int>(i);
        if (col >= kColumns) break;
        if (col < 0) continue;
        const uint8_t* glyph = platform::font_glyph(static_cast<uint8_t>(text[i]));
        const int left = col * platform::kCellWidth;
        for (int gy = 0; gy < platform::kCellHeight; ++gy) {
            for (int gx = 0; gx < platform::kCellWidth; ++gx) {
                const bool on = (glyph[gy] >> (7 - gx)) & 1;
                platform::set_pixel(left + gx, top + gy, on ? g_colour : 0);
            }
        }
    }
    present();
}

int16_t WAITKEY() { return static_cast<int16_t>(platform::key_wait()); }

int16_t KEYREADY() { return platform::key_ready() ? 1 : 0; }

bool esc_pressed() { return platform::take_escape(); }

int16_t PIXELGET(int16_t column, int16_t row) { return platform::get_pixel(column, row); }

void PIXELSET(int16_t column, int16_t row, int16_t colour) {
    if (!g_writes) return;
    const OverlayWrites overlay;
    platform::set_pixel(column, row, clamp_colour(colour));
    present();
}

void HIDECURSOR() { platform::console_write("\x1b[26;1H"); }

void DISPLAYREFRESH(bool on) { g_writes = on; }

void KEYREPEAT(int16_t delay) { platform::set_key_repeat(delay == 0 ? 250 : 500); }

void set_palette(int16_t colour, int16_t red, int16_t green, int16_t blue) {
    auto level = [](int16_t v) { return static_cast<uint32_t>((std::clamp<int>(v, 0, 63) * 255 + 31) / 63); };
    platform::set_palette_rgb(colour, level(red) << 16 | level(green) << 8 | level(blue));
    present();
}
