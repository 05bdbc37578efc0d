#include "sky/transform.h"

#include <algorithm>
#include <cmath>

#include "state/constants.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"

// Rectangular: right ascension and declination as linear coordinates, the same scale on both axes.
// A point east of the map edge keeps its right ascension; one more than 12 h west of the centre is
// carried round by +24 h.
void RTRANSFORM(int16_t first, int16_t n) {
    if (n <= 0) return;
    const double w = VIEWSCALE.FovWidth;
    const double a0 = VIEWSCALE.CenterLon;
    const double d0 = VIEWSCALE.CenterLat;
    const double kx = PAGEFRAME.Width / w;
    const double ky = PAGEFRAME.Width / (15.0 * w);
    for (int i = first; i < first + n; ++i) {
        double a = POINTBUF.PtLon[i];
        if (a > a0 + w / 2) a -= 24.0;
        if (a < a0 - 12.0) a += 24.0;
        POINTBUF.PtY[i] = PAGEFRAME.CenterY - static_cast<int32_t>(nint((POINTBUF.PtLat[i] - d0) * ky));
        POINTBUF.PtX[i] = PAGEFRAME.CenterX + static_cast<int32_t>(nint((a - a0) * kx));
    }
}

// Polar: azimuthal equidistant about the pole of the map's hemisphere; polar distance is linear in
// degrees at FovWidth degrees over the frame width.
void PTRANSFORM(int16_t first, int16_t n) {
    const int s = POLARSIDE.Sign;
    POLARSIDE.ExtremeY = -10000 * s;
    if (n <= 0) return;
    const double a0 = VIEWSCALE.CenterLon;
    const double rho0 = 90.0 - s * VIEWSCALE.CenterLat;
    const double k = PAGEFRAME.Width / VIEWSCALE.FovWidth;
    for (int i = first; i < first + n; ++i) {
        const double theta = s * 15.0 * (POINTBUF.PtLon[i] + 12.0 - a0) * ANGLECONST.DegToRad;
        const double rho = 90.0 - s * POINTBUF.PtLat[i];
        const double u = rho * std::sin(theta);
        const double v = rho * std::cos(theta) + rho0;
        POINTBUF.PtY[i] = PAGEFRAME.CenterY - s * static_cast<int32_t>(nint(v * k));
        if (s * (POINTBUF.PtY[i] - POLARSIDE.ExtremeY) > 0) POLARSIDE.ExtremeY = POINTBUF.PtY[i];
        POINTBUF.PtX[i] = PAGEFRAME.CenterX - s * static_cast<int32_t>(nint(u * k));
    }
}

namespace {

// Points close to the antipode of a horizon map's centre go arbitrarily far; they are kept at a
// distance that still lies far off every page but fits the 32-bit plot coordinates.
int32_t far_limited(double offset) {
    constexpr double kFar = 1.0e8;
    return static_cast<int32_t>(nint(std::clamp(offset, -kFar, kFar)));
}

}  // namespace

// Stereographic about (CenterLon, CenterLat) = (Azim, Elev); ProjParam is -2R, R the sphere radius in
// plot units. Higher elevation goes up the page, larger azimuth to the right of the screen.
void ATRANSFORM(int16_t first, int16_t n) {
    if (n <= 0) return;
    const double a0 = VIEWSCALE.CenterLon;
    const double sh0 = VIEWSCALE.SinElev, ch0 = VIEWSCALE.CosElev;
    for (int i = first; i < first + n; ++i) {
        const double da = (POINTBUF.PtLon[i] - a0) * ANGLECONST.DegToRad;
        const double h = POINTBUF.PtLat[i] * ANGLECONST.DegToRad;
        const double sh = std::sin(h), ch = std::cos(h), cda = std::cos(da);
        const double d = 1.0 + sh0 * sh + ch0 * ch * cda;
        if (std::fabs(d) < 1e-12) {
            POINTBUF.PtX[i] = -5000;
            continue;
        }
        const double f = VIEWSCALE.ProjParam / d;
        const double u = ch * std::sin(da);
        const double v = ch0 * sh - sh0 * ch * cda;
        POINTBUF.PtY[i] = PAGEFRAME.CenterY + far_limited(v * f);
        POINTBUF.PtX[i] = PAGEFRAME.CenterX + far_limited(u * f);
    }
}

// Back through the stereographic plane to the unit sphere (map centre at (0, 0, 1)), then rotated by
// the centre elevation and azimuth into the horizon frame.
void COORDSTOALTAZ(int16_t ix, int16_t iy, double& az, double& el) {
    double x = (ix - PAGEFRAME.CenterX) / (-VIEWSCALE.ProjParam);
    double y = (PAGEFRAME.CenterY - iy) / (-VIEWSCALE.ProjParam);
    const double k = 2.0 / (1.0 + x * x + y * y);
    x *= k;
    y *= k;
    double z = k - 1.0;
    ROTATEX(x, y, z, x, y, z);
    ROTATEY(x, y, z, x, y, z);
    el = std::asin(y) * ANGLECONST.RadToDeg;
    az = std::atan2(x, -z) * ANGLECONST.RadToDeg + 180.0;
}

void ROTATEX(double x, double y, double z, double& xr, double& yr, double& zr) {
    xr = x;
    yr = y * VIEWSCALE.CosElev + z * VIEWSCALE.SinElev;
    zr = z * VIEWSCALE.CosElev - y * VIEWSCALE.SinElev;
}

void ROTATEY(double x, double y, double z, double& xr, double& yr, double& zr) {
    xr = x * VIEWSCALE.CosAzim - z * VIEWSCALE.SinAzim;
    yr = y;
    zr = x * VIEWSCALE.SinAzim + z * VIEWSCALE.CosAzim;
}
