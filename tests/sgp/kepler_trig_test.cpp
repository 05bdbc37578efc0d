// The pieces SGP4's inner loop is built from: its Kepler solver across the whole range of
// eccentricity, the paired sine and cosine against the scalar one, and the small-angle rotations
// against the library in each of their ranges.
#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "sgp/orient.h"
#include "sgp/trig.h"

namespace {

// x - axn sin x + ayn cos x = u, for every eccentricity the solver has a branch or a threshold for,
// perigees in all four quadrants, mean longitudes over several turns either side of zero, and the
// small offset du the caller folds in. The residual is taken from the returned sine and cosine alone,
// through the offset x - u (to the rounding of u itself, some 4e-15 at |u| = 20); with the slope at
// least 1 - e it bounds the error in x.
TEST(KeplerSgp4, SolvesTheEquationAtEveryEccentricity) {
    int solved = 0;
    for (double e : {0.0, 1e-6, 1e-3, 0.0099, 0.0999, 0.1001, 0.3, 0.7, 0.9, 0.99}) {
        for (double omega : {0.3, 2.0, 3.5, 5.9}) {
            const double axn = e * std::cos(omega), ayn = e * std::sin(omega);
            for (double du : {0.0, 2.5e-6, -4e-4}) {
                for (int i = 0; i < 64; ++i) {
                    const double lm = -20.0 + 40.0 * (i + 0.37) / 64.0;
                    double s = std::sin(lm), c = std::cos(lm);
                    ASSERT_TRUE(sgp_detail::solve_kepler_sgp4(axn, ayn, du, s, c)) << e << " " << lm;
                    EXPECT_NEAR(s * s + c * c, 1.0, 1e-15) << e << " " << lm;
                    const double u = lm + du;
                    const double w = std::atan2(s * std::cos(u) - c * std::sin(u), c * std::cos(u) + s * std::sin(u));
                    const double resid = w - (axn * s - ayn * c);
                    EXPECT_LT(std::fabs(resid), 2e-15) << "e " << e << " omega " << omega << " lm " << lm;
                    ++solved;
                }
            }
        }
    }
    EXPECT_EQ(solved, 10 * 4 * 3 * 64);
}

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Each lane of the paired sine and cosine is the scalar routine's result to the bit, within its range,
// past it (where the library takes over for that lane) and for NaN.
TEST(FastTrig, PairLanesAreTheScalarRoutine) {
    const double xs[] = {
        0.0, -0.0,   1e-300, 0.785398163397, -2.356194490192, 3.14159265358979, 100.25, -4321.5, 99999.9,
        1e5, -3.0e7, NAN};
    for (double a : xs) {
        for (double b : xs) {
            sgp_detail::Pair s, c;
            sgp_detail::fast_sincos(sgp_detail::Pair{a, b}, s, c);
            double sa, ca, sb, cb;
            sgp_detail::fast_sincos(a, sa, ca);
            sgp_detail::fast_sincos(b, sb, cb);
            EXPECT_EQ(bits(s[0]), bits(sa)) << a << " " << b;
            EXPECT_EQ(bits(c[0]), bits(ca)) << a << " " << b;
            EXPECT_EQ(bits(s[1]), bits(sb)) << a << " " << b;
            EXPECT_EQ(bits(c[1]), bits(cb)) << a << " " << b;
        }
    }
}

// The rotations' sine and cosine of a small angle in each of their ranges (the short series, the
// kernels without reduction, fast_sincos), scalar and paired, and the angle sum they serve.
TEST(FastTrig, SmallAnglesAndRotationsMatchTheLibrary) {
    const double ds[] = {0.0, 1e-12, -3e-7, 0.0099, -0.0101, 0.2, -0.78, 0.79, 2.5, -40.0};
    for (double d : ds) {
        double s, c;
        sgp_detail::sincos_small(d, s, c);
        EXPECT_NEAR(s, std::sin(d), 3e-16) << d;
        EXPECT_NEAR(c, std::cos(d), 3e-16) << d;
        for (double other : ds) {
            sgp_detail::Pair sp, cp;
            sgp_detail::sincos_small(sgp_detail::Pair{d, other}, sp, cp);
            EXPECT_NEAR(sp[0], std::sin(d), 3e-16) << d << " " << other;
            EXPECT_NEAR(cp[0], std::cos(d), 3e-16) << d << " " << other;
            EXPECT_NEAR(sp[1], std::sin(other), 3e-16) << d << " " << other;
            EXPECT_NEAR(cp[1], std::cos(other), 3e-16) << d << " " << other;
        }
        double sa = std::sin(1.2), ca = std::cos(1.2);
        sgp_detail::add_angle(sa, ca, d);
        const long double sum = static_cast<long double>(1.2) + d;  // exact
        EXPECT_NEAR(sa, static_cast<double>(std::sin(sum)), 6e-16) << d;
        EXPECT_NEAR(ca, static_cast<double>(std::cos(sum)), 6e-16) << d;
    }
}

}  // namespace
