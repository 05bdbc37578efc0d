#include "sky/grids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/clip.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pen.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

// The most lines of one kind a grid draws: far more than a map can show apart, few enough that a
// spacing of any size keeps the grid's work to a moment.
constexpr int kMaxGridLines = 1000;

// Passes of a loop from a to b by s: int((b - a)/s + 1), none when below 1 or when s is 0, and at
// most kMaxGridLines.
int passes(double a, double b, double s) {
    if (s == 0) return 0;
    const double n = std::trunc((b - a) / s + 1.0);
    if (!(n >= 1)) return 0;
    return n > kMaxGridLines ? kMaxGridLines : static_cast<int>(n);
}

// A line of declination or elevation exists only from -90 to 90 degrees, and one of right ascension
// or azimuth only within a turn or two of 0 (a spacing larger than the sky puts its lines outside).
bool on_sphere_lat(double v) { return std::fabs(v) <= 90.0; }
bool on_sphere_lon(double v, double turn) { return std::fabs(v) <= 2.0 * turn; }

// Fills points 1..n with one coordinate running from a by s (below b) and the other fixed, and returns
// n, at most the buffer size: a line of latitude (lon runs) or of longitude (lat runs).
int16_t fill_line(double a, double b, double s, double fixed, bool lon_runs) {
    const int n = std::min(passes(a, b, s), kPointBufSize);
    double v = a;
    for (int i = 1; i <= n; ++i, v += s) {
        POINTBUF.PtLon[i] = lon_runs ? v : fixed;
        POINTBUF.PtLat[i] = lon_runs ? fixed : v;
    }
    return static_cast<int16_t>(n);
}
int16_t fill_lon(double a, double b, double s, double lat) { return fill_line(a, b, s, lat, true); }
int16_t fill_lat(double lon, double a, double b, double s) { return fill_line(a, b, s, lon, false); }

void hour_lines(double from, double to, double drah) {
    const int np = passes(from, to, drah);
    double a = from;
    for (int i = 0; i < np; ++i, a += drah) {
        if (!on_sphere_lon(a, 24.0)) continue;
        POINTBUF.PtLon[1] = POINTBUF.PtLon[2] = a;
        RTRANSFORM(1, 2);
        bool visible = false;
        DRAWSEGMENTS(2, visible);
        if (visible) CENTERNUM(POINTBUF.PtX[1], POINTBUF.PtY[1], a, 0);
    }
}

}  // namespace

// Every line has two points on the frame bounds: declination lines from DECARC.RAFrom to RATo,
// numbered at their screen-left end; hour lines from GridDecMin to GridDecMax, numbered below.
void RGRID(double drah, double ddec) {
    if (ddec > 0) {
        const int np = passes(GRIDDEC.DecLineFirst, GRIDDEC.DecLineLast, ddec);
        double d = GRIDDEC.DecLineFirst;
        for (int i = 0; i < np; ++i, d += ddec) {
            if (!on_sphere_lat(d)) continue;
            POINTBUF.PtLon[1] = DECARC.RAFrom;
            POINTBUF.PtLon[2] = DECARC.RATo;
            POINTBUF.PtLat[1] = POINTBUF.PtLat[2] = d;
            RTRANSFORM(1, 2);
            bool visible = false;
            DRAWSEGMENTS(2, visible);
            if (visible) CENTERNUM(POINTBUF.PtX[1], POINTBUF.PtY[1], d, 1);
        }
    }
    if (drah > 0) {
        POINTBUF.PtLat[1] = SKYRANGE.GridDecMin;
        POINTBUF.PtLat[2] = SKYRANGE.GridDecMax;
        const double a0 = std::trunc(SKYRANGE.RAMin / drah) * drah;
        if (SKYRANGE.RAWraps) {
            hour_lines(a0, 24.0 - drah / 2, drah);  // 24 h is the 0 h line of the second run
            hour_lines(0.0, (std::trunc(SKYRANGE.RAMax / drah) + 1) * drah, drah);
        } else {
            hour_lines(a0, std::min(24.0, SKYRANGE.RAMax + drah / 2), drah);
        }
    }
}

