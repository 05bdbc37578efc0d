#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/angles.h"
#include "astro/geodesy.h"
#include "graphics/pagecoords.h"
#include "sky/transform.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

void rectangular(double ra, double dec, double rfov) {
    PAGEFRAME = PageFrameRec{};
    VIEWSCALE.FovWidth = rfov;
    VIEWSCALE.CenterLon = ra;
    VIEWSCALE.CenterLat = dec;
}

void polar(double ra, double dec, double pfov) {
    PAGEFRAME = PageFrameRec{};
    POLARSIDE.Sign = dec < 0 ? -1 : 1;
    VIEWSCALE.FovWidth = pfov * 9120.0 / 7125.0;
    VIEWSCALE.CenterLon = ra;
    VIEWSCALE.CenterLat = dec;
    VIEWSCALE.ProjParam = pfov;
}

void horizon(double azim, double elev, double sfov) {
    PAGEFRAME = PageFrameRec{};
    const double d = 0.0174532925199433;
    ALTAZVIEW.Azim = azim;
    ALTAZVIEW.Elev = elev;
    ALTAZVIEW.SFOV = sfov;
    VIEWSCALE.SinAzim = std::sin(azim * d);
    VIEWSCALE.CosAzim = std::cos(azim * d);
    VIEWSCALE.SinElev = std::sin(elev * d);
    VIEWSCALE.CosElev = std::cos(elev * d);
    VIEWSCALE.CenterLon = azim;
    VIEWSCALE.CenterLat = elev;
    VIEWSCALE.FovWidth = sfov * 9120.0 / 7125.0;
    VIEWSCALE.ProjParam = 7125.0 / (-2.0 * std::tan(sfov / 4 * d));
}

struct ProjCase {
    const char* what;
    char kind;          // 'R', 'P', 'S'
    double c1, c2, c3;  // map centre and field
    double lon, lat;
    int32_t x, y;
};

}  // namespace

TEST(Projections, PlacePointsInPlotUnits) {
    const ProjCase cases[] = {
        // 4 h wide about 2 h: 2280 units per hour, 152 per degree.
        {"23 h lies 3 h west of a 2 h centre", 'R', 2, 0, 4, 23.0, 10.0, 5010 - 6840, 3762 - 1520},
        {"5 h lies 3 h east, off the frame", 'R', 2, 0, 4, 5.0, -10.0, 5010 + 6840, 3762 + 1520},
        {"11.5 h west of the centre keeps its right ascension", 'R', 20, 0, 4, 8.5, 0.0, 5010 - 26220, 3762},
        {"more than 12 h west is carried round by 24 h", 'R', 20, 0, 4, 7.0, 0.0, 5010 + 25080, 3762},
        // Polar, 142.5 units per degree of polar distance.
        {"north pole of a northern map", 'P', 3, 60, 50, 7.0, 90.0, 5010, 3762 - 4275},
        {"south pole of a southern map", 'P', 3, -60, 50, 7.0, -90.0, 5010, 3762 + 4275},
        {"centre of a northern map", 'P', 3, 60, 50, 3.0, 60.0, 5010, 3762},
        {"the meridian 6 h east of a northern centre", 'P', 0, 90, 50, 6.0, 80.0, 5010 + 1425, 3762},
        {"stereographic centre", 'S', 180, 45, 60, 180.0, 45.0, 5010, 3762},
        {"stereographic antipode is off every frame", 'S', 180, 45, 60, 0.0, -45.0, -5000, 1234},
    };
    for (const auto& c : cases) {
        POINTBUF.PtLon[7] = c.lon;
        POINTBUF.PtLat[7] = c.lat;
        POINTBUF.PtY[7] = 1234;
        if (c.kind == 'R') {
            rectangular(c.c1, c.c2, c.c3);
            RTRANSFORM(7, 1);
        } else if (c.kind == 'P') {
            polar(c.c1, c.c2, c.c3);
            PTRANSFORM(7, 1);
        } else {
            horizon(c.c1, c.c2, c.c3);
            ATRANSFORM(7, 1);
        }
        EXPECT_EQ(POINTBUF.PtX[7], c.x) << c.what;
        EXPECT_EQ(POINTBUF.PtY[7], c.y) << c.what;
        EXPECT_EQ(POINTBUF.PtLon[7], c.lon) << c.what;
    }
}

TEST(Projections, StereographicDirectionsAndScale) {
    horizon(180, 30, 60);
    // Up the page is higher elevation (smaller iy); larger azimuth goes to the screen's right (smaller ix).
    POINTBUF.PtLon[1] = 180;
    POINTBUF.PtLat[1] = 45;
    POINTBUF.PtLon[2] = 200;
    POINTBUF.PtLat[2] = 30;
    // Half the field from the centre lies on the frame's top edge.
    POINTBUF.PtLon[3] = 180;
    POINTBUF.PtLat[3] = 60;
    ATRANSFORM(1, 3);
    EXPECT_EQ(POINTBUF.PtX[1], 5010);
    EXPECT_LT(POINTBUF.PtY[1], 3762);
    EXPECT_LT(POINTBUF.PtX[2], 5010);
    EXPECT_NEAR(POINTBUF.PtY[3], 200, 1);
}

