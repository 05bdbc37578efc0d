// The graphics screen as shapes: what the display services draw on the 640 x 480 page is kept as
// lines, ellipses, polygons and dots in page pixels, so that cairo can draw the picture again at any
// size with anti-aliasing. Text cells and single pixels set by hand (the cursor tool, the title
// screen's meteors) are an overlay of page pixels over the shapes.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

enum class Kind : uint8_t { Polyline, Ellipse, Polygon, Dot, ClipOn, ClipOff };

struct Shape {
    Kind kind;
    uint8_t colour;
    bool fill = false;
    // Polyline and polygon: the points' index range in g_points; ellipse: centre and radii in a, b;
    // clip: the box's corners.
    std::size_t first = 0, count = 0;
    double a[4] = {};
    // Rows the shape reaches, page pixels.
    double top = 0, bottom = 0;
};

std::vector<Shape> g_shapes;
std::vector<double> g_points;  // x, y pairs
constexpr int16_t kNone = -1;
std::array<int16_t, kWidth * kHeight> g_overlay;
bool g_overlay_any = false;
// The page pixels the shapes drew, without the overlay: what a pixel set by hand covers.
std::array<uint8_t, kWidth * kHeight> g_base{};
bool g_overlay_mode = false;
uint64_t g_generation = 1;  // changes whenever the shapes are cleared

struct OverlayInit {
    OverlayInit() { g_overlay.fill(kNone); }
} g_overlay_init;

void add_point(double x, double y) {
    g_points.push_back(x);
    g_points.push_back(y);
}

void set_rgb(cairo_t* cr, int colour) {
    const uint32_t rgb = palette_rgb(colour);
    cairo_set_source_rgb(cr, (rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0);
}

}  // namespace

void vector_clear() {
    g_shapes.clear();
    g_points.clear();
    g_overlay.fill(kNone);
    g_overlay_any = false;
    g_base.fill(0);
    ++g_generation;
}

uint64_t vector_generation() { return g_generation; }
std::size_t vector_shape_count() { return g_shapes.size(); }

// A line that goes on from the end of the last polyline in its colour joins it, so that strokes are
// drawn with their joins.
void vector_line(double x0, double y0, double x1, double y1, uint8_t colour) {
    // A line of no length (the stroke font's full stop and colon) is a dot: cairo strokes nothing for a
    // path that goes nowhere.
    if (x0 == x1 && y0 == y1) {
        vector_dot(x0, y0, colour);
        return;
    }
    if (!g_shapes.empty()) {
        Shape& last = g_shapes.back();
        if (last.kind == Kind::Polyline && last.colour == colour && last.first + 2 * last.count == g_points.size() &&
            g_points[g_points.size() - 2] == x0 && g_points.back() == y0) {
            add_point(x1, y1);
            ++last.count;
            last.top = std::min(last.top, y1);
            last.bottom = std::max(last.bottom, y1);
            return;
        }
    }
    Shape s{Kind::Polyline, colour};
    s.first = g_points.size();
    s.count = 2;
    s.top = std::min(y0, y1);
    s.bottom = std::max(y0, y1);
    add_point(x0, y0);
    add_point(x1, y1);
    g_shapes.push_back(s);
}

void vector_ellipse(double cx, double cy, double rx, double ry, bool fill, uint8_t colour) {
    Shape s{Kind::Ellipse, colour, fill};
    s.a[0] = cx;
    s.a[1] = cy;
    s.a[2] = rx;
    s.a[3] = ry;
    s.top = cy - ry;
    s.bottom = cy + ry;
    g_shapes.push_back(s);
}

void vector_polygon(int n, const double* xs, const double* ys, uint8_t colour) {
    Shape s{Kind::Polygon, colour, true};
    s.first = g_points.size();
    s.count = static_cast<std::size_t>(n);
    s.top = n > 0 ? ys[0] : 0;
    s.bottom = s.top;
    for (int i = 0; i < n; ++i) {
        add_point(xs[i], ys[i]);
        s.top = std::min(s.top, ys[i]);
        s.bottom = std::max(s.bottom, ys[i]);
    }
    g_shapes.push_back(s);
}

void vector_dot(double x, double y, uint8_t colour) {
    Shape s{Kind::Dot, colour};
    s.a[0] = x;
    s.a[1] = y;
    s.top = s.bottom = y;
    g_shapes.push_back(s);
}

void vector_clip(bool on, double c0, double r0, double c1, double r1) {
    Shape s{on ? Kind::ClipOn : Kind::ClipOff, 0};
    s.a[0] = c0;
    s.a[1] = r0;
    s.a[2] = c1;
    s.a[3] = r1;
    g_shapes.push_back(s);
}

