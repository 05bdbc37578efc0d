// Star symbols and the star pass: magnitude classes, discs of the Sun and the Moon, ESC, the range
// through 0 h, the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/instant.h"
#include "astro/astronomy.h"
#include "platform/platform.h"
#include "sky/catalog.h"
#include "sky/stars.h"
#include "sky_fixture.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

using namespace skytest;

TEST(StarSymbols, MagnitudeClassesAndDiscOrPixel) {
    STARSTYLE = StarStyleRec{};
    struct Case {
        float mag;
        int16_t cls;
    };
    for (Case c : {Case{-2.0f, 0}, Case{-1.0f, 0}, Case{-0.55f, 1}, Case{2.75f, 8}, Case{5.9f, 15}, Case{6.0f, 15},
                   Case{6.5f, 16}, Case{9.0f, 16}}) {
        EXPECT_EQ(star_class(c.mag), c.cls) << c.mag;
    }
    // Magnitude at the lower edge of each class c: MinMag + c * MagRange / 16.999.
    auto mag_of = [](int c) { return static_cast<float>(-1.0 + (c + 0.5) * 7.5 / 16.999); };
    for (int c = 0; c <= 16; ++c) {
        float s = 0;
        int16_t colour = 0;
        ASSERT_EQ(star_class(mag_of(c)), c);
        EXPECT_EQ(star_symbol(mag_of(c), 1.0f, s, colour), c <= 13) << "class " << c << " at scale 1";
        EXPECT_EQ(colour, c <= 14 ? 15 : (c == 15 ? 7 : 8)) << c;
        EXPECT_EQ(star_symbol(mag_of(c), 0.5f, s, colour), c <= 12) << "class " << c << " at scale 0.5";
    }
    float s = 0;
    int16_t colour = 0;
    star_symbol(mag_of(13), 0.5f, s, colour);
    EXPECT_FLOAT_EQ(s, -0.0065f);
}

TEST(StarSymbols, PlotFileRadiusFallsWithMagnitude) {
    STARSTYLE = StarStyleRec{};
    struct Case {
        float mag, scale;
        int16_t r;
    };
    for (Case c : {Case{-1.0f, 1.0f, 105}, Case{-3.0f, 1.0f, 105}, Case{2.0f, 1.0f, 49}, Case{2.75f, 1.0f, 35},
                   Case{6.5f, 1.0f, 1}, Case{5.0f, 1.0f, 15}, Case{-1.0f, 0.5f, 53}, Case{6.5f, 0.5f, 1}}) {
        EXPECT_EQ(plot_star_radius(c.mag, c.scale), c.r) << c.mag << " at " << c.scale;
    }
}

TEST(SunMoonDiscs, BlockedInsideEitherDisc) {
    SUNMOONDISC = SunMoonDiscRec{};
    SUNMOONDISC.DiscX[1] = 1000;
    SUNMOONDISC.DiscY[1] = 1000;
    SUNMOONDISC.DiscR[1] = 100;
    SUNMOONDISC.DiscR2[1] = 10000;
    SUNMOONDISC.DiscX[2] = 5000;
    SUNMOONDISC.DiscY[2] = 3000;
    SUNMOONDISC.DiscR[2] = 50;
    SUNMOONDISC.DiscR2[2] = 2500;
    struct Case {
        int32_t x, y;
        bool blocked;
    };
    for (Case c : {Case{1000, 1000, true}, Case{1100, 1000, true}, Case{1071, 1071, false}, Case{1070, 1070, true},
                   Case{1000, 1101, false}, Case{5030, 3040, true}, Case{5040, 3040, false}, Case{3000, 2000, false}}) {
        EXPECT_EQ(BLOCKED(c.x, c.y), c.blocked) << c.x << "," << c.y;
    }
}

namespace {

// Draws the stars of a fixture catalogue on the current map; returns the plot file text.
std::string draw_stars(const std::string& name, const std::vector<StarRecord>& stars, int32_t* accepted = nullptr) {
    SETTINGS.StarFile = write_catalogue(name + ".DAT", stars);
    INDEXSTAR();
    const std::string plot = open_plot(name);
    const int32_t n = plot_sky_stars();
    if (accepted) *accepted = n;
    return close_plot(plot);
}

}  // namespace

