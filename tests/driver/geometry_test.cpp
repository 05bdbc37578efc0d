#include "driver/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "state/astro.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

class Geometry : public ::testing::Test {
protected:
    void SetUp() override {
        PAGEFRAME = PageFrameRec{};
        MAPATTRIB = MapAttribRec{};
        ALTAZVIEW = AltAzViewRec{};
        VIEWSCALE = ViewScaleRec{};
        SKYRANGE = SkyRangeRec{};
        GRIDDEC = GridDecRec{};
        DECARC = DecArcRec{};
        POLARSIDE = PolarSideRec{};
        REDUCTIONS.Precess = false;
        EPOCHSET.PrecYears = 0.0;
        MAPATTRIB.DelDec = 10.0;
    }
    void TearDown() override { REDUCTIONS = ReductionsRec{}; }

    void rectangular(double ra, double dec, double rfov) {
        MAPATTRIB.Projection = ProjectionKind::Rectangular;
        MAPATTRIB.RA = ra;
        MAPATTRIB.Dec = dec;
        MAPATTRIB.RFOV = rfov;
        map_geometry();
    }
    void polar(double ra, double dec, double pfov) {
        MAPATTRIB.Projection = ProjectionKind::Polar;
        MAPATTRIB.RA = ra;
        MAPATTRIB.Dec = dec;
        MAPATTRIB.PFOV = pfov;
        map_geometry();
    }
};

// k = 152 plot units a degree; the 46.875 deg span would pass the pole, so the frame is cut there.
TEST_F(Geometry, RectangularFrameShortenedAtNorthPole) {
    rectangular(2.0, 80.0, 4.0);
    EXPECT_EQ(PAGEFRAME.YMin, 2242);
    EXPECT_EQ(PAGEFRAME.YMax, 7325);
    EXPECT_EQ(PAGEFRAME.CenterY, 3762);
    EXPECT_NEAR(SKYRANGE.DecMin, 90.0 - 5083.0 / 152.0, 1e-9);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMax, 90.0);
    EXPECT_DOUBLE_EQ(VIEWSCALE.ProjParam, 46.875);
    EXPECT_DOUBLE_EQ(VIEWSCALE.FovWidth, 4.0);
    EXPECT_FLOAT_EQ(VIEWSCALE.SymbolScale, 1.0f);
    EXPECT_DOUBLE_EQ(DECARC.RAFrom, 4.0);
    EXPECT_DOUBLE_EQ(DECARC.RATo, 0.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMin, 0.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMax, 4.0);
    EXPECT_FALSE(SKYRANGE.RAWraps);
    EXPECT_DOUBLE_EQ(GRIDDEC.DecLineFirst, 50.0);
    EXPECT_DOUBLE_EQ(GRIDDEC.DecLineLast, 95.0);
}

TEST_F(Geometry, RectangularFrameShortenedAtSouthPole) {
    rectangular(2.0, -80.0, 4.0);
    EXPECT_EQ(PAGEFRAME.YMax, 5282);
    EXPECT_EQ(PAGEFRAME.YMin, 200);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMin, -90.0);
    EXPECT_NEAR(SKYRANGE.DecMax, -90.0 + 5082.0 / 152.0, 1e-9);
}

TEST_F(Geometry, RectangularFullFrameAwayFromPoles) {
    rectangular(5.5, 0.0, 4.4);
    EXPECT_EQ(PAGEFRAME.YMin, 200);
    EXPECT_EQ(PAGEFRAME.YMax, 7325);
    EXPECT_NEAR(SKYRANGE.DecMin, -25.78125, 1e-9);
    EXPECT_NEAR(SKYRANGE.DecMax, 25.78125, 1e-9);
    EXPECT_NEAR(SKYRANGE.RAMin, 3.3, 1e-12);
    EXPECT_NEAR(SKYRANGE.RAMax, 7.7, 1e-12);
    EXPECT_FLOAT_EQ(VIEWSCALE.SymbolScale, static_cast<float>(4.0 / 4.4));
}

