// The graphics screen as shapes: what the display services draw on the 640 x 480 page is kept as
// lines, ellipses, polygons and dots in page pixels, so that cairo can draw the picture again at any
// size with anti-aliasing. Text cells and single pixels set by hand (the cursor tool, the title
// screen's meteors) are an overlay of page pixels over the shapes.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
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
    if (!g_shapes.empty()) {
        Shape& last = g_shapes.back();
        if (last.kind == Kind::Polyline && last.colour == colour && last.first + 2 * last.count == g_points.size() &&
            g_points[g_points.size() - 2] == x0 && g_points.back() == y0) {
            add_point(x1, y1);
            ++last.count;
            return;
        }
    }
    Shape s{Kind::Polyline, colour};
    s.first = g_points.size();
    s.count = 2;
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
    g_shapes.push_back(s);
}

void vector_polygon(int n, const double* xs, const double* ys, uint8_t colour) {
    Shape s{Kind::Polygon, colour, true};
    s.first = g_points.size();
    s.count = static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) add_point(xs[i], ys[i]);
    g_shapes.push_back(s);
}

void vector_dot(double x, double y, uint8_t colour) {
    Shape s{Kind::Dot, colour};
    s.a[0] = x;
    s.a[1] = y;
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

// Page pixel (c, r) covers [c, c + 1) x [r, r + 1): a point of the page stands at the pixel's centre.
// The shapes are drawn from index `from` on, onto what the surface holds.
void vector_render_shapes(cairo_t* cr, int w, int h, std::size_t from) {
    const double s = std::min(w / static_cast<double>(kWidth), h / static_cast<double>(kHeight));
    cairo_save(cr);
    cairo_translate(cr, (w - s * kWidth) / 2, (h - s * kHeight) / 2);
    cairo_scale(cr, s, s);
    cairo_translate(cr, 0.5, 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Lines a little under a page pixel wide, never under one device pixel.
    cairo_set_line_width(cr, std::max(0.85, 1.0 / s));
    bool clipped = false;
    auto clip = [&](const Shape& sh) {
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
    for (std::size_t i = from; i < g_shapes.size(); ++i) {
        const Shape& sh = g_shapes[i];
        switch (sh.kind) {
            case Kind::ClipOn:
                clip(sh);
                break;
            case Kind::ClipOff:
                if (clipped) cairo_restore(cr);
                clipped = false;
                break;
            case Kind::Polyline: {
                const double* p = &g_points[sh.first];
                cairo_move_to(cr, p[0], p[1]);
                for (std::size_t k = 1; k < sh.count; ++k) cairo_line_to(cr, p[2 * k], p[2 * k + 1]);
                set_rgb(cr, sh.colour);
                cairo_stroke(cr);
                break;
            }
            case Kind::Polygon: {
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
                cairo_save(cr);
                cairo_translate(cr, sh.a[0], sh.a[1]);
                const double rx = std::max(sh.a[2], 0.25), ry = std::max(sh.a[3], 0.25);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_restore(cr);
                set_rgb(cr, sh.colour);
                if (sh.fill) cairo_fill_preserve(cr);
                cairo_stroke(cr);
                break;
            }
            case Kind::Dot:
                cairo_new_sub_path(cr);
                cairo_arc(cr, sh.a[0], sh.a[1], 0.6, 0, 2 * std::numbers::pi);
                set_rgb(cr, sh.colour);
                cairo_fill(cr);
                break;
        }
    }
    if (clipped) cairo_restore(cr);
    cairo_restore(cr);
}

// The overlay pixels, each a block of its scaled size.
void vector_render_overlay(cairo_t* cr, int w, int h) {
    if (!g_overlay_any) return;
    static std::vector<uint32_t> argb(static_cast<std::size_t>(kWidth) * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        argb[i] = g_overlay[i] == kNone ? 0u : 0xFF000000u | palette_rgb(g_overlay[i]);
    cairo_surface_t* img = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                               CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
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

VectorCanvas::~VectorCanvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// The shapes accumulate on the canvas: only those added since the last call are drawn, unless the page
// was cleared, the size or the palette changed.
const uint32_t* VectorCanvas::render(int w, int h, uint32_t palette_stamp) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!surface_ || w != w_ || h != h_) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cr_ = cairo_create(surface_);
        w_ = w;
        h_ = h;
        generation_ = 0;
    }
    if (generation_ != g_generation || palette_ != palette_stamp || drawn_ > g_shapes.size()) {
        set_rgb(cr_, 0);
        cairo_paint(cr_);
        drawn_ = 0;
        generation_ = g_generation;
        palette_ = palette_stamp;
    }
    vector_render_shapes(cr_, w, h, drawn_);
    drawn_ = g_shapes.size();
    cairo_surface_flush(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const auto* data = cairo_image_surface_get_data(surface_);
    out_.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        uint32_t* to = out_.data() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) to[x] = row[x] & 0xFFFFFF;
    }
    if (g_overlay_any) {
        cairo_surface_t* o = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out_.data()),
                                                                 CAIRO_FORMAT_RGB24, w, h, w * 4);
        cairo_t* ocr = cairo_create(o);
        vector_render_overlay(ocr, w, h);
        cairo_destroy(ocr);
        cairo_surface_destroy(o);
    }
    return out_.data();
}

void render_page(int w, int h, uint32_t* rgb) {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(rgb), CAIRO_FORMAT_RGB24, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    set_rgb(cr, 0);
    cairo_paint(cr);
    vector_render_shapes(cr, w, h, 0);
    vector_render_overlay(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) rgb[i] &= 0xFFFFFF;  // cairo's unused byte
}

}  // namespace platform
