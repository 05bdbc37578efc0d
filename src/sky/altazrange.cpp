#include "sky/altazrange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "astro/altaz.h"
#include "graphics/clip.h"
#include "graphics/pen.h"
#include "sky/transform.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

// Projects (ra, dec) at the current sidereal time into point k of POINTBUF.
void project_radec(int k, double ra, double dec) {
    double az = 0, el = 0;
    GETALTAZ(ra, dec, -1.0, az, el);
    POINTBUF.PtLon[k] = az;
    POINTBUF.PtLat[k] = el;
    ATRANSFORM(static_cast<int16_t>(k), 1);
}

// Follows the 0 h hour circle from one sample to the next: each entry into or exit from the frame adds
// the edge letter of its border point to the crossing list (at most four letters).
struct CrossingWalk {
    bool inside = false;
    std::string codes;

    void step(int32_t px, int32_t py, int32_t x, int32_t y) {
        const bool now = ONGRAPH(x, y);
        int32_t bx = 0, by = 0;
        if (now && !inside) {
            inside = true;
            FINDBORDER(x, y, px, py, bx, by);
        } else if (!now && inside) {
            inside = false;
            FINDBORDER(px, py, x, y, bx, by);
        } else {
            return;
        }
        if (codes.size() < 4) codes += FINDCROSSCODE(bx, by);
    }
};

bool far_off_page(int32_t ix, int32_t iy) { return std::abs(5000 - ix) > 10000 || std::abs(5000 - iy) > 10000; }

}  // namespace

char FINDCROSSCODE(int32_t ix, int32_t iy) {
    if (iy == PAGEFRAME.YMin) return 'T';
    if (iy == PAGEFRAME.YMax) return 'B';
    if (ix == PAGEFRAME.XMax) return 'L';
    if (ix == PAGEFRAME.XMin) return 'R';
    return ' ';
}

void CROSSDECODE(std::string_view codes, const double c[4]) {
    std::string key;
    if (codes.size() >= 4) key = {codes[0], codes[3]};
    else key = std::string(codes.substr(0, std::min<std::size_t>(2, codes.size())));
    const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3];
    double lo = c1, hi = c3;
    if (key == "TL") {
        lo = c1;
        hi = std::max({c2, c3, c4});
    } else if (key == "LB") {
        lo = c2;
        hi = std::max({c3, c4, c1});
    } else if (key == "RT") {
        lo = c3;
        hi = std::max({c4, c1, c2});
    } else if (key == "BR") {
        lo = c4;
        hi = std::max({c1, c2, c3});
    } else if (key == "LT") {
        lo = std::min({c2, c3, c4});
        hi = c1;
    } else if (key == "BL") {
        lo = std::min({c3, c4, c1});
        hi = c2;
    } else if (key == "TR") {
        lo = std::min({c4, c1, c2});
        hi = c3;
    } else if (key == "RB") {
        lo = std::min({c1, c2, c3});
        hi = c4;
    } else if (key == "TB") {
        lo = std::min(c1, c2);
        hi = std::max(c3, c4);
    } else if (key == "LR") {
        lo = std::min(c2, c4);
        hi = std::max(c1, c3);
    } else if (key == "BT") {
        lo = std::min(c3, c4);
        hi = std::max(c1, c2);
    } else if (key == "RL") {
        lo = std::min(c1, c3);
        hi = std::max(c2, c4);
    }
    SKYRANGE.RAMin = lo;
    SKYRANGE.RAMax = hi;
}