// Declination circles are numbered at their point farthest from the pole side (POLARSIDE.ExtremeY)
// on the centre line; meridians run from the pole side outwards and are numbered where they leave
// the frame.
void PGRID(double drah, double ddec) {
    const int s = POLARSIDE.Sign;
    const double pfov = VIEWSCALE.ProjParam;
    const bool full = (DECARC.RATo - DECARC.RAFrom == 24.0);
    if (ddec > 0) {
        const int np = passes(GRIDDEC.DecLineFirst, GRIDDEC.DecLineLast, ddec);
        double d = GRIDDEC.DecLineFirst;
        for (int i = 0; i < np; ++i, d += ddec) {
            if (std::fabs(d) == 90.0 || !on_sphere_lat(d)) continue;
            double t = 0;
            if (full && pfov > 30) {
                const double x = std::clamp(9.0 / (90.0 - s * d), 0.1, 0.6);
                t = 24.0 / std::trunc(24.0 / x);
            } else if (full) {
                t = 0.3;
            } else {
                t = (DECARC.RATo - DECARC.RAFrom) / 80.0;
            }
            const int16_t n = fill_lon(DECARC.RAFrom, DECARC.RATo + t / 2, t, d);
            PTRANSFORM(1, n);
            bool visible = false;
            DRAWSEGMENTS(n, visible);
            if (PAGEFRAME.YMin <= POLARSIDE.ExtremeY && POLARSIDE.ExtremeY <= PAGEFRAME.YMax)
                CENTERNUM(PAGEFRAME.CenterX, POLARSIDE.ExtremeY, d, 3);
        }
    }
    if (drah > 0) {
        double dd = (SKYRANGE.GridDecMin - SKYRANGE.GridDecMax) / 25.0;
        double d0 = SKYRANGE.GridDecMax, d1 = SKYRANGE.GridDecMin + dd / 2;
        if (s < 0) {
            dd = -dd;
            d0 = SKYRANGE.GridDecMin;
            d1 = SKYRANGE.GridDecMax + dd / 2;
        }
        double a = 0, b = 0;
        if (full) {
            b = 24.0 - drah / 2;
        } else {
            a = std::trunc(DECARC.RAFrom / drah) * drah - drah;
            b = DECARC.RATo + drah;
        }
        const int np = passes(a, b, drah);
        for (int i = 0; i < np; ++i, a += drah) {
            if (!on_sphere_lon(a, 24.0)) continue;
            const int16_t n = fill_lat(a, d0, d1, dd);
            PTRANSFORM(1, n);
            bool visible = false;
            DRAWSEGMENTS(n, visible);
            if (visible) CENTERNUM(POLARSIDE.ExitX, POLARSIDE.ExitY, a, 2);
        }
    }
}

// Elevation circles from the top of the box down (the part below the horizon left out when Occult is
// on), numbered on the centre line; the green horizon line; azimuth lines from the top of the box
// down, numbered where they leave the frame except at a zenith or nadir on the frame edge.
void AGRID(double daz, double del) {
    AltAzBoxRec& box = ALTAZBOX;
    if (del > 0) {
        box.ElevMax = box.ElevMax < 0 ? std::trunc(box.ElevMax / del) * del : (std::trunc(box.ElevMax / del) + 1) * del;
    }
    box.ElevMax = std::min(90.0, box.ElevMax);
    box.ElevMin = std::max(-90.0, box.ElevMin);
    const double as = std::min(4.0, (box.AzimMax - box.AzimMin) / 50.0);
    const double horizon = HORIZON.HorizonElev;

    if (del > 0) {
        const int np = passes(box.ElevMax, box.ElevMin, -del);
        double e = box.ElevMax;
        for (int i = 0; i < np; ++i, e -= del) {
            if (std::fabs(e) == 90.0 || !on_sphere_lat(e)) continue;
            if (LANDOPTS.Occult && e < horizon) break;
            const int16_t n = fill_lon(box.AzimMin, box.AzimMax + as / 2, as, e);
            ATRANSFORM(1, n);
            bool visible = false;
            DRAWSEGMENTS(n, visible);
            POINTBUF.PtLon[1] = ALTAZVIEW.Azim;
            POINTBUF.PtLat[1] = e;
            ATRANSFORM(1, 1);
            if (PAGEFRAME.YMin <= POINTBUF.PtY[1] && POINTBUF.PtY[1] <= PAGEFRAME.YMax)
                CENTERNUM(POINTBUF.PtX[1], POINTBUF.PtY[1], e, 5);
        }
    }

    if (box.ElevMin <= horizon && horizon <= box.ElevMax) {
        pen_ink(colour::Green);
        const int16_t n = fill_lon(box.AzimMin, box.AzimMax + as / 2, as, horizon);
        ATRANSFORM(1, n);
        bool visible = false;
        DRAWSEGMENTS(n, visible);
        pen_ink(colour::LightCyan);
        if (LANDOPTS.Occult) box.ElevMin = horizon;
    }

    if (daz > 0) {
        const double es = (box.ElevMax - box.ElevMin) / 25.0;
        const double a0 = box.AzimMin >= 0 ? std::trunc(box.AzimMin / daz) * daz
                                           : (std::trunc(box.AzimMin / daz) - 1) * daz;
        const int np = passes(a0, box.AzimMax, daz);
        double a = a0;
        for (int i = 0; i < np; ++i, a += daz) {
            if (!on_sphere_lon(a, 360.0)) continue;
            const int16_t n = fill_lat(a, box.ElevMax, box.ElevMin - es / 2, -es);
            ATRANSFORM(1, n);
            bool visible = false;
            DRAWSEGMENTS(n, visible);
            if (!visible) continue;
            const int32_t ex = POLARSIDE.ExitX, ey = POLARSIDE.ExitY;
            // The zenith or nadir on the edge may round a unit or two outside the frame.
            constexpr int32_t kTol = 2;
            const auto near = [](int32_t a, int32_t b) { return std::abs(a - b) <= kTol; };
            const bool at_pole = near(ex, PAGEFRAME.CenterX) && ((box.PoleEdge == 1 && near(ey, PAGEFRAME.YMin)) ||
                                                                 (box.PoleEdge == -1 && near(ey, PAGEFRAME.YMax)));
            if (!at_pole) CENTERNUM(ex, ey, a, 4);
        }
    }
}