TEST(Projections, PointsNextToTheAntipodeStayFarOffThePage) {
    horizon(180, 45, 60);
    for (double off : {3e-4, -3e-4, 1e-3}) {
        POINTBUF.PtLon[1] = off;
        POINTBUF.PtLat[1] = -45.0;
        ATRANSFORM(1, 1);
        const long long dx = std::llabs(POINTBUF.PtX[1] - 5010LL), dy = std::llabs(POINTBUF.PtY[1] - 3762LL);
        EXPECT_GT(std::max(dx, dy), 1000000) << off;
        EXPECT_LE(std::max(dx, dy), 100000000) << off;
    }
}

TEST(Projections, PolarExtremeYIsTheBatchPointFarthestFromThePole) {
    polar(0, 60, 50);
    for (int i = 1; i <= 3; ++i) {
        POINTBUF.PtLon[i] = 0.0;
        POINTBUF.PtLat[i] = 50.0 + 10 * i;
    }
    PTRANSFORM(1, 3);
    EXPECT_EQ(POLARSIDE.ExtremeY, POINTBUF.PtY[1]);
    EXPECT_GT(POINTBUF.PtY[1], POINTBUF.PtY[3]);
    polar(0, -60, 50);
    for (int i = 1; i <= 3; ++i) POINTBUF.PtLat[i] = -50.0 - 10 * i;
    PTRANSFORM(1, 3);
    EXPECT_EQ(POLARSIDE.ExtremeY, POINTBUF.PtY[1]);
    EXPECT_LT(POINTBUF.PtY[1], POINTBUF.PtY[3]);
    PTRANSFORM(1, 0);
    EXPECT_EQ(POLARSIDE.ExtremeY, 10000);
}

TEST(Projections, InverseStereographicUndoesTheProjection) {
    horizon(180, 45, 60);
    double az = 0, el = 0;
    COORDSTOALTAZ(5010, 3762, az, el);
    // Exact but for the rounding of the degree-radian constants.
    EXPECT_NEAR(az, 180.0, 1e-9);
    EXPECT_NEAR(el, 45.0, 1e-9);
    const double pts[][4] = {{10, 5, 30, 80}, {350, -20, 40, 50}, {90, 70, 12, 0}, {270, 0, 90, 300}};
    for (const auto& p : pts) {
        horizon(p[0], p[1], p[2]);
        POINTBUF.PtLon[1] = p[0] + p[3] / 10;
        POINTBUF.PtLat[1] = p[1] + p[2] / 5;
        ATRANSFORM(1, 1);
        COORDSTOALTAZ(static_cast<int16_t>(POINTBUF.PtX[1]), static_cast<int16_t>(POINTBUF.PtY[1]), az, el);
        // One plot unit is a few thousandths of a degree at these fields.
        EXPECT_NEAR(std::remainder(az - POINTBUF.PtLon[1], 360.0), 0.0, 0.02) << p[0];
        EXPECT_NEAR(el, POINTBUF.PtLat[1], 0.02) << p[0];
    }
}

TEST(Projections, PageConversion) {
    EXPECT_NEAR(XCRT(450), 10.05f, 1e-5);
    EXPECT_NEAR(XCRT(9570), 0.93f, 1e-5);
    EXPECT_NEAR(YCRT(200), 7.7f, 1e-5);
    EXPECT_NEAR(YCRT(7325), 0.575f, 1e-5);
}

TEST(AngleHelpers, Reductions) {
    const double tp = 6.283185307179586;
    const struct {
        double x, deg, rad;
    } cases[] = {{-30, 330, 5 * tp - 30}, {720, 0, 720 - 114 * tp}, {-0.5, 359.5, tp - 0.5}, {365, 5, 365 - 58 * tp}};
    for (const auto& c : cases) {
        EXPECT_NEAR(FMOD360(c.x), c.deg, 1e-9) << c.x;
        EXPECT_NEAR(FMOD2P(c.x), c.rad, 1e-9) << c.x;
        EXPECT_GE(FMOD2P(c.x), 0.0);
        EXPECT_LT(FMOD2P(c.x), tp);
    }
}

TEST(AngleHelpers, SexagesimalSplit) {
    const struct {
        double x;
        int d, m;
        double s;
    } cases[] = {{-12.5, -12, -30, 0.0}, {12.9999, 12, 59, 59.64}, {0.25, 0, 15, 0.0}, {-0.01, 0, 0, -36.0}};
    for (const auto& c : cases) {
        int16_t d = 99, m = 99;
        float s = 99;
        DECTODMS(c.x, d, m, s);
        EXPECT_EQ(d, c.d) << c.x;
        EXPECT_EQ(m, c.m) << c.x;
        EXPECT_NEAR(s, c.s, 1e-3) << c.x;
    }
}

TEST(AngleHelpers, EarthShapeAndDistance) {
    EXPECT_DOUBLE_EQ(GDTOGCLAT(0), 0.0);
    EXPECT_NEAR(GDTOGCLAT(45), 45 - 0.192428611 - 0.000000722 * std::sin(6 * 0.785398163397), 1e-9);
    EXPECT_NEAR(GDTOGCLAT(-45), -GDTOGCLAT(45), 1e-12);
    EXPECT_NEAR(FINDRHO(0), 1.0, 1e-8);
    EXPECT_NEAR(FINDRHO(90), 0.996647108, 1e-8);
    EXPECT_DOUBLE_EQ(DISTANCE(1, 2, 3, 4, 6, 3), 5.0);
}
