#include "graphics/declutter.h"

#include <algorithm>
#include <cmath>

#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/labels.h"
#include "graphics/pen.h"
#include "state/colours.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

// Page point of a plot point (the relation plotdevice.h states).
double page_x(double ix) { return 10.5 - 0.001 * ix; }
double page_y(double iy) { return 7.9 - 0.001 * iy; }

struct Disc {
    double x, y, r, mag;
    MarkKind kind;
};

// Marks and placed boxes are kept in buckets of a grid over the page, so that a test looks only at
// what stands near it.
constexpr double kCell = 0.25;  // page units
constexpr int kCols = 48, kRows = 38;

template <class T>
class Buckets {
public:
    void clear() {
        items_.clear();
        for (auto& b : cells_) b.clear();
    }
    void add(const T& item, const LabelBox& b) {
        const int index = static_cast<int>(items_.size());
        items_.push_back(item);
        for_cells(b, [&](std::vector<int>& cell) { cell.push_back(index); });
    }
    // Calls f on each item whose cells meet the box; f returns true to stop.
    template <class F>
    bool any(const LabelBox& b, F f) const {
        bool hit = false;
        const_cast<Buckets*>(this)->for_cells(b, [&](std::vector<int>& cell) {
            for (int i : cell)
                if (!hit && f(items_[static_cast<std::size_t>(i)])) hit = true;
        });
        return hit;
    }

private:
    static int col(double x) { return std::clamp(static_cast<int>(std::floor((x + 0.5) / kCell)), 0, kCols - 1); }
    static int row(double y) { return std::clamp(static_cast<int>(std::floor((y + 0.5) / kCell)), 0, kRows - 1); }
    template <class F>
    void for_cells(const LabelBox& b, F f) {
        for (int r = row(b.y0); r <= row(b.y1); ++r)
            for (int c = col(b.x0); c <= col(b.x1); ++c) f(cells_[static_cast<std::size_t>(r * kCols + c)]);
    }
    std::vector<T> items_;
    std::vector<std::vector<int>> cells_ = std::vector<std::vector<int>>(kCols * kRows);
};

struct Placer {
    Buckets<Disc> discs;
    Buckets<LabelBox> screenBoxes;
    Buckets<LabelQuad> plotBoxes;
    std::vector<LabelRequest> queue;
    std::vector<DrawnLabel> drawn;
    bool open = false;  // between declutter_begin and declutter_end: sky labels wait for the end
};
Placer g;

bool overlap(const LabelBox& a, const LabelBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

bool meets_disc(const LabelBox& b, const Disc& d) {
    const double nx = std::clamp(d.x, b.x0, b.x1), ny = std::clamp(d.y, b.y0, b.y1);
    return (nx - d.x) * (nx - d.x) + (ny - d.y) * (ny - d.y) < d.r * d.r;
}

LabelBox moved(const LabelBox& b, double dx, double dy) { return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }
LabelQuad moved(const LabelQuad& q, double dx, double dy) {
    LabelQuad m = q;
    for (int k = 0; k < 4; ++k) m.x[k] += dx, m.y[k] += dy;
    return m;
}
// The quad grown by pad on every side.
LabelQuad grown(const LabelQuad& q, double pad) {
    LabelQuad g2 = q;
    const double ux = q.x[1] - q.x[0], uy = q.y[1] - q.y[0], vx = q.x[3] - q.x[0], vy = q.y[3] - q.y[0];
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const double ax = lu > 0 ? ux / lu * pad : pad, ay = lu > 0 ? uy / lu * pad : 0;
    const double bx = lv > 0 ? vx / lv * pad : 0, by = lv > 0 ? vy / lv * pad : pad;
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) g2.x[k] += sx[k] * ax + sy[k] * bx, g2.y[k] += sx[k] * ay + sy[k] * by;
    return g2;
}
// Whether a disc meets a quad: its centre within the quad grown by its radius (near enough at corners).
bool quad_meets_disc(const LabelQuad& q, double cx, double cy, double r) {
    LabelQuad d{};
    const double xs[4] = {cx - r, cx + r, cx + r, cx - r}, ys[4] = {cy - r, cy - r, cy + r, cy + r};
    for (int k = 0; k < 4; ++k) d.x[k] = xs[k], d.y[k] = ys[k];
    return quads_meet(q, d);
}