TEST(StarPass, DrawsStarsOfTheFrameBrightEnoughWithinTheDeclinationRange) {
    rectangular_map(6.0, 0.0, 4.0);
    SKYRANGE.DecMin = -20.0;
    SKYRANGE.DecMax = 20.0;
    std::vector<StarRecord> stars = {
        {3.0, 0.0, 2.0f, 0, 0},    // right ascension outside the map: not read or off the frame
        {5.0, 5.0, 2.0f, 0, 0},    // drawn
        {5.5, 21.0, 2.0f, 0, 0},   // north of DecMax
        {6.0, 0.0, 6.6f, 0, 0},    // fainter than MaxMag
        {6.5, -10.0, 6.5f, 0, 0},  // drawn, faintest class
        {7.0, 0.0, -1.0f, 0, 0},   // drawn, brightest
        {12.0, 0.0, 2.0f, 0, 0},
    };
    int32_t accepted = 0;
    const std::string plot = draw_stars("PASS", stars, &accepted);
    EXPECT_EQ(count_of(plot, ";CI"), 3) << plot;
    EXPECT_EQ(count_of(plot, "WG"), 2);  // the faintest star's circle (radius 1) is not filled
    EXPECT_NE(plot.find(";CI0105;WG0105,0,360;"), std::string::npos) << plot;
    EXPECT_GT(lit_pixels(), 0);
}

TEST(StarPass, DamagedRecordsAreSkipped) {
    rectangular_map(6.0, 0.0, 4.0);
    SKYRANGE = SkyRangeRec{};
    REDUCTIONS.ProperMotion = true;
    const float nan = std::nanf("");
    const std::vector<StarRecord> stars = {{5.0, 0.0, 2.0f, 0, 0},          {std::nan(""), 0.0, 2.0f, 0, 0},
                                           {6.0, std::nan(""), 2.0f, 0, 0}, {6.5, 1.0, nan, 0, 0},
                                           {7.0, 1.0, 2.0f, nan, 0},        {7.5, 1.0, 2.0f, 0, nan}};
    int32_t accepted = 0;
    const std::string plot = draw_stars("NAN", stars, &accepted);
    REDUCTIONS = ReductionsRec{};
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(count_of(plot, ";CI"), 1) << plot;
}

TEST(StarPass, RangeThroughZeroHoursDrawsBothSides) {
    rectangular_map(0.0, 0.0, 4.0);
    ASSERT_TRUE(SKYRANGE.RAWraps);
    const std::string plot = draw_stars("WRAP", spread(96, 0.125, 24.125, 0.0, 2.0f));  // every 0.25 h
    // 22.125 h .. 23.875 h and 0.125 h .. 1.875 h.
    EXPECT_EQ(count_of(plot, ";CI"), 16) << plot;
}

// ESC typed ahead stops the pass once the first batch is complete; a key typed before it stays queued.
TEST(StarPass, EscAfterTheFirstBatchStopsAtThreeHundred) {
    rectangular_map(6.0, 0.0, 4.0);
    const auto stars = spread(1000, 4.5, 7.5, 0.0, 3.0f);
    int32_t accepted = 0;
    platform::inject_key('x');
    platform::inject_key(27);
    std::string plot = draw_stars("ESC", stars, &accepted);
    EXPECT_EQ(accepted, 300);
    EXPECT_EQ(count_of(plot, ";CI"), 300);
    ASSERT_TRUE(KEYREADY());
    EXPECT_EQ(WAITKEY(), 'x');
    plot = draw_stars("NOESC", stars, &accepted);
    EXPECT_EQ(accepted, 1000);
    EXPECT_EQ(count_of(plot, ";CI"), 1000);
}

