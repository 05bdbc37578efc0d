// The batched SGP4 against the scalar one, instant by instant: the same error codes, positions within
// 1 mm and velocities within 1 mm/s, on the verification file's sets (decays, near-parabolic and
// deep-space sets among them) and on 300 real near-earth sets, over grids whose lengths leave partial
// vectors, and far enough from the epoch that some angles pass the short reduction's range (there
// only states still within 20 earth radii are compared).
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sgp/elements.h"
#include "sgp/selectelems.h"
#include "sgp/sgp4.h"
#include "sgp/sgp4batch.h"
#include "sgp/sgpinit.h"
#include "sgp/trig.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

constexpr double Xkmper = 6378.135;

std::vector<ElementSet> read_sets(const std::string& path) {
    std::ifstream in(path);
    std::vector<ElementSet> sets;
    std::string line, l2;
    while (std::getline(in, line)) {
        ElementFields f;
        if (is_line1(line) && std::getline(in, l2) && decode_line1(line, f) && decode_line2(l2, f))
            sets.push_back(convert_elements(f));
    }
    return sets;
}

struct Compared {
    int instants = 0, errors = 0;
    double pos_km = 0.0, vel_kms = 0.0;
};

// Propagates every set over times both ways and adds the largest differences to c.
// tol_km is the position tolerance at one earth radius; it scales with the radius (far from the epoch
// the drag polynomials amplify the last bits, so there the agreement is relative).
// With set_up, the batch's model is set up by a scalar call first, so that every instant goes into the
// vector lanes.
void compare(const std::vector<ElementSet>& sets, const std::vector<double>& times, double tol_km, Compared& c,
             bool set_up = false) {
    for (const ElementSet& s : sets) {
        SatModel scalar, batch;
        select_set(scalar, s);
        select_set(batch, s);
        int16_t fs = 1, fb = 1;
        if (set_up) {
            int16_t e = 0;
            SGP4(batch, fb, times.front(), e);
        }
        std::vector<StateVector> out(times.size());
        std::vector<int16_t> err(times.size(), -1);
        propagate_batch(batch, fb, times.data(), times.size(), out.data(), err.data());
        for (std::size_t i = 0; i < times.size(); ++i) {
            int16_t e = 0;
            SGP4(scalar, fs, times[i], e);
            ASSERT_EQ(e, err[i]) << "set " << (&s - sets.data()) << " at " << times[i] << " min";
            ++c.instants;
            if (e != 0) {
                ++c.errors;
                continue;
            }
            const SatStateRec& r = scalar.State;
            const StateVector& v = out[i];
            // Far from the epoch drag can carry a set to absurd radii, where any rounding is amplified
            // without bound; only bound states are compared.
            const double radius = std::hypot(r.X, r.Y, r.Z);
            if (radius > 20.0) continue;
            const double dp = Xkmper * std::hypot(r.X - v.x, r.Y - v.y, r.Z - v.z);
            EXPECT_LT(dp, tol_km * std::max(1.0, radius))
                << "set " << (&s - sets.data()) << " at " << times[i] << " min, x " << r.X;
            c.pos_km = std::max(c.pos_km, dp);
            c.vel_kms = std::max(c.vel_kms,
                                 Xkmper / 60.0 * std::hypot(r.XDot - v.xdot, r.YDot - v.ydot, r.ZDot - v.zdot));
        }
        // The model's own state ends where the scalar calls leave it.
        if (std::fabs(scalar.State.X) < 20.0) {
            EXPECT_NEAR(scalar.State.X, batch.State.X, tol_km / Xkmper * 20.0) << "set " << (&s - sets.data());
        }
    }
}

TEST(Sgp4Batch, AgreesWithTheScalarPathInstantByInstant) {
    SGPINIT();
    TRACKTIME.Model = "SGP4";
    std::vector<ElementSet> sets = read_sets("fixtures/sgp4_ver_reference.txt");
    const std::vector<ElementSet> bench = read_sets(std::string(VESPRA_SOURCE_DIR) + "/bench/data/sgp4_sets.txt");
    ASSERT_GT(sets.size(), 20u);
    ASSERT_GT(bench.size(), 200u);
    sets.insert(sets.end(), bench.begin(), bench.end());

    std::vector<double> day, odd = {-30.5, 0.0, 17.25}, far;
    for (double t = 0.0; t <= 1440.0; t += 7.0) day.push_back(t);
    for (double t = -4.0e6; t <= 4.0e6; t += 5.3e5) far.push_back(t);  // mean anomalies past 1e5 rad

    Compared c;
    compare(sets, day, 1e-6, c);
    compare(sets, odd, 1e-6, c);
    compare(sets, day, 1e-6, c, true);
    EXPECT_LT(c.pos_km, 1e-6) << "largest position difference within a day of the epoch";
    EXPECT_LT(c.vel_kms, 1e-6) << "largest velocity difference within a day of the epoch";
    compare(sets, far, 1e-5, c);
    EXPECT_GT(c.errors, 0) << "the sets include decays and refused instants";
    EXPECT_GT(c.instants, 50000);
    RecordProperty("vectorised", batch_vectorised() ? "yes" : "no");
}

