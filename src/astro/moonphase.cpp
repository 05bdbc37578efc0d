// The dark part of the Moon's disc.
#include "astro/moonphase.h"

#include <algorithm>
#include <cmath>

#include "state/astro.h"
#include "state/numfmt.h"

void MOONSUNWARD(double& cosi, double& px, double& py, double& pz) {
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
void MOONPHASEOUTLINE(double cosi, double theta, int32_t cx, int32_t cy, int32_t discR, float flat,
                      int32_t yLim, int32_t xs[73], int32_t ys[73]) {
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
