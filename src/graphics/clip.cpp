#include "graphics/clip.h"

#include <cmath>

#include "graphics/pen.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"

namespace {

int32_t round_i(double v) { return static_cast<int32_t>(nint(v)); }

}  // namespace

// A sloping segment is tested against the horizontal and the vertical edge it heads for; the
// crossing nearer the inside point wins, the vertical edge on a tie. The slope is single precision.
void FINDBORDER(int32_t ix1, int32_t iy1, int32_t ix2, int32_t iy2, int32_t& bx, int32_t& by) {
    const int32_t left = PAGEFRAME.XMin, right = PAGEFRAME.XMax;
    const int32_t top = PAGEFRAME.YMin, bottom = PAGEFRAME.YMax;
    if (iy1 == iy2) {
        bx = ix2 > right ? right : left;
        by = iy1;
        return;
    }
    if (ix1 == ix2) {
        by = iy2 > bottom ? bottom : top;
        bx = ix1;
        return;
    }
    const float m = static_cast<float>(iy2 - iy1) / static_cast<float>(ix2 - ix1);
    const float b = static_cast<float>(iy1) - m * static_cast<float>(ix1);
    // The candidates stay 64-bit until one is chosen: a nearly level or nearly upright segment to a
    // point far off the page (next to a horizon map's antipode) meets the line of the other edge
    // beyond the 32-bit range.
    const int32_t ya = iy2 > iy1 ? bottom : top;
    const long long xa = nint((static_cast<float>(ya) - b) / m);
    const int32_t xb = ix2 > ix1 ? right : left;
    const long long yb = nint(m * static_cast<float>(xb) + b);
    const double da = std::pow(double(xa - ix1), 2) + std::pow(double(ya - iy1), 2);
    const double db = std::pow(double(xb - ix1), 2) + std::pow(double(yb - iy1), 2);
    if (da < db) {
        bx = static_cast<int32_t>(xa);
        by = ya;
    } else {
        bx = xb;
        by = static_cast<int32_t>(yb);
    }
}

void DRAWSEGMENTS(int16_t n, bool& drawn) {
    const int32_t* px = POINTBUF.PtX;
    const int32_t* py = POINTBUF.PtY;
    bool outside = true;
    drawn = false;
    for (int k = 1; k <= n; ++k) {
        if (ONGRAPH(px[k], py[k])) {
            drawn = true;
            if (outside && k == 1) {
                pen_stroke_at(px[k], py[k]);
            } else if (outside) {
                int32_t bx = 0, by = 0;
                FINDBORDER(px[k], py[k], px[k - 1], py[k - 1], bx, by);
                pen_stroke_at(bx, by);
                pen_line_to(px[k], py[k]);
            } else {
                pen_line_to(px[k], py[k]);
            }
            outside = false;
        } else {
            if (!outside) {
                int32_t bx = 0, by = 0;
                FINDBORDER(px[k - 1], py[k - 1], px[k], py[k], bx, by);
                pen_line_to(bx, by);
                POLARSIDE.ExitX = bx;
                POLARSIDE.ExitY = by;
            }
            outside = true;
        }
    }
    if (n >= 1 && !outside) {
        POLARSIDE.ExitX = px[n];
        POLARSIDE.ExitY = py[n];
    }
}

// After the quick rejections the whole line through the two points is tested against the bottom,
// top, right and left edges in turn.
void INTERSECT(bool& meets, int16_t k) {
    const int32_t left = PAGEFRAME.XMin, right = PAGEFRAME.XMax;
    const int32_t top = PAGEFRAME.YMin, bottom = PAGEFRAME.YMax;
    const int32_t ix1 = POINTBUF.PtX[k], iy1 = POINTBUF.PtY[k];
    const int32_t ix2 = POINTBUF.PtX[k + 1], iy2 = POINTBUF.PtY[k + 1];
    meets = true;
    if (ix1 == ix2) {
        meets = left <= ix1 && ix1 <= right;
        return;
    }
    if (iy1 == iy2) {
        meets = top <= iy1 && iy1 <= bottom;
        return;
    }
    if ((ix1 < left && ix2 < left) || (ix1 > right && ix2 > right) || (iy1 < top && iy2 < top) ||
        (iy1 > bottom && iy2 > bottom)) {
        meets = false;
        return;
    }
    const float m = static_cast<float>(iy2 - iy1) / static_cast<float>(ix2 - ix1);
    for (int32_t edge : {bottom, top}) {
        const int32_t x = ix1 + round_i((edge - iy1) / m);
        if (left <= x && x <= right) return;
    }
    for (int32_t edge : {right, left}) {
        const int32_t y = iy1 + round_i(m * (edge - ix1));
        if (top <= y && y <= bottom) return;
    }
    meets = false;
}
