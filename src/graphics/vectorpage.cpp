#include "graphics/vectorpage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The drawing's extent in page units: the frame with the grid numbers above and beside it, and the
// caption lines under it with their descenders.
PageLayout page_layout() {
    constexpr double kLeft = 450.0, kTop = 450.0, kRight = 10500.0, kBottom = 8620.0;
    const Paper p = plot_paper();
    PageLayout l{};
    l.paper_w = p.width_mm / 25.4 * 1000.0;
    l.paper_h = p.height_mm / 25.4 * 1000.0;
    const double m = kPaperMarginMm / 25.4 * 1000.0;
    l.scale = std::min((l.paper_w - 2 * m) / (kRight - kLeft), (l.paper_h - 2 * m) / (kBottom - kTop));
    l.dx = (l.paper_w - l.scale * (kRight - kLeft)) / 2 - l.scale * kLeft;
    l.dy = (l.paper_h - l.scale * (kBottom - kTop)) / 2 - l.scale * kTop;
    return l;
}

void VectorPage::flush() {
    if (line_.size() == 1) line_.push_back(line_[0]);  // a pen lowered and lifted marks a dot
    if (!line_.empty() && !style_.pen.none) stroke(line_);
    line_.clear();
}

void VectorPage::lift() { flush(); }

void VectorPage::lower() { line_.push_back({upright_page_x(pen_x()), upright_page_y(pen_y())}); }

void VectorPage::go(int32_t ix, int32_t iy) {
    if (!pen_is_up()) line_.push_back({upright_page_x(ix), upright_page_y(iy)});
}

// A new style ends the polyline; a lowered pen goes on from where it stands in the new style.
void VectorPage::recolour() {
    const PenRgb want = pen_rgb(pen_).none ? pen_rgb(pen_) : inked_ ? paper_rgb(ink_) : pen_rgb(pen_);
    const PenRgb& have = style_.pen;
    if (want.none == have.none && want.red == have.red && want.green == have.green && want.blue == have.blue) return;
    const bool down = !line_.empty();
    flush();
    style_.pen = want;
    if (down) lower();
}

// Whichever of a pen and a screen colour was chosen last gives the colour.
void VectorPage::select(int16_t pen) {
    pen_ = pen;
    inked_ = false;
    recolour();
}

void VectorPage::tint(int16_t colour) {
    if (plot_mono()) return;
    ink_ = colour;
    inked_ = true;
    recolour();
}

void VectorPage::width(float mm) {
    const bool down = !line_.empty();
    flush();
    style_.width = mm * kPlotUnitsPerCm / 10.0;
    if (down) lower();
}

// Labels carry their own size.
void VectorPage::size(float, float) {}

void VectorPage::clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const bool down = !line_.empty();
    flush();
    if (clipped_) clip_end();
    clip_to(upright_page_x(x2), upright_page_y(y1), x2 - x1, y2 - y1);
    clipped_ = true;
    if (down) lower();
}

void VectorPage::unclip() {
    const bool down = !line_.empty();
    flush();
    if (clipped_) clip_end();
    clipped_ = false;
    if (down) lower();
}

// The pen goes to the centre first (drawing when it is down), as a plotter's does.
void VectorPage::disc(int32_t ix, int32_t iy, int32_t r, bool fill) {
    go(ix, iy);
    const bool down = !line_.empty();
    flush();
    if (!style_.pen.none && r > 0) round({upright_page_x(ix), upright_page_y(iy)}, r, fill);
    if (down) line_.push_back({upright_page_x(ix), upright_page_y(iy)});
}

void VectorPage::ring(int32_t r) {
    const bool down = !line_.empty();
    flush();
    if (!style_.pen.none && r > 0) round({upright_page_x(pen_x()), upright_page_y(pen_y())}, r, false);
    if (down) lower();
}

// Page x runs against ix and page y with iy, so the baseline (run, rise) is (-run, rise) on the page.
void VectorPage::text(const PlotLabel& l) {
    if (l.move) move(l.x, l.y);
    const std::string utf8 = label_utf8(l.text);
    if (utf8.find_first_not_of(' ') == std::string::npos) return;
    const bool down = !line_.empty();
    flush();
    const LabelPlace p = place_label(l);
    const double angle = std::atan2(p.dir_y, -p.dir_x) * 180.0 / std::numbers::pi;
    if (!style_.pen.none)
        words(utf8, {upright_page_x(p.anchor_x), upright_page_y(p.anchor_y)}, angle, p.cap / kSansCapHeight, l.align);
    // A plotter leaves the pen after the text; a lowered pen draws on from there.
    if (down) line_.push_back({upright_page_x(p.end_x), upright_page_y(p.end_y)});
}
