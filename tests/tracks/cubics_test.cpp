#include <gtest/gtest.h>

#include <cmath>

#include "astro/deltat.h"
#include "astro/ecltoeq.h"
#include "astro/sun.h"
#include "astro/topocentric.h"
#include "state/constants.h"
#include "state/tracks.h"
#include "tracks/cubics.h"
#include "tracks/cubicsun.h"

namespace {

struct Poly {
    double a, b, c, d;
    double at(double t) const { return ((a * t + b) * t + c) * t + d; }
};

}  // namespace

// Both fits give back the cubic that produced the samples, at irregular and at equal spacing.
TEST(Cubics, FitsReproduceACubic) {
    const Poly polys[] = {{0, 0, 0, 3.5}, {0.25, -1.5, 2.0, -7.0}, {-3e-4, 2e-2, 0.7, 1.2}};
    const double times[][4] = {{-2, 0, 2, 4}, {-1.5, 0.0, 0.5, 3.25}, {10, 11, 13, 17}};
    for (const Poly& p : polys) {
        for (const auto& t : times) {
            double A, B, C, D;
            IRREGCUBE(t[0], t[1], t[2], t[3], p.at(t[0]), p.at(t[1]), p.at(t[2]), p.at(t[3]), A, B, C, D);
            EXPECT_NEAR(A, p.a, 1e-10);
            EXPECT_NEAR(B, p.b, 1e-9);
            EXPECT_NEAR(C, p.c, 1e-9);
            EXPECT_NEAR(D, p.d, 1e-8);
        }
        const double h = 2.5;
        const double y[4] = {p.at(-h), p.at(0), p.at(h), p.at(2 * h)};
        double A, B, C, D;
        REGCUBE(h, y, A, B, C, D);
        EXPECT_NEAR(A, p.a, 1e-12);
        EXPECT_NEAR(B, p.b, 1e-12);
        EXPECT_NEAR(C, p.c, 1e-12);
        EXPECT_NEAR(D, p.d, 1e-12);
    }
}

// The Sun table gives the Sun of SOLAR at its four nodes and stays within a few Earth radii (out of
// 23 000) of it in between, over a half-hour and a ten-day span.
TEST(Cubics, SunTableFollowsTheSun) {
    const double jd0 = 2458139.5;
    for (double dur : {30.0, 14400.0}) {
        CUBICSUN(jd0, dur);
        EXPECT_EQ(SUNTABLE.RefJD, jd0);
        for (double t : {-dur, 0.0, 0.37 * dur, dur, 1.5 * dur, 2 * dur}) {
            JDTOTC(jd0 + t / 1440.0);
            double lon, lat, r, ra, dec, x, y, z;
            SOLAR(lon, lat, r);
            ECLTOEQ(lon, lat, ra, dec);
            RADECTOXYZ(ra, dec, r * EARTHSCALE.AUinRadii, x, y, z);
            double tx, ty, tz;
            sun_table_at(t, tx, ty, tz);
            const double err = std::hypot(tx - x, ty - y, tz - z);
            const bool node = t == -dur || t == 0.0 || t == dur || t == 2 * dur;
            EXPECT_LT(err, node ? 1e-6 : (dur < 100 ? 1e-3 : 5.0)) << "dur " << dur << " t " << t;
        }
    }
}