TEST(StarPass, MoonDiscHidesStarsAndPlotFileOmitsStarsInAnOffMapDisc) {
    // A star at the map centre and one 1 h east of it (2280 plot units to the left on the screen).
    const std::vector<StarRecord> stars = {{6.0, 0.0, 1.0f, 0, 0}, {7.0, 0.0, 1.0f, 0, 0}};
    const int32_t cx = 5010, cy = 3762, eastX = cx + 2280;

    rectangular_map(6.0, 0.0, 4.0);
    SUNMOONDISC.NoDisc = false;  // the Moon drawn on the map, over the centre star
    SUNMOONDISC.DiscX[2] = cx;
    SUNMOONDISC.DiscY[2] = cy;
    SUNMOONDISC.DiscR[2] = 120;
    SUNMOONDISC.DiscR2[2] = 14400;
    SUNMOONDISC.DiscX[1] = -30000;  // the Sun far away
    std::string plot = draw_stars("MOON", stars);
    EXPECT_EQ(pixel_at(cx, cy), 0);
    EXPECT_EQ(pixel_at(eastX, cy), 15);
    EXPECT_EQ(count_of(plot, ";CI"), 1);

    rectangular_map(6.0, 0.0, 4.0);  // neither disc drawn; the Sun's disc lies just off the frame
    SUNMOONDISC.NoDisc = true;
    SUNMOONDISC.DiscX[1] = 9600;  // centre off the frame (XMax 9570)
    SUNMOONDISC.DiscY[1] = cy;
    SUNMOONDISC.DiscR[1] = 500;
    SUNMOONDISC.DiscR2[1] = 250000;
    SUNMOONDISC.DiscX[2] = -30000;
    const std::vector<StarRecord> edge = {{6.0, 0.0, 1.0f, 0, 0}, {7.8, 0.0, 1.0f, 0, 0}};  // ix 9114: in the disc
    plot = draw_stars("OFFMAP", edge);
    EXPECT_EQ(pixel_at(cx, cy), 15);
    EXPECT_EQ(pixel_at(cx + 4104, cy), 15);  // shown on the screen
    const auto drawn = circles(plot);        // the star in the disc is left out of the plot file
    ASSERT_EQ(drawn.size(), 1u) << plot;
    EXPECT_NEAR(drawn[0].x, cx, 5);
    EXPECT_NEAR(drawn[0].y, cy, 5);
}

TEST(StarPass, HorizonMapHidesStarsUnderTheHorizon) {
    east_point_horizon_map();
    SKYRANGE = SkyRangeRec{};
    // True elevations whose refracted values are -0.1 and +0.1 degrees.
    const double below = true_elev(-0.1), above = true_elev(0.1);
    ASSERT_LT(below, above);
    const std::vector<StarRecord> stars = {{(90.0 - below) / 15.0, 0.0, 1.0f, 0, 0},
                                           {(90.0 - above) / 15.0, 0.0, 1.0f, 0, 0}};
    std::string plot = draw_stars("HORIZ", stars);
    EXPECT_EQ(count_of(plot, ";CI"), 1) << plot;
    LANDOPTS.Occult = false;
    plot = draw_stars("HORIZ2", stars);
    EXPECT_EQ(count_of(plot, ";CI"), 2) << plot;
    LANDOPTS = LandOptsRec{};
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
}

namespace {

// The map instant jd (UT) at a site on the equator, with the equinox and epoch of date.
void instant_of_date(double jd) {
    SETTINGS.LocalStart = false;
    SITELAT = SiteLatRec{0.0, 1.0};
    vsptest::set_map_clock(jd);
    REDUCTIONS = ReductionsRec{};
    REDUCTIONS.Nut = false;
    SETINSTANT();
    JDTOTC(SITETIME.JD);
    double ra, dec, dist;
    float size;
    CBODY(-1, ra, dec, size, dist);  // the Sun of the instant, for the aberration
}

}  // namespace

