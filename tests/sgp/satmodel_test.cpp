// Each satellite model object carries all of its propagation state: two of them, propagated at the
// same time from two threads, give exactly what each gives alone.
#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sgp/elements.h"
#include "sgp/hande.h"
#include "sgp/selectelems.h"
#include "sgp/sgp.h"
#include "sgp/sgp4.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

using Model = void (*)(SatModel&, int16_t&, double, int16_t&);

ElementSet decode(const char* l1, const char* l2) {
    ElementFields f;
    EXPECT_TRUE(decode_line1(l1, f) && decode_line2(l2, f));
    return convert_elements(f);
}

// Positions and velocities over two days every 7 minutes, the set-up redone every 100 samples so that
// set-up and propagation of the other object overlap, and one step back in time every 50 samples
// (which restarts a deep-space resonance integrator).
std::vector<double> run_states(const ElementSet& set, Model run) {
    SatModel m;
    select_set(m, set);
    std::vector<double> out;
    int16_t iflag = 1, ierr = 0;
    for (int k = 0; k <= 2880 / 7; ++k) {
        if (k % 100 == 0) {
            select_set(m, set);
            iflag = 1;
        }
        run(m, iflag, k % 50 == 49 ? 7.0 * k - 1000.0 : 7.0 * k, ierr);
        const SatStateRec& s = m.State;
        out.insert(out.end(), {static_cast<double>(ierr), s.X, s.Y, s.Z, s.XDot, s.YDot, s.ZDot});
    }
    return out;
}

TEST(SatModel, TwoObjectsPropagateIndependentlyOnTwoThreads) {
    SGPINIT();
    const ElementSet noaa = decode("1 33591U 09005A   18020.91958580  .00000107  00000-0  83477-4 0  9992",
                                   "2 33591  99.1238 356.1693 0014450  24.0615 336.1228 14.12247534461122");
    const ElementSet isis = decode("1 03669U 69009A   18018.78526402  .00000063  00000-0  45371-4 0  9993",
                                   "2 03669  88.4312 124.4692 1710649 321.8087  27.2993 11.29448737 13302");
    // Deep space, with the half-day and the one-day resonance and their integrators.
    const ElementSet molniya = decode("1 21897U 92011A   06176.02341244 -.00001273  00000-0 -13525-3 0  3044",
                                      "2 21897  62.1749 198.0096 7421690 253.0462  20.1561  2.01269994104880");
    const ElementSet geo = decode("1 24208U 96044A   06177.04061740 -.00000094  00000-0  10000-3 0  1600",
                                  "2 24208   3.8536  80.0121 0026640 311.0977  48.3000  1.00778054 36119");
    struct Case {
        const char* model;
        Model run;
        const ElementSet *a, *b;
    };
    for (const Case c : {Case{"SGP4", SGP4, &noaa, &isis}, Case{"SGP", SGP, &noaa, &isis},
                         Case{"HANDE", HANDE, &noaa, &isis}, Case{"SGP4", SGP4, &molniya, &geo}}) {
        TRACKTIME.Model = c.model;
        const std::vector<double> aloneA = run_states(*c.a, c.run), aloneB = run_states(*c.b, c.run);
        for (int round = 0; round < 20; ++round) {
            std::vector<double> gotA, gotB;
            std::thread ta([&] { gotA = run_states(*c.a, c.run); });
            std::thread tb([&] { gotB = run_states(*c.b, c.run); });
            ta.join();
            tb.join();
            ASSERT_EQ(gotA, aloneA) << c.model << " round " << round;
            ASSERT_EQ(gotB, aloneB) << c.model << " round " << round;
        }
        EXPECT_NE(aloneA, aloneB);
    }
}

// The resonance integrator moves on with the satellite, but a state never depends on the order of the
// times asked for: each equals the state of a fresh object propagated to that time alone.
TEST(SatModel, ResonantStateDoesNotDependOnEarlierTimes) {
    SGPINIT();
    TRACKTIME.Model = "SGP4";
    for (const ElementSet& set :
         {decode("1 21897U 92011A   06176.02341244 -.00001273  00000-0 -13525-3 0  3044",
                 "2 21897  62.1749 198.0096 7421690 253.0462  20.1561  2.01269994104880"),
          decode("1 24208U 96044A   06177.04061740 -.00000094  00000-0  10000-3 0  1600",
                 "2 24208   3.8536  80.0121 0026640 311.0977  48.3000  1.00778054 36119")}) {
        SatModel moving;
        select_set(moving, set);
        int16_t iflag = 1, ierr = 0;
        for (double t : {5000.0, 100.0, 7300.5, 7200.0, -3000.0, -2000.0, 721.0, 719.0, 20000.0, 0.0}) {
            SGP4(moving, iflag, t, ierr);
            ASSERT_EQ(ierr, 0);
            SatModel fresh;
            select_set(fresh, set);
            int16_t iflag2 = 1, ierr2 = 0;
            SGP4(fresh, iflag2, t, ierr2);
            EXPECT_EQ(moving.State.X, fresh.State.X) << "t = " << t;
            EXPECT_EQ(moving.State.ZDot, fresh.State.ZDot) << "t = " << t;
        }
        EXPECT_NE(moving.Deep.irez, 0);
    }
}

// The derived figures belong to the object: selecting a set into one leaves another untouched.
TEST(SatModel, DerivedFiguresStayWithTheirObject) {
    SGPINIT();
    TRACKTIME.Model = "SGP4";
    SatModel low, high;
    select_set(low, decode("1 33591U 09005A   18020.91958580  .00000107  00000-0  83477-4 0  9992",
                           "2 33591  99.1238 356.1693 0014450  24.0615 336.1228 14.12247534461122"));
    const SatModel before = low;
    select_set(high, decode("1 03669U 69009A   18018.78526402  .00000063  00000-0  45371-4 0  9993",
                            "2 03669  88.4312 124.4692 1710649 321.8087  27.2993 11.29448737 13302"));
    EXPECT_EQ(low.PerigeeRadius, before.PerigeeRadius);
    EXPECT_EQ(low.MaxRate, before.MaxRate);
    EXPECT_EQ(low.State.Period, before.State.Period);
    EXPECT_NE(high.PerigeeRadius, low.PerigeeRadius);
    EXPECT_NE(high.MaxRate, low.MaxRate);
}

}  // namespace