LabelBox united(const LabelBox& a, const LabelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The frame in page units.
LabelBox frame_box() {
    const PageFrameRec& f = PAGEFRAME;
    return {page_x(f.XMax), page_y(f.YMax), page_x(f.XMin), page_y(f.YMin)};
}

bool inside(const LabelBox& b, const LabelBox& outer) {
    return b.x0 >= outer.x0 && b.x1 <= outer.x1 && b.y0 >= outer.y0 && b.y1 <= outer.y1;
}

struct Boxes {
    std::vector<LabelBox> screen;
    std::vector<LabelQuad> plot;
    LabelBox all{};
};

Boxes boxes_of(const LabelRequest& r) {
    Boxes b;
    bool first = true;
    const auto take = [&](const LabelBox& box) {
        b.all = first ? box : united(b.all, box);
        first = false;
    };
    for (const ScreenText& s : r.screen) {
        if (s.text.find_first_not_of(' ') == std::string::npos) continue;
        b.screen.push_back(screen_box(s));
        take(b.screen.back());
    }
    if (r.plot) {
        for (const PlotLabel& l : r.plotLabels) {
            if (l.text.find_first_not_of(' ') == std::string::npos) continue;
            b.plot.push_back(plot_quad(l));
            take(quad_bounds(b.plot.back()));
        }
    }
    return b;
}

// Translations (page units) of the label's candidate positions: the design's, then beside its object
// above, below, right, left and at the four diagonals.
std::vector<std::pair<double, double>> candidates(const LabelRequest& r, const LabelBox& u, const Boxes& b) {
    std::vector<std::pair<double, double>> c{{0.0, 0.0}};
    if (r.cls == LabelClass::Fixed) return c;
    if (r.cls == LabelClass::Track) {
        // Along the label's baseline away from the track, and across it to either side, in steps of
        // about a character: the label stays by its point of the track.
        double ax = 1, ay = 0, ux = 0, uy = 1;
        if (!b.plot.empty()) {
            const LabelQuad& q = b.plot.front();
            const double la = std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]),
                         lu = std::hypot(q.x[3] - q.x[0], q.y[3] - q.y[0]);
            if (la > 0 && lu > 0) {
                ax = (q.x[1] - q.x[0]) / la, ay = (q.y[1] - q.y[0]) / la;
                ux = (q.x[3] - q.x[0]) / lu, uy = (q.y[3] - q.y[0]) / lu;
            }
        }
        for (int k = 1; k <= 4; ++k) {
            const double d = 0.09 * k;
            for (const auto& [sa, su] :
                 {std::pair{0.0, 1.0}, {0.0, -1.0}, {1.0, 0.0}, {1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}})
                c.push_back({d * (sa * ax + su * ux), d * (sa * ay + su * uy)});
        }
        return c;
    }
    const double gap = 0.02, rr = r.objR + gap, d = r.objR * 0.7 + gap;
    const double cx = r.objX, cy = r.objY, mx = (u.x0 + u.x1) / 2, my = (u.y0 + u.y1) / 2;
    c.push_back({cx - mx, cy + rr - u.y0});
    c.push_back({cx - mx, cy - rr - u.y1});
    c.push_back({cx + rr - u.x0, cy - my});
    c.push_back({cx - rr - u.x1, cy - my});
    c.push_back({cx + d - u.x0, cy + d - u.y0});
    c.push_back({cx + d - u.x0, cy - d - u.y1});
    c.push_back({cx - d - u.x1, cy + d - u.y0});
    c.push_back({cx - d - u.x1, cy - d - u.y1});
    return c;
}

// A mark that a label of this request must leave free: a body's, or a brighter star's; never the
// label's own object.
bool blocks(const Disc& d, const LabelRequest& r) {
    if (std::abs(d.x - r.objX) < 1e-4 && std::abs(d.y - r.objY) < 1e-4) return false;
    if (r.cls == LabelClass::Fixed) return false;
    if (d.kind != MarkKind::Star) return true;
    if (r.cls == LabelClass::Track) return false;
    return d.mag < r.mag;
}

// A label keeps this much clear of its neighbours (page units, about half a screen pixel).
constexpr double kPad = 0.01;

bool free_at(const LabelRequest& r, const Boxes& b, double dx, double dy) {
    for (const LabelBox& raw : b.screen) {
        const LabelBox m = moved(raw, dx, dy);
        const LabelBox box{m.x0 - kPad, m.y0 - kPad, m.x1 + kPad, m.y1 + kPad};
        if (g.screenBoxes.any(box, [&](const LabelBox& p) { return overlap(box, p); })) return false;
        if (g.discs.any(box, [&](const Disc& d) { return blocks(d, r) && meets_disc(box, d); })) return false;
    }
    for (const LabelQuad& raw : b.plot) {
        const LabelQuad q = grown(moved(raw, dx, dy), kPad);
        const LabelBox box = quad_bounds(q);
        if (g.plotBoxes.any(box, [&](const LabelQuad& p) { return quads_meet(q, p); })) return false;
        if (g.discs.any(box, [&](const Disc& d) { return blocks(d, r) && quad_meets_disc(q, d.x, d.y, d.r); }))
            return false;
    }
    return true;
}

