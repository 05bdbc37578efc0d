// Sun, Moon and planets: discs, phase, the horizon oval, hidden planets and the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../common/instant.h"
#include "astro/astronomy.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "sky/bodies.h"
#include "sky/grids.h"
#include "sky/stars.h"
#include "sky_fixture.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

using namespace skytest;

namespace {

// The map instant jd (UT) at a sea-level site.
void set_instant(double jd, double lat, double lon) { vsptest::site_instant(jd, 69.0, lat, lon); }

void sun_and_moon(double& sunRA, double& sunDec, double& moonRA, double& moonDec) {
    float size;
    double dist;
    CBODY(-1, sunRA, sunDec, size, dist);
    CBODY(0, moonRA, moonDec, size, dist);
}

// A Rectangular map 2 h wide centred on the Moon at jd; returns the plot file of the bodies.
std::string draw_about_moon(const std::string& name, double jd, double width = 2.0) {
    set_instant(jd, 40.0, -75.0);
    double sra, sdec, mra, mdec;
    sun_and_moon(sra, sdec, mra, mdec);
    rectangular_map(mra, mdec, width);
    const std::string plot = open_plot(name);
    draw_bodies(false);
    return close_plot(plot);
}

}  // namespace

TEST(Bodies, MoonDiscAndPhaseBoundaryBySeparationFromTheSun) {
    MAPFLAGS.TrueSize = false;
    struct Case {
        const char* what;
        double jd;
        bool boundary;
    };
    for (Case c : {Case{"solar eclipse 2024-04-08, 0.1 deg from the Sun", 2460409.2625, false},
                   Case{"lunar eclipse 2022-11-08, 179.7 deg", 2459891.9583, false},
                   Case{"first quarter 2024-01-18", 2460327.6618, true}}) {
        const std::string plot = draw_about_moon("PHASE", c.jd);
        EXPECT_FALSE(SUNMOONDISC.NoDisc) << c.what;
        EXPECT_EQ(SUNMOONDISC.DiscX[2], 5010) << c.what;
        EXPECT_EQ(SUNMOONDISC.DiscY[2], 3762) << c.what;
        EXPECT_EQ(SUNMOONDISC.DiscR[2], 120) << c.what;  // TrueSize off on a wide map
        EXPECT_EQ(SUNMOONDISC.DiscR2[2], 14400) << c.what;
        EXPECT_NE(plot.find("PA5010,3762;CI0120;"), std::string::npos) << c.what << "\n" << plot;
        EXPECT_EQ(plot.find("PD") != std::string::npos, c.boundary) << c.what << "\n" << plot;
        EXPECT_NE(pixel_at(5010, 3762 - 60), 0) << c.what;  // the disc is on the screen (lit or dark part)
    }
}

