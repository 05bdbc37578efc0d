// Geometry of the Moon's dark part.
#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "astro/refraction.h"
#include "graphics/display.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "sky/moonphase.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

constexpr int32_t kCx = 4000, kCy = 3000, kR = 100;

struct Outline {
    int32_t x[73], y[73];
};

Outline outline(double cosi, double theta, float flat = 1.0f, int32_t yLim = 10000) {
    Outline o;
    moon_phase_outline(cosi, theta, kCx, kCy, kR, flat, yLim, o.x, o.y);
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
        if ((o.y[i] > py) != (o.y[j] > py) && px < (o.x[j] - o.x[i]) * (py - o.y[i]) / double(o.y[j] - o.y[i]) + o.x[i])
            in = !in;
    }
    return in;
}

void placeSunMoon(double mx, double my, double mz) { SUNMOONXYZ = {23455.0, mx, 0.0, my, 0.0, mz}; }

}  // namespace

// Full Moon: only the 20-unit ring outside the far limb is dark; new Moon: the whole disc;
// quarter: the half away from the Sun, cut by the diameter across the Sun direction.
TEST(MoonPhase, FullNewAndQuarter) {
    const double ring = M_PI * ((kR + 20) * (kR + 20) - kR * kR) / 2;
    const double outerHalf = M_PI * (kR + 20) * (kR + 20) / 2;
    struct Case {
        double cosi, area;
        bool centreDark, sunwardDark, farDark;
    };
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
        for (int i = 0; i < 37; ++i) EXPECT_NEAR((q.x[i] - kCx) * ux + (q.y[i] - kCy) * uy, 0.0, 1.0);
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
    struct Case {
        double mx, my, cosi, px, py;
    };
    const Case cases[] = {
        {-60.0, 0.0, 1.0, -50.0, 0.0},    // full: 9 + 1 Earth radii towards the Sun
        {60.0, 0.0, -1.0, 70.0, 0.0},     // new
        {0.0, 60.0, 0.00256, 1.0, 60.0},  // quarter: about 1 Earth radius towards the Sun
    };
    for (const Case& c : cases) {
        placeSunMoon(c.mx, c.my, 0.0);
        double cosi, px, py, pz;
        moon_sunward(cosi, px, py, pz);
        EXPECT_NEAR(cosi, c.cosi, 1e-4);
        EXPECT_NEAR(px, c.px, 0.03);
        EXPECT_NEAR(py, c.py, 0.03);
        EXPECT_NEAR(pz, 0.0, 1e-12);
    }
}

namespace {

// Colour of the device pixel under plot point (ix, iy).
int16_t pixelAt(int32_t ix, int32_t iy) {
    const int col = static_cast<int>(std::lround(XCRT(ix) * (platform::kWidth - 1) / 11.0));
    const int row = (platform::kHeight - 1) - static_cast<int>(std::lround(YCRT(iy) * (platform::kHeight - 1) / 8.5));
    return PIXELGET(static_cast<int16_t>(col), static_cast<int16_t>(row));
}

// A geocentric observer (no parallax), a fresh headless screen, the Moon's disc radius in plot units.
void startMap(ProjectionKind projection, int16_t discR) {
    MAPATTRIB.Projection = projection;
    PAGEFRAME = PageFrameRec{};
    SITETIME.GeocLat = 0.0;
    SITETIME.SiteRadius = 0.0;
    SITETIME.LST = 0.0;
    SITELAT = SiteLatRec{};
    HORIZON = HorizonRec{};
    SUNMOONDISC.DiscR[2] = discR;
    PENSTATE.HPGL = false;
    platform::set_headless(true);
    GRAPHON();
    SCREENCOLOR(8);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// A quarter Moon at 6 h on a Rectangular map, the Sun at 0 h: the half away from the Sun (east, at
// larger plot x) is filled, the sunward half is not. The terminator goes to the plot file only when
// asked for.
TEST(MoonPhase, DrawsTheDarkHalfOnARectangularMap) {
    VIEWSCALE = ViewScaleRec{};
    VIEWSCALE.FovWidth = 2.0;
    VIEWSCALE.CenterLon = 6.0;
    VIEWSCALE.CenterLat = 0.0;
    const std::string plot = "/tmp/vastro" + std::to_string(getpid()) + ".PLT";
    for (bool drawLine : {false, true}) {
        startMap(ProjectionKind::Rectangular, 300);
        placeSunMoon(0.0, 60.0, 0.0);
        POINTBUF.PtLon[2] = 6.0;
        POINTBUF.PtLat[2] = 0.0;
        RTRANSFORM(2, 1);
        const int32_t cx = POINTBUF.PtX[2], cy = POINTBUF.PtY[2];
        PLOTFILE.HPGLFile = plot;
        PENSTATE.HPGL = true;
        INITIALIZELASER();
        MOONPHASE(1.0f, drawLine);
        CLOSELASER();
        PENSTATE.HPGL = false;
        EXPECT_EQ(pixelAt(cx + 150, cy), 8);
        EXPECT_EQ(pixelAt(cx + 150, cy + 150), 8);
        EXPECT_EQ(pixelAt(cx - 150, cy), 0);
        EXPECT_EQ(pixelAt(cx - 150, cy - 150), 0);
        for (int i = 1; i <= 37; ++i) EXPECT_NEAR(POINTBUF.PtX[i], cx, 1);  // the terminator in the buffer
        const std::string file = readFile(plot);
        EXPECT_EQ(file.find("PD") != std::string::npos, drawLine) << file;
    }
    std::remove(plot.c_str());
}

// On a horizon map with Occult on nothing of the outline lies below the horizon under the sunward
// point. Centred on the east point of the horizon (a straight line through the centre here), the
// Moon 2 degrees up and the Sun 30 degrees down on the celestial equator, seen from the equator.
TEST(MoonPhase, OccultCutsTheOutlineAtTheHorizon) {
    startMap(ProjectionKind::Stereographic, 300);
    ALTAZVIEW = AltAzViewRec{};
    ALTAZVIEW.Azim = 90.0;
    VIEWSCALE.SinAzim = 1.0;
    VIEWSCALE.CosAzim = 0.0;
    VIEWSCALE = ViewScaleRec{};
    VIEWSCALE.CenterLon = 90.0;
    VIEWSCALE.CenterLat = 0.0;
    VIEWSCALE.ProjParam = -4000.0;
    LANDOPTS.Occult = true;
    const double d = M_PI / 180.0;
    SUNMOONXYZ = {23455.0 * std::cos(120 * d),
                  60.0 * std::cos(88 * d),
                  23455.0 * std::sin(120 * d),
                  60.0 * std::sin(88 * d),
                  0.0,
                  0.0};
    POINTBUF.PtLon[2] = 90.0;
    POINTBUF.PtLat[2] = APPARENT_ELEV(2.0);
    ATRANSFORM(2, 1);
    const int32_t cx = POINTBUF.PtX[2], cy = POINTBUF.PtY[2];
    const int32_t horizonY = PAGEFRAME.CenterY;
    ASSERT_LT(cy, horizonY);
    MOONPHASE(1.0f, false);
    int capped = 0;
    for (int i = 1; i <= 37; ++i) {
        EXPECT_LE(POINTBUF.PtY[i], horizonY);
        capped += POINTBUF.PtY[i] == horizonY;
    }
    EXPECT_GT(capped, 0);
    EXPECT_EQ(pixelAt(cx, cy), 8);             // mostly dark: 32 degrees from the Sun
    EXPECT_EQ(pixelAt(cx, horizonY + 60), 0);  // nothing below the horizon
    LANDOPTS = LandOptsRec{};
}