// The frame is 1.28 times as wide as it is high. The box runs from the corner azimuths (with a 2.5 %
// margin each side) unless the zenith or nadir lies in the frame; the right-ascension range comes from
// the corners, or, when they span more than 8 h, from where the 0 h hour circle crosses the frame.
// Declination limits move in from the poles only when a celestial pole lies far off the page.
void ALTAZRANGE() {
    const double sfov = ALTAZVIEW.SFOV;
    const double w = 1.28 * sfov;
    const double v = sfov / 2;
    const double azim = ALTAZVIEW.Azim, elev = ALTAZVIEW.Elev;
    SKYRANGE.RAMin = 0;
    SKYRANGE.RAMax = 24;
    SKYRANGE.DecMin = -90;
    SKYRANGE.DecMax = 90;
    SKYRANGE.RAWraps = false;
    AltAzBoxRec& box = ALTAZBOX;
    box.PoleEdge = 0;

    double az1 = 0, el1 = 0, az2 = 0, el2 = 0;
    COORDSTOALTAZ(PAGEFRAME.XMax, PAGEFRAME.YMin, az1, el1);
    COORDSTOALTAZ(PAGEFRAME.XMax, PAGEFRAME.YMax, az2, el2);

    double pole_el = 90;
    if (elev < 0) {
        box.ElevMin = elev - v;
        box.ElevMax = std::max(std::sqrt(std::pow(elev + 90 + v, 2) + std::pow(w / 2, 2)) - 90, el1);
        box.AzimMin = az2;
        pole_el = -90;
    } else {
        box.ElevMax = elev + v;
        box.ElevMin = std::min(90 - std::sqrt(std::pow(90 - elev + v, 2) + std::pow(w / 2, 2)), el2);
        box.AzimMin = az1;
    }
    POINTBUF.PtLon[1] = azim;
    POINTBUF.PtLat[1] = pole_el;
    POINTBUF.PtY[1] = PAGEFRAME.CenterY;
    ATRANSFORM(1, 1);
    const int32_t py = POINTBUF.PtY[1];
    if (PAGEFRAME.YMin < py && py < PAGEFRAME.YMax) {
        box.AzimMin = 0;
        box.AzimMax = 360;
    } else {
        box.AzimMax = 2 * azim - box.AzimMin;
        if (box.AzimMax < 0) box.AzimMax += 720;
        const double m = 0.025 * (box.AzimMax - box.AzimMin);
        box.AzimMin -= m;
        box.AzimMax += m;
        // A zenith or nadir on the edge may round a unit or two outside the frame.
        if (std::abs(py - PAGEFRAME.YMin) <= 2) box.PoleEdge = 1;
        if (std::abs(py - PAGEFRAME.YMax) <= 2) box.PoleEdge = -1;
    }

    // Celestial poles; a pole on the map means the whole sphere is in range.
    project_radec(1, 0.0, -90.0);
    project_radec(2, 0.0, 90.0);
    const int32_t sx = POINTBUF.PtX[1], sy = POINTBUF.PtY[1];
    const int32_t nx = POINTBUF.PtX[2], ny = POINTBUF.PtY[2];
    if (ONGRAPH(sx, sy) || ONGRAPH(nx, ny)) return;

    double c[4], dec[6];
    AATORD(az1, el1, c[0], dec[0]);
    AATORD(az2, el2, c[1], dec[1]);
    AATORD(2 * azim - az1, el1, c[2], dec[2]);
    AATORD(2 * azim - az2, el2, c[3], dec[3]);
    SKYRANGE.RAMin = *std::min_element(c, c + 4);
    SKYRANGE.RAMax = *std::max_element(c, c + 4);

    if (SKYRANGE.RAMax - SKYRANGE.RAMin > 8) {
        // The 0 h hour circle in 19 samples from the south pole (points 1..19), intermediate samples in
        // points 21..29 so that the 19 stay intact.
        for (int j = 1; j <= 19; ++j) {
            POINTBUF.PtY[j] = PAGEFRAME.CenterY;
            project_radec(j, 0.0, -90.0 + 10.0 * (j - 1));
        }
        CrossingWalk walk;
        for (int j = 2; j <= 19; ++j)
            walk.step(POINTBUF.PtX[j - 1], POINTBUF.PtY[j - 1], POINTBUF.PtX[j], POINTBUF.PtY[j]);
        if (walk.codes.empty()) {
            for (int j = 1; j <= 18; ++j) {
                bool meets = false;
                INTERSECT(meets, static_cast<int16_t>(j));
                if (!meets) continue;
                const double d = -90.0 + 10.0 * (j - 1);
                int32_t px = POINTBUF.PtX[j], pyy = POINTBUF.PtY[j];
                for (int q = 1; q <= 9; ++q) {
                    POINTBUF.PtY[20 + q] = PAGEFRAME.CenterY;
                    project_radec(20 + q, 0.0, d + q);
                    walk.step(px, pyy, POINTBUF.PtX[20 + q], POINTBUF.PtY[20 + q]);
                    px = POINTBUF.PtX[20 + q];
                    pyy = POINTBUF.PtY[20 + q];
                }
            }
        }
        SKYRANGE.RAWraps = !walk.codes.empty();
        if (SKYRANGE.RAWraps) CROSSDECODE(walk.codes, c);
    }

    double ra = 0, dc = 0;
    AATORD(azim, elev + v, ra, dec[4]);
    AATORD(azim, elev - v, ra, dec[5]);
    AATORD(azim, elev, ra, dc);
    const double hi = *std::max_element(dec, dec + 6);
    const double lo = *std::min_element(dec, dec + 6);
    if (far_off_page(nx, ny)) SKYRANGE.DecMax = hi + std::max(1.0, 0.15 * (hi - dc));
    if (far_off_page(sx, sy)) SKYRANGE.DecMin = lo - std::max(1.0, 0.15 * (dc - lo));
}