void set_overlay_mode(bool on) { g_overlay_mode = on; }

// Called for every pixel the framebuffer takes: a shape's pixel is base and uncovers the overlay; a pixel
// set by hand is overlay, unless it puts back what the shapes drew there.
void vector_pixel(int column, int row, uint8_t colour) {
    const int i = row * kWidth + column;
    if (!g_overlay_mode) {
        g_base[i] = colour;
        g_overlay[i] = kNone;
        return;
    }
    g_overlay[i] = colour == g_base[i] ? kNone : colour;
    g_overlay_any = g_overlay_any || g_overlay[i] != kNone;
}

void vector_fill_base(uint8_t colour) {
    g_base.fill(colour);
    g_overlay.fill(kNone);
    g_overlay_any = false;
}

namespace {

// Shapes are drawn in blocks of this many, each block's compatible neighbours (the same colour, all
// filled or all stroked) as one path: a picture drawn in pieces, block by block, is the one drawn at
// once.
constexpr std::size_t kBlock = 64;

// Page pixel (c, r) covers [c, c + 1) x [r, r + 1): a point of the page stands at the pixel's centre.
// Draws the shapes from index `from` to `to` onto what the surface holds; only those that reach the
// surface's rows y0..y1 are given to cairo.
void vector_render_shapes(cairo_t* cr, int w, int h, int y0, int y1, std::size_t from, std::size_t to) {
    const double s = std::min(w / static_cast<double>(kWidth), h / static_cast<double>(kHeight));
    const double oy = (h - s * kHeight) / 2;
    const double reach = 3.0;  // page pixels: line width, caps and anti-aliasing
    const double first_row = (y0 - oy) / s - 0.5 - reach, last_row = (y1 - oy) / s - 0.5 + reach;
    cairo_save(cr);
    cairo_translate(cr, (w - s * kWidth) / 2, (h - s * kHeight) / 2);
    cairo_scale(cr, s, s);
    cairo_translate(cr, 0.5, 0.5);
    // Square caps and bevelled joins: at a line's width of one or two pixels they look as round ones and
    // cost a fraction of them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    cairo_set_tolerance(cr, 0.3);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    // Lines a little under a page pixel wide, never under one device pixel.
    const double width = std::max(0.85, 1.0 / s);
    cairo_set_line_width(cr, width);
    bool clipped = false;
    // The path being collected: filled or stroked, in which colour; none when empty.
    enum class Op { None, Fill, Stroke } op = Op::None;
    int colour = -1;
    auto flush = [&] {
        if (op == Op::Fill) cairo_fill(cr);
        if (op == Op::Stroke) cairo_stroke(cr);
        op = Op::None;
    };
    auto begin = [&](Op want, int c, std::size_t i) {
        if (op == want && colour == c && i % kBlock != 0) return;
        flush();
        op = want;
        colour = c;
        set_rgb(cr, c);
    };
    auto clip = [&](const Shape& sh) {
        flush();
        if (clipped) cairo_restore(cr);
        cairo_save(cr);
        cairo_rectangle(cr, sh.a[0] - 0.5, sh.a[1] - 0.5, sh.a[2] - sh.a[0] + 1, sh.a[3] - sh.a[1] + 1);
        cairo_clip(cr);
        clipped = true;
    };
    // The clip that is on where drawing resumes.
    for (std::size_t i = std::min(from, g_shapes.size()); i-- > 0;) {
        if (g_shapes[i].kind == Kind::ClipOff) break;
        if (g_shapes[i].kind == Kind::ClipOn) {
            clip(g_shapes[i]);
            break;
        }
    }
    to = std::min(to, g_shapes.size());
    for (std::size_t i = from; i < to; ++i) {
        const Shape& sh = g_shapes[i];
        if (sh.kind != Kind::ClipOn && sh.kind != Kind::ClipOff && (sh.bottom < first_row || sh.top > last_row))
            continue;
        switch (sh.kind) {
            case Kind::ClipOn: clip(sh); break;
            case Kind::ClipOff:
                flush();
                if (clipped) cairo_restore(cr);
                clipped = false;
                break;
            case Kind::Polyline: {
                begin(Op::Stroke, sh.colour, i);
                const double* p = &g_points[sh.first];
                cairo_move_to(cr, p[0], p[1]);
                for (std::size_t k = 1; k < sh.count; ++k) cairo_line_to(cr, p[2 * k], p[2 * k + 1]);
                break;
            }
            case Kind::Polygon: {
                flush();
                const double* p = &g_points[sh.first];
                cairo_move_to(cr, p[0], p[1]);
                for (std::size_t k = 1; k < sh.count; ++k) cairo_line_to(cr, p[2 * k], p[2 * k + 1]);
                cairo_close_path(cr);
                set_rgb(cr, sh.colour);
                cairo_fill_preserve(cr);
                cairo_stroke(cr);
                break;
            }
            case Kind::Ellipse: {
                // A disc takes in the half line width an outline would have added.
                const double grow = sh.fill ? width / 2 : 0.0;
                const double rx = std::max(sh.a[2], 0.25) + grow, ry = std::max(sh.a[3], 0.25) + grow;
                begin(sh.fill ? Op::Fill : Op::Stroke, sh.colour, i);
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, sh.a[0], sh.a[1]);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_restore(cr);
                break;
            }
            case Kind::Dot:
                begin(Op::Fill, sh.colour, i);
                cairo_new_sub_path(cr);
                cairo_arc(cr, sh.a[0], sh.a[1], 0.6, 0, 2 * std::numbers::pi);
                break;
        }
    }
    flush();
    if (clipped) cairo_restore(cr);
    cairo_restore(cr);
}

