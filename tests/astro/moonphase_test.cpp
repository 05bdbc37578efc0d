// Geometry of the Moon's dark part.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/moonphase.h"
#include "state/astro.h"

namespace {

constexpr int32_t kCx = 4000, kCy = 3000, kR = 100;

struct Outline {
    int32_t x[73], y[73];
};

Outline outline(double cosi, double theta, float flat = 1.0f, int32_t yLim = 10000) {
    Outline o;
    MOONPHASEOUTLINE(cosi, theta, kCx, kCy, kR, flat, yLim, o.x, o.y);
    return o;
}

double area(const Outline& o) {
    double a = 0;
    for (int i = 0; i < 73; ++i) {
        const int j = (i + 1) % 73;
        a += double(o.x[i]) * o.y[j] - double(o.x[j]) * o.y[i];
    }
    return std::fabs(a) / 2;
}

bool inside(const Outline& o, double px, double py) {
    bool in = false;
    for (int i = 0, j = 72; i < 73; j = i++) {
        if ((o.y[i] > py) != (o.y[j] > py) &&
            px < (o.x[j] - o.x[i]) * (py - o.y[i]) / double(o.y[j] - o.y[i]) + o.x[i])
            in = !in;
    }
    return in;
}

void placeSunMoon(double mx, double my, double mz) {
    SUNMOONXYZ = {23455.0, mx, 0.0, my, 0.0, mz};
}

}  // namespace

// Full Moon: only the 20-unit ring outside the far limb is dark; new Moon: the whole disc;
// quarter: the half away from the Sun, cut by the diameter across the Sun direction.
TEST(MoonPhase, FullNewAndQuarter) {
    const double ring = M_PI * ((kR + 20) * (kR + 20) - kR * kR) / 2;
    const double outerHalf = M_PI * (kR + 20) * (kR + 20) / 2;
    struct Case { double cosi, area; bool centreDark, sunwardDark, farDark; };
    const Case cases[] = {
        {1.0, ring, false, false, false},
        {-1.0, outerHalf + M_PI * kR * kR / 2, true, true, true},
        {0.0, outerHalf, false, false, true},
    };
    for (double theta : {0.0, 1.0, -2.5}) {
        const double ux = std::cos(theta), uy = std::sin(theta);  // towards the Sun on the plot
        for (const Case& c : cases) {
            const Outline o = outline(c.cosi, theta);
            EXPECT_NEAR(area(o), c.area, 0.01 * c.area + 250.0) << c.cosi << " " << theta;  // whole plot units
            EXPECT_EQ(inside(o, kCx + 5 * ux + 3 * uy, kCy + 5 * uy - 3 * ux), c.centreDark) << c.cosi;
            EXPECT_EQ(inside(o, kCx + 60 * ux, kCy + 60 * uy), c.sunwardDark) << c.cosi;
            EXPECT_EQ(inside(o, kCx - 60 * ux, kCy - 60 * uy), c.farDark) << c.cosi;
        }
        // The terminator of the quarter is the straight diameter across the Sun direction.
        const Outline q = outline(0.0, theta);
        for (int i = 0; i < 37; ++i)
            EXPECT_NEAR((q.x[i] - kCx) * ux + (q.y[i] - kCy) * uy, 0.0, 1.0);
    }
    // The outline starts and ends at the ends of the terminator, and the arc runs 20 units outside.
    const Outline f = outline(0.3, 0.7);
    for (int i = 38; i < 72; ++i) EXPECT_NEAR(std::hypot(f.x[i] - kCx, f.y[i] - kCy), kR + 20, 1.0);
    EXPECT_NEAR(std::hypot(f.x[0] - kCx, f.y[0] - kCy), kR, 1.0);
    EXPECT_NEAR(std::hypot(f.x[36] - kCx, f.y[36] - kCy), kR, 1.0);
}

TEST(MoonPhase, FlatteningAndTheHorizonLimit) {
    const Outline o = outline(-1.0, 0.0, 0.5f, kCy + 20);
    for (int i = 0; i < 73; ++i) {
        EXPECT_LE(o.y[i], kCy + 20);
        EXPECT_LE(std::fabs(o.y[i] - kCy), 0.5 * kR + 20 + 1);
    }
    EXPECT_EQ(o.y[36], kCy + 20);  // the terminator end at +y is cut to the limit
}

TEST(MoonPhase, PhaseAngleAndSunwardPoint) {
    struct Case { double mx, my, cosi, px, py; };
    const Case cases[] = {
        {-60.0, 0.0, 1.0, -50.0, 0.0},   // full: 9 + 1 Earth radii towards the Sun
        {60.0, 0.0, -1.0, 70.0, 0.0},    // new
        {0.0, 60.0, 0.00256, 1.0, 60.0}, // quarter: about 1 Earth radius towards the Sun
    };
    for (const Case& c : cases) {
        placeSunMoon(c.mx, c.my, 0.0);
        double cosi, px, py, pz;
        MOONSUNWARD(cosi, px, py, pz);
        EXPECT_NEAR(cosi, c.cosi, 1e-4);
        EXPECT_NEAR(px, c.px, 0.03);
        EXPECT_NEAR(py, c.py, 0.03);
        EXPECT_NEAR(pz, 0.0, 1e-12);
    }
}
