#include <gtest/gtest.h>

#include <cmath>

#include "astro/geodesy.h"
#include "config/setsite.h"
#include "state/astro.h"

TEST(SetSite, HorizonAndSiteQuantities) {
    struct Case {
        double lat, lon;
        float alt;
        double horizon_elev, horizon_dist;  // degrees, Earth radii
    } cases[] = {
        {40.0, -105.25, 1000.0f, -1.015, 0.01771},
        {40.0, -105.25, 0.0f, 0.0, 0.0},
        {-33.9, 18.4, -30.0f, 0.0, 0.0},  // below sea level: no dip, no distance
        {89.0, 0.0, 8848.0f, -3.02, 0.0527},
    };
    for (const Case& c : cases) {
        SETSITE(c.lat, c.lon, c.alt);
        EXPECT_NEAR(HORIZON.HorizonElev, c.horizon_elev, 0.005) << c.lat << " " << c.alt;
        EXPECT_NEAR(HORIZON.HorizonDist, c.horizon_dist, 0.00005) << c.lat << " " << c.alt;
        EXPECT_EQ(SITETIME.SiteLong, c.lon);
        EXPECT_DOUBLE_EQ(SITETIME.GeocLat, GDTOGCLAT(c.lat));
        EXPECT_DOUBLE_EQ(SITETIME.SiteRadius, FINDRHO(c.lat) + c.alt / 6378135.0);
        EXPECT_NEAR(SITELAT.SinLat, std::sin(c.lat * M_PI / 180), 1e-14);
        EXPECT_NEAR(SITELAT.CosLat, std::cos(c.lat * M_PI / 180), 1e-14);
    }
}