// Catalogue places carried by proper motion and precession to the map's date, against PyEphem's
// astrometric places (tools/sky_reference.py). The difference left is the annual aberration that the
// star pass adds (at most 20.5").
TEST(StarPass, CorrectsToTheEpochAndEquinoxOfTheMap) {
    std::ifstream in("fixtures/star_places.csv");
    ASSERT_TRUE(in) << "fixtures/star_places.csv";
    std::string line;
    int rows = 0;
    double worst = 0.0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string values = line.substr(line.find(',') + 1);  // after the star's name
        std::replace(values.begin(), values.end(), ',', ' ');
        std::istringstream f(values);
        double ra0, dec0, pmra, pmdec, jd, ra, dec;
        f >> ra0 >> dec0 >> pmra >> pmdec >> jd >> ra >> dec;
        ASSERT_TRUE(f) << line;
        const float pmRAsec = static_cast<float>(pmra / 1000.0 / 15.0 / std::cos(dec0 * M_PI / 180.0));
        const float pmDecSec = static_cast<float>(pmdec / 1000.0);
        SETTINGS.StarFile = write_catalogue("PLACE.DAT", {StarRecord{ra0, dec0, 1.0f, pmRAsec, pmDecSec}});
        INDEXSTAR();
        rectangular_map(ra, dec, 1.0);
        instant_of_date(jd);       // proper motion and precession on
        SKYRANGE = SkyRangeRec{};  // the whole sky: near the pole the catalogue RA is far from that of date
        ASSERT_EQ(plot_sky_stars(), 1) << line;
        const double got = ANGULARSEP(POINTBUF.PtLon[1], POINTBUF.PtLat[1], ra, dec) * 3600.0;
        EXPECT_LT(got, 25.0) << line;  // aberration (20.5") and a few arcseconds of model
        worst = std::max(worst, got);
        ++rows;
    }
    EXPECT_EQ(rows, 20);
    std::printf("largest difference from the reference: %.1f arcsec\n", worst);
    REDUCTIONS = ReductionsRec{};
}

// A horizon map shows the equinox of date whatever the map equinox is, and DRAWSKY puts the map
// equinox back afterwards.
TEST(DrawSky, HorizonMapUsesTheEquinoxOfDate) {
    SETTINGS.StarFile = write_catalogue("DATE.DAT", {StarRecord{6.0, 0.0, 1.0f, 0.0f, 0.0f}});
    INDEXSTAR();
    rectangular_map(6.0, 0.0, 4.0);
    instant_of_date(2488069.5);          // 2100 January 1
    EPOCHSET.TargetEquinox = 2451545.0;  // a map for the equinox J2000
    EPOCHSET.PrecYears = 0.0;
    REDUCTIONS.ProperMotion = false;
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW = AltAzViewRec{};
    ALTAZVIEW.Azim = 90.0;
    ALTAZVIEW.Elev = 30.0;
    ALTAZVIEW.SFOV = 60.0;
    VIEWSCALE.SinAzim = 1.0;
    VIEWSCALE.CosAzim = 0.0;
    VIEWSCALE.SinElev = 0.5;
    VIEWSCALE.CosElev = std::sqrt(0.75);
    VIEWSCALE.CenterLon = 90.0;
    VIEWSCALE.CenterLat = 30.0;
    VIEWSCALE.FovWidth = 60.0 * PAGEFRAME.Width / PAGEFRAME.Height;
    VIEWSCALE.ProjParam = -PAGEFRAME.Height / std::tan(15.0 * M_PI / 180.0) / 2.0;
    SITETIME.LST = 30.0;  // the star 60 degrees east of the meridian, 30 degrees up
    MAPFLAGS.LabelStars = false;
    MAPFLAGS.DeepSky = false;
    LANDOPTS.Occult = false;

    DRAWSKY(false);
    const double drawnAz = POINTBUF.PtLon[1], drawnEl = POINTBUF.PtLat[1];
    EXPECT_DOUBLE_EQ(EPOCHSET.TargetEquinox, 2451545.0);
    EXPECT_DOUBLE_EQ(EPOCHSET.PrecYears, 0.0);

    // The same star precessed to the equinox of the map instant, then turned to the horizon.
    EPOCHSET.TargetEquinox = SITETIME.JD;
    double ra = 6.0 * 15.0 * M_PI / 180.0, dec = 0.0;
    PRECESS(ra, dec, SETTINGS.CatJD, ra, dec);
    EPOCHSET.TargetEquinox = 2451545.0;
    double az, el;
    GETALTAZ(ra * 12.0 / M_PI, dec * 180.0 / M_PI, SITETIME.LST, az, el);
    EXPECT_NEAR(drawnAz, az, 0.01);  // aberration: 0.006 degree at most
    EXPECT_NEAR(drawnEl, APPARENT_ELEV(el), 0.01);
    EXPECT_LT(el, 29.0);  // a century of precession moved it down by more than a degree

    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    MAPFLAGS = MapFlagsRec{};
    LANDOPTS = LandOptsRec{};
    REDUCTIONS = ReductionsRec{};
}
