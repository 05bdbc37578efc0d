#include <cstdint>

#include "graphics/clip.h"
#include "graphics/pen.h"
#include "land/land.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/land.h"
#include "state/pointbuf.h"

namespace {

// The line goes on to (x, y), or, when that point is off the graph, to where it leaves the frame on its way
// from (fx, fy) inside. True when (x, y) is on the graph.
bool draw_or_border(int32_t fx, int32_t fy, int32_t x, int32_t y) {
    if (ONGRAPH(x, y)) {
        pen_line_to(x, y);
        return true;
    }
    int32_t bx = 0, by = 0;
    FINDBORDER(fx, fy, x, y, bx, by);
    pen_line_to(bx, by);
    return false;
}

// A line starts at (x, y), or, when that point is off the graph, where the way from (fx, fy) inside to it
// crosses the frame.
void start_or_border(int32_t fx, int32_t fy, int32_t x, int32_t y) {
    if (ONGRAPH(x, y)) {
        pen_move_to(x, y);
        return;
    }
    int32_t bx = 0, by = 0;
    FINDBORDER(fx, fy, x, y, bx, by);
    pen_move_to(bx, by);
}

// Point k moved up onto the horizon line and projected again.
void to_horizon(int16_t k) {
    POINTBUF.PtLat[k] = HORIZON.HorizonElev;
    ATRANSFORM(k, 1);
}

}  // namespace

void DRAWCURVE3D(int16_t n) {
    const bool* hidden = LANDWORK.Hidden;
    int32_t* x = POINTBUF.PtX;
    int32_t* y = POINTBUF.PtY;
    bool down = false;
    int32_t px = 0, py = 0;  // point k - 1 as last projected
    for (int16_t k = 1; k <= n; ++k) {
        if (hidden[k]) {
            if (down) {
                to_horizon(k);
                draw_or_border(px, py, x[k], y[k]);
                down = false;
                pen_lift();
            }
        } else if (!down) {
            if (ONGRAPH(x[k], y[k])) {
                down = true;
                pen_lift();
                if (k == 1) {
                    pen_stroke_at(x[k], y[k]);
                } else {
                    if (!hidden[k - 1]) {
                        // The line comes in from outside the frame.
                        int32_t bx = 0, by = 0;
                        FINDBORDER(x[k], y[k], x[k - 1], y[k - 1], bx, by);
                        pen_move_to(bx, by);
                    } else if (POINTBUF.PtLat[k - 1] != HORIZON.HorizonElev) {
                        // The contour comes back into view from behind the horizon.
                        to_horizon(static_cast<int16_t>(k - 1));
                        start_or_border(x[k], y[k], x[k - 1], y[k - 1]);
                    }
                    // Otherwise point k - 1 already stands on the horizon line where the line stopped.
                    pen_line_to(x[k], y[k]);
                }
            }
        } else if (!draw_or_border(px, py, x[k], y[k])) {
            down = false;
            pen_lift();
        }
        px = x[k];
        py = y[k];
    }
}