// Whether a label at its place covers a mark it is to leave free.
bool covers_mark(const LabelRequest& r, const Boxes& b) {
    for (const LabelBox& s : b.screen)
        if (g.discs.any(s, [&](const Disc& d) { return blocks(d, r) && meets_disc(s, d); })) return true;
    for (const LabelQuad& q : b.plot)
        if (g.discs.any(quad_bounds(q),
                        [&](const Disc& d) { return blocks(d, r) && quad_meets_disc(q, d.x, d.y, d.r); }))
            return true;
    return false;
}

void record(const Boxes& b, double dx, double dy, LabelClass cls, bool covers) {
    for (const LabelBox& s : b.screen) g.screenBoxes.add(moved(s, dx, dy), moved(s, dx, dy));
    for (const LabelQuad& p : b.plot) g.plotBoxes.add(moved(p, dx, dy), quad_bounds(moved(p, dx, dy)));
    // One entry per label for the comparison: the screen texts and plot labels pair up in order.
    const std::size_t n = std::max(b.screen.size(), b.plot.size());
    for (std::size_t i = 0; i < n; ++i) {
        DrawnLabel d;
        d.screen = i < b.screen.size() ? moved(b.screen[i], dx, dy) : quad_bounds(moved(b.plot[i], dx, dy));
        d.plot = i < b.plot.size();
        if (d.plot) d.plotQuad = moved(b.plot[i], dx, dy);
        d.cls = cls;
        d.covers = covers;
        g.drawn.push_back(d);
    }
}

// Draws the request moved by (dx, dy) page units; the plot labels move with it. As given (the design's
// placement, drawn when asked) the plot labels are written exactly as the caller built them; a placed
// label is drawn later, so it lifts the pen and moves to its own reference point.
void draw(const LabelRequest& r, double dx, double dy, bool asGiven = false) {
    const int16_t ink = screen_colour();
    for (const ScreenText& s : r.screen) {
        SCREENCOLOR(s.colour);
        SCREENLABEL(s.size, static_cast<float>(s.x + dx), static_cast<float>(s.y + dy), s.text);
    }
    // The plot labels take the colour of the screen's (the first text's).
    struct Restore {
        int16_t ink;
        ~Restore() { pen_ink(ink); }
    } restore{ink};
    if (!r.screen.empty()) pen_ink(r.screen.front().colour);
    if (!r.plot || !plot_file_open()) return;
    const int16_t pen = pen_number();
    if (!asGiven && pen != r.pen) PENCOLOR(r.pen);
    const int32_t mx = static_cast<int32_t>(std::lround(-1000.0 * dx));
    const int32_t my = static_cast<int32_t>(std::lround(-1000.0 * dy));
    for (PlotLabel l : r.plotLabels) {
        if (!asGiven) {
            l.x += mx;
            l.y += my;
            l.move = true;
            PENUP();
        }
        plot_label(l);
    }
    if (!asGiven && pen != r.pen) PENCOLOR(pen);
}

bool place(const LabelRequest& r) {
    const Boxes b = boxes_of(r);
    if (b.screen.empty() && b.plot.empty()) return true;
    const LabelBox frame = frame_box();
    bool first = true;
    for (const auto& [dx, dy] : candidates(r, b.all, b)) {
        // Only the design's position may reach past the frame.
        if (!first && !inside(moved(b.all, dx, dy), frame)) continue;
        first = false;
        if (!free_at(r, b, dx, dy)) continue;
        // Grid numbers, captions and track labels at their own place are drawn when asked, as built.
        draw(r, dx, dy, r.cls == LabelClass::Fixed || (r.cls == LabelClass::Track && dx == 0.0 && dy == 0.0));
        record(b, dx, dy, r.cls, false);
        return true;
    }
    // The times of a track are kept where the design puts them.
    if (r.cls != LabelClass::Track) return false;
    draw(r, 0, 0, true);
    record(b, 0, 0, r.cls, covers_mark(r, b));
    return true;
}

}  // namespace

// Across, the label's width; up and down, the lowest and highest points of its glyphs.
LabelBox screen_box(const ScreenText& s) {
    float w = 0;
    LABELSIZE(w, s.text);
    int lo = 0, hi = 0;
    bool any = false;
    for (std::size_t pos = 0; pos < s.text.size();) {
        int glyph = glyph_of_char(next_label_char(s.text, pos));
        if (glyph < 0) continue;
        for (int p = font_index()[glyph]; p < font_index()[glyph + 1]; ++p) {
            if (font_x()[p] < 0) continue;
            lo = any ? std::min(lo, static_cast<int>(font_y()[p])) : font_y()[p];
            hi = any ? std::max(hi, static_cast<int>(font_y()[p])) : font_y()[p];
            any = true;
        }
    }
    const double c = s.size / 6.0;
    return {s.x, s.y + lo * c, s.x + s.size * w, s.y + hi * c};
}