// The overlay as 640 x 480 ARGB, transparent where it is not set.
const std::vector<uint32_t>& overlay_image() {
    static std::vector<uint32_t> argb(static_cast<std::size_t>(kWidth) * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        argb[i] = g_overlay[i] == kNone ? 0u : 0xFF000000u | palette_rgb(g_overlay[i]);
    return argb;
}

// The overlay pixels over the picture, each a block of its scaled size.
void vector_render_overlay(cairo_t* cr, int w, int h, const std::vector<uint32_t>& argb) {
    cairo_surface_t* img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(argb.data())), CAIRO_FORMAT_ARGB32, kWidth, kHeight,
        kWidth * 4);
    const double s = std::min(w / static_cast<double>(kWidth), h / static_cast<double>(kHeight));
    cairo_save(cr);
    cairo_translate(cr, (w - s * kWidth) / 2, (h - s * kHeight) / 2);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
}

// Draws onto the w x h pixels (0x00RRGGBB) in horizontal strips on several threads, each strip a cairo
// surface of its own over its rows: cairo draws each pixel the same whatever the strip. The shapes
// from..to, then, with overlay, the overlay; paint first clears to colour 0.
void draw_strips(uint32_t* rgb, int w, int h, std::size_t from, std::size_t to, bool paint, bool overlay) {
    const std::vector<uint32_t>* over = overlay && g_overlay_any ? &overlay_image() : nullptr;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int strips = static_cast<long>(w) * h < 2L * kWidth * kHeight ? 1 : static_cast<int>(std::min(cores, 6u));
    auto strip = [&](int k) {
        const int y0 = h * k / strips, y1 = h * (k + 1) / strips;
        if (y1 <= y0) return;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(rgb + static_cast<std::size_t>(y0) * w), CAIRO_FORMAT_RGB24, w, y1 - y0,
            w * 4);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, 0, -y0);
        if (paint) {
            set_rgb(cr, 0);
            cairo_paint(cr);
        }
        if (to > from) vector_render_shapes(cr, w, h, y0, y1, from, to);
        if (over) vector_render_overlay(cr, w, h, *over);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < strips; ++k) helpers.emplace_back(strip, k);
    strip(0);
    for (std::thread& t : helpers) t.join();
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) rgb[i] &= 0xFFFFFF;  // cairo's unused byte
}

}  // namespace

// The shapes accumulate on the canvas: only those added since the last call are drawn, unless the page
// was cleared, the size or the palette changed. Whole blocks go onto the canvas; the block still open
// and the overlay are drawn over a copy of it.
const uint32_t* VectorCanvas::render(int w, int h, uint32_t palette_stamp) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    if (w != w_ || h != h_ || generation_ != g_generation || palette_ != palette_stamp || drawn_ > g_shapes.size()) {
        canvas_.assign(n, 0);
        w_ = w;
        h_ = h;
        drawn_ = 0;
        generation_ = g_generation;
        palette_ = palette_stamp;
        draw_strips(canvas_.data(), w, h, 0, 0, true, false);
    }
    const std::size_t whole = g_shapes.size() / kBlock * kBlock;
    if (whole > drawn_) draw_strips(canvas_.data(), w, h, drawn_, whole, false, false);
    drawn_ = std::max(drawn_, whole);
    out_ = canvas_;
    if (g_overlay_any || drawn_ < g_shapes.size()) draw_strips(out_.data(), w, h, drawn_, g_shapes.size(), false, true);
    return out_.data();
}

void render_page(int w, int h, uint32_t* rgb) { draw_strips(rgb, w, h, 0, g_shapes.size(), true, true); }

}  // namespace platform
