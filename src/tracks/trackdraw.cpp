#include <cmath>
#include <cstdlib>

#include "graphics/clip.h"
#include "graphics/pen.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "tracks/tracks.h"

void EXTENDTRACK(bool wrapok, bool& offgraph) {
    auto& pb = POINTBUF;
    const int32_t ix1 = pb.PtX[1], iy1 = pb.PtY[1], ix2 = pb.PtX[2], iy2 = pb.PtY[2];
    if (offgraph) {
        int32_t bx = 0, by = 0;
        FINDBORDER(ix2, iy2, ix1, iy1, bx, by);
        pen_stroke_at(bx, by);
        offgraph = false;
    } else if (wrapok && std::abs(ix2 - ix1) > nint(PAGEFRAME.Width * 0.5)) {
        const int32_t y = (iy1 + iy2) / 2;
        const bool rightFirst = ix1 < PAGEFRAME.CenterX;  // XMin is the right-hand side of the screen
        pen_line_to(rightFirst ? PAGEFRAME.XMin : PAGEFRAME.XMax, y);
        pen_stroke_at(rightFirst ? PAGEFRAME.XMax : PAGEFRAME.XMin, y);
    }
    pen_line_to(ix2, iy2);
}

void PLOTTICK(int32_t seconds) {
    const int16_t tick = TRACKTIME.TickRes;
    if (tick <= 0 || seconds % tick != 0) return;
    auto& pb = POINTBUF;
    const int32_t dx = pb.PtX[2] - pb.PtX[1], dy = pb.PtY[2] - pb.PtY[1];
    if (dx == 0 && dy == 0) return;
    const double k = 40.0 / std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    pb.PtX[3] = pb.PtX[2] + static_cast<int32_t>(nint(k * dy));
    pb.PtY[3] = pb.PtY[2] - static_cast<int32_t>(nint(k * dx));
    pen_line_to(pb.PtX[3], pb.PtY[3]);
    pen_stroke_at(pb.PtX[2], pb.PtY[2]);
}
