// The dark part of the Moon's disc.
#include "sky/moonphase.h"

#include <algorithm>
#include <cmath>

#include "astro/altaz.h"
#include "astro/refraction.h"
#include "astro/topocentric.h"
#include "graphics/clip.h"
#include "graphics/display.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"

void moon_sunward(double& cosi, double& px, double& py, double& pz) {
    const SunMoonXYZRec& v = SUNMOONXYZ;
    const double sx = v.SunX - v.MoonX, sy = v.SunY - v.MoonY, sz = v.SunZ - v.MoonZ;  // Moon to Sun
    const double d = std::sqrt(sx * sx + sy * sy + sz * sz);
    const double m = std::sqrt(v.MoonX * v.MoonX + v.MoonY * v.MoonY + v.MoonZ * v.MoonZ);
    cosi = -(sx * v.MoonX + sy * v.MoonY + sz * v.MoonZ) / (d * m);
    const double k = (9.0 * std::fabs(cosi) + 1.0) / d;
    px = v.MoonX + sx * k;
    py = v.MoonY + sy * k;
    pz = v.MoonZ + sz * k;
}

// The terminator is the half ellipse u = -sqrt(1 - s^2) cos i across the Sun direction; the arc closes
// the outline round the far side, 20 plot units outside the limb so the fill covers the limb's edge.
void moon_phase_outline(double cosi, double theta, int32_t cx, int32_t cy, int32_t discR, float flat, int32_t yLim,
                        int32_t xs[73], int32_t ys[73]) {
    const double ct = std::cos(theta), st = std::sin(theta);
    int n = 0;
    for (int k = 0; k <= 36; ++k, ++n) {
        const double s = std::sin((-90.0 + 5.0 * k) * ANGLECONST.DegToRad);
        const double u = -std::sqrt(std::max(0.0, 1.0 - s * s)) * cosi;
        const double x = u * ct - s * st, y = u * st + s * ct;
        xs[n] = cx + static_cast<int32_t>(nint(x * discR));
        ys[n] = std::min(cy + static_cast<int32_t>(nint(y * discR * flat)), yLim);
    }
    for (int k = 1; k <= 36; ++k, ++n) {
        const double a = 5.0 * k * ANGLECONST.DegToRad + theta;
        xs[n] = cx + static_cast<int32_t>(nint(-std::sin(a) * (discR + 20)));
        ys[n] = std::min(cy + static_cast<int32_t>(nint((discR * flat + 20) * std::cos(a))), yLim);
    }
}

// The sunward point, projected like the Moon, gives the direction of the Sun on the plot. On a horizon
// map with Occult on, the outline is cut at the plot y of the horizon below that point.
void MOONPHASE(float flat, bool drawLine) {
    double cosi, px, py, pz;
    moon_sunward(cosi, px, py, pz);
    double ra, dec, r;
    TOPOCENTRIC(px, py, pz, SITETIME.GeocLat, SITETIME.LST, SITETIME.SiteRadius, ra, dec, r);
    PointBufRec& b = POINTBUF;
    b.PtLon[3] = ra * ANGLECONST.RadToDeg / 15.0;
    b.PtLat[3] = dec * ANGLECONST.RadToDeg;
    int32_t yLim = 10000;
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RTRANSFORM(3, 1); break;
        case ProjectionKind::Polar: PTRANSFORM(3, 1); break;
        case ProjectionKind::Stereographic: {
            double az, el;
            GETALTAZ(b.PtLon[3], b.PtLat[3], SITETIME.LST, az, el);
            b.PtLon[3] = az;
            if (LANDOPTS.Occult) {
                b.PtLat[3] = HORIZON.HorizonElev;
                ATRANSFORM(3, 1);
                yLim = b.PtY[3];
            }
            b.PtLat[3] = APPARENT_ELEV(el);
            ATRANSFORM(3, 1);
            break;
        }
    }
    const int32_t cx = b.PtX[2], cy = b.PtY[2];
    const double theta = (b.PtX[3] == cx && b.PtY[3] == cy) ? 0.0
                                                            : std::atan2(double(b.PtY[3] - cy), double(b.PtX[3] - cx));

    int32_t xs[73], ys[73];
    moon_phase_outline(cosi, theta, cx, cy, SUNMOONDISC.DiscR[2], flat, yLim, xs, ys);
    for (int n = 0; n < 37; ++n) {
        b.PtX[n + 1] = xs[n];
        b.PtY[n + 1] = ys[n];
    }
    if (drawLine) {
        bool drawn;
        DRAWSEGMENTS(37, drawn);
    }
    pen_polygon(73, xs, ys, false);
}