// 24 h wide: the span is capped at 180 deg and the right-ascension interval wraps through 0 h.
TEST_F(Geometry, RectangularWholeSkyWraps) {
    rectangular(5.5, 0.0, 24.0);
    EXPECT_DOUBLE_EQ(VIEWSCALE.ProjParam, 180.0);
    EXPECT_EQ(PAGEFRAME.YMin, 3762 - 2280);
    EXPECT_EQ(PAGEFRAME.YMax, 3762 - 2280 + 4560);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMin, -90.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMax, 90.0);
    EXPECT_TRUE(SKYRANGE.RAWraps);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMin, 17.5);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMax, 17.5);
    EXPECT_FLOAT_EQ(VIEWSCALE.SymbolScale, 0.2f);  // 4/24 clamped
}

TEST_F(Geometry, PolarWithPoleOnTheMapSelectsEveryRightAscension) {
    polar(3.0, 70.0, 60.0);
    const double w = 60.0 * 9120.0 / 7125.0;
    EXPECT_EQ(POLARSIDE.Sign, 1);
    EXPECT_DOUBLE_EQ(VIEWSCALE.FovWidth, w);
    EXPECT_DOUBLE_EQ(VIEWSCALE.ProjParam, 60.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMax, 90.0);
    EXPECT_NEAR(SKYRANGE.DecMin, 90.0 - std::hypot(50.0, w / 2), 1e-9);
    EXPECT_TRUE(SKYRANGE.RAWraps);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMin, 12.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMax, 12.0);
    EXPECT_DOUBLE_EQ(DECARC.RAFrom, 0.0);
    EXPECT_DOUBLE_EQ(DECARC.RATo, 24.0);
    EXPECT_FLOAT_EQ(VIEWSCALE.SymbolScale, 0.8f);
}

// Southern side, pole off the map: the right-ascension half width seen from the pole.
TEST_F(Geometry, PolarSouthernSideAwayFromPole) {
    polar(1.0, -40.0, 30.0);
    const double w = 30.0 * 9120.0 / 7125.0;
    const double h = std::atan(w / 70.0) * 57.29577951308 / 15.0;
    EXPECT_EQ(POLARSIDE.Sign, -1);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMin, -55.0);
    EXPECT_NEAR(SKYRANGE.DecMax, std::hypot(65.0, w / 2) - 90.0, 1e-9);
    EXPECT_TRUE(SKYRANGE.RAWraps);
    EXPECT_NEAR(SKYRANGE.RAMin, 1.0 - h + 24.0, 1e-12);
    EXPECT_NEAR(SKYRANGE.RAMax, 1.0 + h, 1e-12);
    EXPECT_NEAR(DECARC.RAFrom, 1.0 - h, 1e-12);  // before the wrap
    EXPECT_NEAR(DECARC.RATo, 1.0 + h, 1e-12);
}