// Across the baseline the quad reaches from the descenders (when the text has letters with them) to the
// cap height, or to the accents above it.
LabelQuad plot_quad(const PlotLabel& l) {
    const LabelPlace p = place_label(l);
    const double adv = p.chars * p.cell;
    bool descends = false, accents = false;
    for (unsigned char c : l.text) {
        if (std::string_view("gjpqy,;()[]_").find(static_cast<char>(c)) != std::string_view::npos) descends = true;
        if (c >= 129 && c <= 152) descends = true;  // the Greek letters
        else if (c >= 128 && c != 248 && c != 249) accents = true;
    }
    const double lo = descends ? -0.35 * p.cap : 0.0, hi = accents ? 1.35 * p.cap : p.cap;
    LabelQuad q;
    const double along[4] = {0.0, adv, adv, 0.0}, up[4] = {lo, lo, hi, hi};
    for (int k = 0; k < 4; ++k) {
        q.x[k] = page_x(p.start_x + along[k] * p.dir_x + up[k] * p.up_x);
        q.y[k] = page_y(p.start_y + along[k] * p.dir_y + up[k] * p.up_y);
    }
    return q;
}

LabelBox quad_bounds(const LabelQuad& q) {
    LabelBox b{q.x[0], q.y[0], q.x[0], q.y[0]};
    for (int k = 1; k < 4; ++k)
        b = {std::min(b.x0, q.x[k]), std::min(b.y0, q.y[k]), std::max(b.x1, q.x[k]), std::max(b.y1, q.y[k])};
    return b;
}

// Separating axes: the rectangles meet unless the edge normals of one of them part their projections.
bool quads_meet(const LabelQuad& a, const LabelQuad& b) {
    for (const LabelQuad* q : {&a, &b}) {
        for (int k = 0; k < 2; ++k) {
            const double nx = -(q->y[k + 1] - q->y[k]), ny = q->x[k + 1] - q->x[k];
            if (nx == 0 && ny == 0) continue;
            double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
            for (int i = 0; i < 4; ++i) {
                const double pa = a.x[i] * nx + a.y[i] * ny, pb = b.x[i] * nx + b.y[i] * ny;
                a0 = std::min(a0, pa), a1 = std::max(a1, pa), b0 = std::min(b0, pb), b1 = std::max(b1, pb);
            }
            if (a1 <= b0 || b1 <= a0) return false;
        }
    }
    return true;
}

void declutter_begin() {
    g.discs.clear();
    g.screenBoxes.clear();
    g.plotBoxes.clear();
    g.queue.clear();
    g.drawn.clear();
    g.open = true;
}

void mark_disc(double x, double y, double r, double mag, MarkKind kind) {
    if (!g.open || !(r > 0)) return;
    g.discs.add({x, y, r, mag, kind}, {x - r, y - r, x + r, y + r});
}

bool put_label(const LabelRequest& request) {
    LabelRequest r = request;
    r.pen = pen_number();
    // Outside a map's drawing (a single label drawn on its own) there is nothing to place it against.
    if (!MAPFLAGS.Declutter || !g.open) {
        draw(r, 0, 0, true);
        if (g.open) {
            const Boxes b = boxes_of(r);
            record(b, 0, 0, r.cls, covers_mark(r, b));
        }
        return true;
    }
    if (r.cls == LabelClass::Body || r.cls == LabelClass::Sky) {
        g.queue.push_back(std::move(r));
        return true;
    }
    return place(r);
}

void declutter_end() {
    g.open = false;
    std::vector<LabelRequest> queue;
    queue.swap(g.queue);
    std::stable_sort(queue.begin(), queue.end(), [](const LabelRequest& a, const LabelRequest& b) {
        if (a.cls != b.cls) return a.cls < b.cls;
        return a.mag < b.mag;
    });
    for (const LabelRequest& r : queue) place(r);
}

const std::vector<DrawnLabel>& label_boxes() { return g.drawn; }

int overlapping_pairs(const std::vector<DrawnLabel>& labels) {
    int pairs = 0;
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const DrawnLabel &a = labels[i], &b = labels[j];
            if (overlap(a.screen, b.screen) || (a.plot && b.plot && quads_meet(a.plotQuad, b.plotQuad))) ++pairs;
        }
    return pairs;
}