// The vector lanes are filled three vectors at a time, then two or one: every count of instants puts
// each state in its own place, the last vector padded with the last instant.
TEST(Sgp4Batch, EveryCountOfInstantsLandsInPlace) {
    SGPINIT();
    TRACKTIME.Model = "SGP4";
    std::vector<ElementSet> sets = read_sets(std::string(VESPRA_SOURCE_DIR) + "/bench/data/sgp4_sets.txt");
    ASSERT_GT(sets.size(), 10u);
    sets.resize(10);
    Compared c;
    for (std::size_t n = 1; n <= 30; ++n) {
        std::vector<double> times;
        for (std::size_t i = 0; i < n; ++i) times.push_back(3.0 + 7.0 * static_cast<double>(i));
        compare(sets, times, 1e-6, c, true);
    }
    EXPECT_LT(c.pos_km, 1e-6);
    EXPECT_EQ(c.instants, 10 * 30 * 31 / 2);
}

TEST(Sgp4Batch, ScalarPathIsTheScalarRoutine) {
    SGPINIT();
    TRACKTIME.Model = "SGP4";
    const std::vector<ElementSet> sets = read_sets("fixtures/sgp4_ver_reference.txt");
    ASSERT_FALSE(sets.empty());
    SatModel a, b;
    select_set(a, sets.front());
    select_set(b, sets.front());
    const std::vector<double> times = {0.0, 360.0, 720.0};
    std::vector<StateVector> out(times.size());
    std::vector<int16_t> err(times.size());
    int16_t fa = 1, fb = 1;
    propagate_batch(a, fa, times.data(), times.size(), out.data(), err.data(), BatchPath::Scalar);
    for (std::size_t i = 0; i < times.size(); ++i) {
        int16_t e = 0;
        SGP4(b, fb, times[i], e);
        ASSERT_EQ(e, err[i]);
        EXPECT_EQ(b.State.X, out[i].x);
        EXPECT_EQ(b.State.ZDot, out[i].zdot);
    }
}

// The short reduction and the polynomial against the library, across the range it serves and at the
// quadrant boundaries; past the range the library's own result comes back.
TEST(FastTrig, MatchesTheLibraryToAUnitOrTwo) {
    double worst = 0.0;
    for (double x = -1e5 + 0.37; x < 1e5; x += 0.9137) {
        double s, c;
        sgp_detail::fast_sincos(x, s, c);
        worst = std::max({worst, std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))});
    }
    for (int k = -8; k <= 8; ++k) {
        const double x = k * 0.78539816339744830962;
        double s, c;
        sgp_detail::fast_sincos(x, s, c);
        worst = std::max({worst, std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))});
    }
    EXPECT_LT(worst, 4.5e-16);
    double s, c;
    sgp_detail::fast_sincos(3.0e7, s, c);
    EXPECT_EQ(s, std::sin(3.0e7));
    EXPECT_TRUE(std::isnan(sgp_detail::fast_sin(NAN)));

    struct Case {
        double x, wrapped, rem;
    };
    const double tp = sgp_detail::TrigTwoPi;
    for (const Case& k : {Case{7.0, 7.0 - tp, 7.0 - tp}, Case{-1.0, tp - 1.0, -1.0}, Case{-7.0, 2 * tp - 7.0, tp - 7.0},
                          Case{0.0, 0.0, 0.0}, Case{1000.25, std::fmod(1000.25, tp), std::fmod(1000.25, tp)}}) {
        EXPECT_NEAR(sgp_detail::wrap_2pi(k.x), k.wrapped, 1e-12) << k.x;
        EXPECT_NEAR(sgp_detail::rem_2pi(k.x), k.rem, 1e-12) << k.x;
        EXPECT_GE(sgp_detail::wrap_2pi(k.x), 0.0);
        EXPECT_LT(sgp_detail::wrap_2pi(k.x), tp);
    }
    EXPECT_LT(sgp_detail::wrap_2pi(-1e-300), tp);
}

}  // namespace

namespace {

// The models' constants are compile-time values: a propagation needs no initialisation call first.
static_assert(EARTHCONST.XKE > 0.0 && SGP4CONST.CK2 > 0.0 && HANDECONST.XJ4 < 0.0);

TEST(Sgp4Constants, APropagationNeedsNoInitialisationCall) {
    const std::vector<ElementSet> sets = read_sets("fixtures/sgp4_ver_reference.txt");
    ASSERT_FALSE(sets.empty());
    SatModel m;
    select_set(m, sets.front());
    int16_t iflag = 1, ierr = -1;
    SGP4(m, iflag, 60.0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_GT(std::hypot(m.State.X, m.State.Y, m.State.Z), 1.0);
}

}  // namespace
