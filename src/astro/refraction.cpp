// Atmospheric refraction.
#include "astro/refraction.h"

#include <algorithm>
#include <cmath>

#include "state/astro.h"
#include "state/constants.h"

namespace {

// Refraction (degrees) at true elevations 5, 6, ..., 30 degrees.
constexpr float kRefraction[26] = {
    0.1611f,  0.1358f,  0.1208f,  0.1072f,  0.09611f, 0.08697f, 0.07936f, 0.07292f, 0.06736f,
    0.06256f, 0.05833f, 0.05461f, 0.05131f, 0.04833f, 0.04567f, 0.04325f, 0.04106f, 0.03903f,
    0.03717f, 0.03544f, 0.03386f, 0.03239f, 0.03103f, 0.02975f, 0.02856f, 0.02742f,
};

// Apparent elevation above the visible horizon (degrees) at true elevations -1.0, -0.5, ..., 5.0
// above it.
constexpr float kApparent[13] = {
    -0.4358f, 0.05301f, 0.47402f, 0.90985f, 1.3564f, 1.815f,  2.2782f,
    2.7494f,  3.2238f,  3.7034f,  4.1853f,  4.6706f, 5.1568f,
};

}  // namespace

double APPARENT_ELEV(double e) {
    // The tables, the fraction and the elevation above the visible horizon are single precision; e
    // and the dip stay double, so the result is e (or the dip) plus single-precision terms.
    const double dip = HORIZON.HorizonElev;
    const float h = static_cast<float>(e - dip);
    if (h > 30.0f) {
        const float z = std::max(0.0f, 90.0f - h) * static_cast<float>(ANGLECONST.DegToRad);
        return e + 0.01581f * std::tan(z);
    }
    if (h >= 5.0f) {
        const int i = static_cast<int>(h);
        const float f = h - i;
        const float r0 = kRefraction[i - 5];
        const float r1 = i < 30 ? kRefraction[i - 4] : r0;  // at 30 exactly f is 0
        return e + r0 + f * (r1 - r0);
    }
    if (h >= -1.0f) {
        const float x = 2.0f * (h + 1.0f);
        const int i = static_cast<int>(x);
        const float f = x - i;
        const float p0 = kApparent[i];
        const float p1 = i < 12 ? kApparent[i + 1] : p0;
        return (p0 + f * (p1 - p0)) + dip;
    }
    return e + 0.5642f;
}