TEST(Bodies, DiscSizesAndTheTooLargeDisc) {
    const double quarter = 2460327.6618;
    MAPFLAGS.TrueSize = true;
    draw_about_moon("TRUE", quarter);
    const float size = body_data().BodySize[2];
    EXPECT_EQ(SUNMOONDISC.DiscR[2], static_cast<int16_t>(std::lround(size * 9120.0 / 2.0 / 15.0)));
    EXPECT_LT(SUNMOONDISC.DiscR[2], 120);

    MAPFLAGS.TrueSize = false;
    set_instant(quarter, 40.0, -75.0);
    double sra, sdec, mra, mdec;
    sun_and_moon(sra, sdec, mra, mdec);
    rectangular_map(mra, mdec, 6.0);  // the true radius is about 27 plot units
    VIEWSCALE.SymbolScale = 0.5f;
    draw_bodies(false);
    EXPECT_EQ(SUNMOONDISC.DiscR[2], 60);

    draw_about_moon("NARROW", quarter, 0.001);  // 0.015 deg wide: the Moon would be 300 000 units across
    EXPECT_EQ(SUNMOONDISC.DiscR[2], 20000);
    EXPECT_TRUE(SUNMOONDISC.NoDisc);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST(Bodies, HiddenPlanets) {
    BodyDataRec& b = body_data();
    b = BodyDataRec{};
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    POINTBUF.PtLon[1] = 10.0;
    POINTBUF.PtLat[1] = 10.0;
    b.BodySize[1] = 0.267f;
    b.BodyDist[1] = 1.0;
    POINTBUF.PtLon[2] = 5.0;
    POINTBUF.PtLat[2] = 20.0;
    b.BodySize[2] = 0.26f;
    b.BodyDist[2] = 0.0026;
    struct Case {
        const char* what;
        double ra, dec;
        float size;
        double dist;
        bool hidden;
    };
    for (Case c : {Case{"inside the Moon", 5.003, 20.05, 0.002f, 4.5, true},
                   Case{"on the Moon's limb", 5.0, 20.259, 0.002f, 4.5, false},
                   Case{"beside the Moon", 5.02, 20.0, 0.002f, 4.5, false},
                   Case{"Venus in front of the Sun", 10.005, 10.05, 0.008f, 0.29, false},
                   Case{"Mars behind the Sun", 10.005, 10.05, 0.001f, 2.6, true},
                   Case{"Mars beside the Sun", 10.03, 10.0, 0.001f, 2.6, false}}) {
        POINTBUF.PtLon[4] = c.ra;
        POINTBUF.PtLat[4] = c.dec;
        b.BodySize[4] = c.size;
        b.BodyDist[4] = c.dist;
        EXPECT_EQ(planet_hidden(4), c.hidden) << c.what;
    }
    // Horizon maps hold azimuths in degrees.
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    POINTBUF.PtLon[2] = 90.0;
    POINTBUF.PtLat[2] = 10.0;
    POINTBUF.PtLon[4] = 90.1;
    POINTBUF.PtLat[4] = 10.0;
    b.BodySize[4] = 0.002f;
    b.BodyDist[4] = 4.5;
    EXPECT_TRUE(planet_hidden(4));
    POINTBUF.PtLon[4] = 91.0;
    EXPECT_FALSE(planet_hidden(4));
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
}

TEST(Bodies, JupiterBehindTheMoonIsNotDrawn) {
    // Occultation of Jupiter, 2023-05-17 12:03 UT, seen at 40 N 75 W: 0.08 degree from the Moon's centre.
    MAPFLAGS.LabelPlanet = true;
    MAPFLAGS.TrueSize = false;
    std::string plot = draw_about_moon("OCCULT", 2460082.0021);
    EXPECT_TRUE(ONGRAPH(POINTBUF.PtX[6], POINTBUF.PtY[6]));
    EXPECT_TRUE(planet_hidden(6));
    EXPECT_EQ(plot.find("LBJupiter"), std::string::npos) << plot;
    plot = draw_about_moon("OCCULT2", 2460082.0021 + 0.1);  // the Moon has moved on by a degree
    EXPECT_FALSE(planet_hidden(6));
    EXPECT_NE(plot.find("LBJupiter"), std::string::npos) << plot;
    // TrueSize off: the planet's circle is that of a star of its magnitude (at least 40 plot units), its
    // label 80 units under the disc.
    const int r = std::max(40, static_cast<int>(
                                   plot_star_radius(static_cast<float>(body_data().Mag[6]), VIEWSCALE.SymbolScale)));
    EXPECT_GT(r, 40);
    char disc[64];
    std::snprintf(disc, sizeof disc, "PA%04d,%04d;CI%04d;", POINTBUF.PtX[6], POINTBUF.PtY[6], r);
    EXPECT_NE(plot.find(disc), std::string::npos) << disc << "\n" << plot;
    std::snprintf(disc, sizeof disc, "PA%04d,%04d", POINTBUF.PtX[6] - 10, POINTBUF.PtY[6] + r + 80);
    EXPECT_NE(plot.find(disc), std::string::npos) << disc << "\n" << plot;
    MAPFLAGS = MapFlagsRec{};
}

TEST(Bodies, VenusCrossingTheSunIsDrawn) {
    // Transit of Venus, 2012-06-06 01:30 UT, seen from Hawaii: Venus on the Sun's disc at 0.29 AU.
    set_instant(2456084.5625, 20.0, -156.0);
    double sra, sdec, mra, mdec;
    sun_and_moon(sra, sdec, mra, mdec);
    rectangular_map(sra, sdec, 0.5);
    MAPFLAGS.TrueSize = true;
    MAPFLAGS.LabelPlanet = true;
    const std::string path = open_plot("VENUS");
    draw_bodies(false);
    const std::string plot = close_plot(path);
    MAPFLAGS = MapFlagsRec{};
    EXPECT_LT(body_data().BodyDist[4], 0.3);
    EXPECT_LT(ANGULARSEP(POINTBUF.PtLon[4], POINTBUF.PtLat[4], sra, sdec), body_data().BodySize[1]);
    EXPECT_FALSE(planet_hidden(4));
    EXPECT_NE(plot.find("LBVenus"), std::string::npos) << plot;
}

namespace {

// Sets the map instant to the first minute from 2024-01-18 0 h UT when the Moon stands at true elevation
// moonElev over a site at 40 N, and a horizon map sfov degrees high looking at it with its centre at
// viewElev, the land hiding what stands under the horizon. False when no such minute comes in two days.
bool horizon_map_at_the_moon(double moonElev, double viewElev, double sfov) {
    double jd = 2460327.5, az = 0, el = 0;
    for (int i = 0; i < 3000 && std::fabs(el - moonElev) >= 0.05; ++i, jd += 1.0 / 1440.0) {
        set_instant(jd, 40.0, -75.0);
        double sra, sdec, mra, mdec;
        sun_and_moon(sra, sdec, mra, mdec);
        GETALTAZ(mra, mdec, SITETIME.LST, az, el);
    }
    if (std::fabs(el - moonElev) >= 0.05) return false;
    rectangular_map(0, 0, 1);
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW.Azim = az;
    ALTAZVIEW.Elev = viewElev;
    ALTAZVIEW.SFOV = sfov;
    VIEWSCALE.SinAzim = std::sin(az * M_PI / 180);
    VIEWSCALE.CosAzim = std::cos(az * M_PI / 180);
    VIEWSCALE.SinElev = std::sin(viewElev * M_PI / 180);
    VIEWSCALE.CosElev = std::cos(viewElev * M_PI / 180);
    VIEWSCALE.CenterLon = az;
    VIEWSCALE.CenterLat = viewElev;
    VIEWSCALE.ProjParam = -PAGEFRAME.Height / std::tan(sfov / 4 * M_PI / 180.0) / 2.0;
    VIEWSCALE.FovWidth = sfov * PAGEFRAME.Width / PAGEFRAME.Height;
    HORIZON.HorizonElev = 0.0;
    LANDOPTS.Occult = true;
    return true;
}

}  // namespace

TEST(Bodies, MoonNearTheHorizonIsAnOval) {
    // The Moon 3 degrees high (true elevation) over a site at 40 N.
    ASSERT_TRUE(horizon_map_at_the_moon(3.0, 5.0, 20.0));
    MAPFLAGS.TrueSize = true;
    std::string path = open_plot("OVAL");
    draw_bodies(false);
    std::string plot = close_plot(path);
    EXPECT_FALSE(SUNMOONDISC.NoDisc);
    // The oval: a pen-down polyline of 61 points and no circle for the Moon.
    const size_t pd = plot.find("PD");
    ASSERT_NE(pd, std::string::npos) << plot;
    EXPECT_EQ(plot.find("CI" + std::string(4 - std::to_string(SUNMOONDISC.DiscR[2]).size(), '0') +
                        std::to_string(SUNMOONDISC.DiscR[2])),
              std::string::npos)
        << plot;
    const std::string poly = plot.substr(pd, plot.find("PU", pd) - pd);
    EXPECT_EQ(count_of(poly, "PA"), 60) << poly;  // the first point was the move before PD
    EXPECT_NE(pixel_at(SUNMOONDISC.DiscX[2], SUNMOONDISC.DiscY[2]), 0);

    // The same Moon seen 4 degrees lower (a horizon 4 degrees up) is wholly under it: nothing drawn.
    HORIZON.HorizonElev = 4.0;
    path = open_plot("UNDER");
    draw_bodies(false);
    plot = close_plot(path);
    EXPECT_FALSE(SUNMOONDISC.NoDisc);
    EXPECT_EQ(plot.find("PD"), std::string::npos) << plot;
    EXPECT_EQ(pixel_at(SUNMOONDISC.DiscX[2], SUNMOONDISC.DiscY[2]), 0);

    // With Occult off that Moon is drawn, as a round disc: the oval is only for a disc not wholly under.
    LANDOPTS.Occult = false;
    path = open_plot("UNDER2");
    draw_bodies(false);
    plot = close_plot(path);
    char circle[32];
    std::snprintf(circle, sizeof circle, "PA%04d,%04d;CI%04d;", SUNMOONDISC.DiscX[2], SUNMOONDISC.DiscY[2],
                  SUNMOONDISC.DiscR[2]);
    EXPECT_NE(plot.find(circle), std::string::npos) << circle << "\n" << plot;
    EXPECT_NE(pixel_at(SUNMOONDISC.DiscX[2], SUNMOONDISC.DiscY[2]), 0);
    HORIZON = HorizonRec{};
    LANDOPTS = LandOptsRec{};
    MAPFLAGS = MapFlagsRec{};
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
}

TEST(Bodies, ListingSplitsPositionsAndSizes) {
    struct Case {
        double ra, dec;
        float size;
        int16_t rh, rm;
        float rs;
        char sign;
        int16_t dd, dm;
        float ds;
        int16_t zm;
    };
    for (Case c : {Case{5.5, -5.5, 0.25f, 5, 30, 0.0f, '-', 5, 30, 0.0f, 30},
                   Case{12.0, 0.0, 0.0f, 12, 0, 0.0f, '+', 0, 0, 0.0f, 0},
                   Case{23.9999999, 89.9999999, 0.004f, 0, 0, 0.0f, '+', 90, 0, 0.0f, 0},
                   Case{1.2345, -23.4567, 0.2665f, 1, 14, 4.2f, '-', 23, 27, 24.1f, 31}}) {
        int16_t rh, rm, dd, dm, zm;
        float rs, ds, zs;
        char sign;
        DMS(c.ra, c.dec, c.size, rh, rm, rs, sign, dd, dm, ds, zm, zs);
        EXPECT_EQ(rh, c.rh) << c.ra;
        EXPECT_EQ(rm, c.rm) << c.ra;
        EXPECT_NEAR(rs, c.rs, 0.006) << c.ra;
        EXPECT_EQ(sign, c.sign) << c.dec;
        EXPECT_EQ(dd, c.dd) << c.dec;
        EXPECT_EQ(dm, c.dm) << c.dec;
        EXPECT_NEAR(ds, c.ds, 0.06) << c.dec;
        EXPECT_EQ(zm, c.zm) << c.size;
    }
    EXPECT_EQ(body_list_line(2, 5.5, -5.5, 0.25f),
              std::string(15, ' ') + "Moon     5h 30m  0.00s  - 5\xf8 30'  0.0\"  30' 0.4\"");
}

TEST(Bodies, ListingModeWritesTenLinesAndWaitsForAKey) {
    set_instant(2460327.6618, 40.0, -75.0);
    std::string console;
    set_console_sink([&](std::string_view s) { console += s; });
    platform::inject_key('x');
    draw_bodies(true);
    set_console_sink({});
    for (const char* name : {"Sun    ", "Moon   ", "Mercury", "Venus  ", "Mars   ", "Jupiter", "Saturn ", "Uranus ",
                             "Neptune", "Pluto  "}) {
        EXPECT_NE(console.find(std::string(15, ' ') + name + " "), std::string::npos) << name;
    }
    EXPECT_NE(console.find(std::string(22, ' ') + "Hit any key to return to Main Menu"), std::string::npos);
}

// With TrueSize off a bright planet's symbol is at least the disc of a star of its magnitude, on the
// screen and in the plot file (Jupiter at -2.8 near opposition, 2023-11-03), never smaller than the
// least symbol.
TEST(Bodies, BrightPlanetIsAtLeastAStarOfItsMagnitude) {
    MAPFLAGS.TrueSize = false;
    MAPFLAGS.LabelPlanet = false;
    const double jd = 2460251.5;
    set_instant(jd, 40.0, -75.0);
    double ra = 0, dec = 0, dist = 0;
    float size = 0;
    CBODY(-1, ra, dec, size, dist);
    CBODY(5, ra, dec, size, dist);
    rectangular_map(ra, dec, 4.0);
    VIEWSCALE.SymbolScale = 1.0f;
    platform::clear(0);
    const std::string file = open_plot("JUPITER");
    draw_bodies(false);
    const std::string drawn = close_plot(file);
    const double mag = body_data().Mag[6];
    EXPECT_NEAR(mag, -2.8, 0.3);
    const int star = plot_star_radius(static_cast<float>(mag), 1.0f);
    bool found = false;
    for (const Circle& c : circles(drawn)) {
        if (std::abs(c.x - POINTBUF.PtX[6]) > 1 || std::abs(c.y - POINTBUF.PtY[6]) > 1) continue;
        found = true;
        EXPECT_GE(c.r, star);
        EXPECT_GE(c.r, 40);
    }
    EXPECT_TRUE(found) << drawn;
    float s = 0;
    int16_t colour = 0;
    ASSERT_TRUE(star_symbol(static_cast<float>(mag), 1.0f, s, colour));
    // A pixel a little inside the star disc's radius from the centre is lit.
    const int32_t inside = static_cast<int32_t>(-s * 1000 * 0.8);
    EXPECT_NE(pixel_at(POINTBUF.PtX[6] + inside, POINTBUF.PtY[6]), 0);
    EXPECT_NE(pixel_at(POINTBUF.PtX[6], POINTBUF.PtY[6] - inside), 0);
}

// A Moon whose centre stands just inside the frame: its disc is cut at the frame line on the screen, as
// the plotter's window cuts it in the plot file.
TEST(Bodies, DiscIsCutAtTheFrame) {
    MAPFLAGS.TrueSize = false;
    const double quarter = 2460327.6618;
    set_instant(quarter, 40.0, -75.0);
    double sra, sdec, mra, mdec;
    sun_and_moon(sra, sdec, mra, mdec);
    // The map's right edge (least right ascension) 0.005 h, about 22 plot units, west of the Moon.
    rectangular_map(mra + 1.0 - 0.005, mdec, 2.0);
    platform::clear(0);
    GRAPHON();
    draw_bodies(false);
    ASSERT_FALSE(SUNMOONDISC.NoDisc);
    const int32_t mx = SUNMOONDISC.DiscX[2], my = SUNMOONDISC.DiscY[2];
    ASSERT_LT(mx - PAGEFRAME.XMin, 60);
    // Inside the frame the disc is drawn; a few units outside the frame edge nothing is.
    EXPECT_NE(pixel_at(mx - 10, my), 0);
    for (int32_t dy = -100; dy <= 100; dy += 10) {
        EXPECT_EQ(pixel_at(PAGEFRAME.XMin - 30, my + dy), 0) << dy;
        EXPECT_EQ(pixel_at(PAGEFRAME.XMin - 60, my + dy), 0) << dy;
    }
}

// A horizon map with elevation circles only (azimuth step 0): the horizon line, drawn last, leaves the pen
// down, and the Moon's disc record must lift it first or the plotter draws a line to the disc.
TEST(Bodies, DiscRecordLiftsThePenLeftDownByTheGrid) {
    ASSERT_TRUE(horizon_map_at_the_moon(25.0, 15.0, 40.0));
    MAPFLAGS.TrueSize = false;
    ALTAZBOX.ElevMax = 35;
    ALTAZBOX.ElevMin = -5;
    ALTAZBOX.AzimMin = ALTAZVIEW.Azim - 30;
    ALTAZBOX.AzimMax = ALTAZVIEW.Azim + 30;
    const std::string path = open_plot("PENDOWN");
    AGRID(0, 10);
    draw_bodies(false);
    const std::string plot = close_plot(path);
    const size_t ci = plot.find(";CI");
    ASSERT_NE(ci, std::string::npos) << plot;
    ASSERT_NE(plot.rfind("PD", ci), std::string::npos) << "the grid drew nothing";
    EXPECT_GT(plot.rfind("PU", ci), plot.rfind("PD", ci))
        << plot.substr(plot.rfind("PD", ci), ci - plot.rfind("PD", ci) + 10);
}
