#include "astro/planetmag.h"

#include <algorithm>
#include <cmath>

#include "state/constants.h"

double planet_mag(int16_t code, double r, double delta, double i) {
    const double d = 5.0 * std::log10(r * delta);
    switch (code) {
        case 1: return -0.42 + d + 0.0380 * i - 0.000273 * i * i + 0.000002 * i * i * i;
        case 2: return -4.40 + d + 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i;
        case 4: return -1.52 + d + 0.016 * i;
        case 5: return -9.40 + d + 0.005 * i;
        case 6: return -8.88 + d;
        case 7: return -7.19 + d;
        case 8: return -6.87 + d;
        case 9: return -1.00 + d;
        default: return 99.0;
    }
}

void phase_geometry(double delta, double sunDist, double elong, double& r, double& i) {
    const double c = std::cos(elong * ANGLECONST.DegToRad);
    r = std::sqrt(std::max(0.0, delta * delta + sunDist * sunDist - 2.0 * delta * sunDist * c));
    const double ci = r > 0 && delta > 0 ? (r * r + delta * delta - sunDist * sunDist) / (2.0 * r * delta) : 1.0;
    i = std::acos(std::clamp(ci, -1.0, 1.0)) * ANGLECONST.RadToDeg;
}