TEST_F(Geometry, StereographicSinesAndScale) {
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW.Azim = 90.0;
    ALTAZVIEW.Elev = 30.0;
    ALTAZVIEW.SFOV = 90.0;
    map_geometry();
    EXPECT_NEAR(VIEWSCALE.SinAzim, 1.0, 1e-12);
    EXPECT_NEAR(VIEWSCALE.CosAzim, 0.0, 1e-12);
    EXPECT_NEAR(VIEWSCALE.SinElev, 0.5, 1e-12);
    EXPECT_NEAR(VIEWSCALE.CosElev, std::sqrt(3.0) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(VIEWSCALE.CenterLon, 90.0);
    EXPECT_DOUBLE_EQ(VIEWSCALE.CenterLat, 30.0);
    EXPECT_DOUBLE_EQ(VIEWSCALE.FovWidth, 115.2);
    EXPECT_NEAR(VIEWSCALE.ProjParam, -7125.0 / (2.0 * std::tan(std::numbers::pi / 8)), 1e-6);
    EXPECT_FLOAT_EQ(VIEWSCALE.SymbolScale, static_cast<float>(48.0 / 90.0));
    EXPECT_EQ(PAGEFRAME.YMin, 200);
    EXPECT_EQ(PAGEFRAME.YMax, 7325);
}

// Frame and range are derived afresh for every map: a polar-cut frame does not stay short.
TEST_F(Geometry, EveryMapStartsFromTheFullFrame) {
    rectangular(2.0, 80.0, 4.0);
    rectangular(2.0, 0.0, 4.0);
    EXPECT_EQ(PAGEFRAME.YMin, 200);
    EXPECT_EQ(PAGEFRAME.YMax, 7325);
    EXPECT_FALSE(SKYRANGE.RAWraps);
}

TEST_F(Geometry, DeclinationGridStart) {
    struct Case {
        double decMin, decMax, delDec;
        double first, last;
    } cases[] = {
        {-33.0, 47.0, 10.0, -40.0, 55.0}, {-90.0, 90.0, 10.0, -90.0, 95.0},    {-30.0, -5.0, 10.0, -40.0, 5.0},
        {0.0, 45.0, 15.0, 0.0, 67.5},     {12.5, 40.0, 5.0, 10.0, 42.5 + 5.0},
    };
    for (const Case& c : cases) {
        SKYRANGE.DecMin = c.decMin;
        SKYRANGE.DecMax = c.decMax;
        MAPATTRIB.DelDec = c.delDec;
        declination_lines();
        EXPECT_DOUBLE_EQ(GRIDDEC.DecLineFirst, c.first) << c.decMin << " .. " << c.decMax;
        EXPECT_DOUBLE_EQ(GRIDDEC.DecLineLast, c.last) << c.decMin << " .. " << c.decMax;
    }
    // No declination lines: the previous values stay.
    MAPATTRIB.DelDec = 0.0;
    SKYRANGE.DecMin = -12.0;
    declination_lines();
    EXPECT_DOUBLE_EQ(GRIDDEC.DecLineFirst, 10.0);
}

TEST_F(Geometry, PrecessionWidensTheRange) {
    struct Case {
        double years;
        double raMin, raMax, decMin, decMax;
    } cases[] = {
        {50.0, 3.0 - 0.046295, 8.0, -20.6945, 20.6945},
        {-50.0, 3.0, 8.0 + 0.046295, -20.6945, 20.6945},
        {0.0, 3.0, 8.0, -20.0, 20.0},
    };
    for (const Case& c : cases) {
        SKYRANGE.RAMin = 3.0;
        SKYRANGE.RAMax = 8.0;
        SKYRANGE.DecMin = -20.0;
        SKYRANGE.DecMax = 20.0;
        precess_range(c.years);
        EXPECT_NEAR(SKYRANGE.RAMin, c.raMin, 1e-9) << c.years;
        EXPECT_NEAR(SKYRANGE.RAMax, c.raMax, 1e-9) << c.years;
        EXPECT_NEAR(SKYRANGE.DecMin, c.decMin, 1e-9) << c.years;
        EXPECT_NEAR(SKYRANGE.DecMax, c.decMax, 1e-9) << c.years;
    }
    // Limits of the sphere.
    SKYRANGE.RAMin = 0.02;
    SKYRANGE.DecMin = -89.9;
    SKYRANGE.DecMax = 89.9;
    precess_range(50.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMin, 0.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMin, -90.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.DecMax, 90.0);
    SKYRANGE.RAMax = 23.99;
    precess_range(-50.0);
    EXPECT_DOUBLE_EQ(SKYRANGE.RAMax, 24.0);
}

// The map widens its star range by the precession years when Precess is on; the grid range stays.
TEST_F(Geometry, PrecessionAppliesToTheMapOnlyWhenOn) {
    EPOCHSET.PrecYears = 50.0;
    rectangular(5.5, 0.0, 4.4);
    EXPECT_NEAR(SKYRANGE.DecMin, -25.78125, 1e-9);
    REDUCTIONS.Precess = true;
    rectangular(5.5, 0.0, 4.4);
    EXPECT_NEAR(SKYRANGE.DecMin, -25.78125 - 0.6945, 1e-9);
    EXPECT_NEAR(SKYRANGE.DecMax, 25.78125 + 0.6945, 1e-9);
    EXPECT_NEAR(SKYRANGE.RAMin, 3.3 - 0.046295, 1e-9);
    EXPECT_NEAR(SKYRANGE.GridDecMin, -25.78125, 1e-9);
    EXPECT_NEAR(SKYRANGE.GridDecMax, 25.78125, 1e-9);
}

}  // namespace
