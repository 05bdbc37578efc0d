// The three models on ordinary element sets, and their refusals and edge cases.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "sgp/elements.h"
#include "sgp/hande.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "sgp/sgp.h"
#include "sgp/sgp4.h"
#include "sgp/sgpinit.h"
#include "sgp_helpers.h"
#include "state/settings.h"

namespace {

using Model = void (*)(SatModel&, int16_t&, double, int16_t&);

struct TleCase {
    const char* name;
    const char* l1;
    const char* l2;
};

// Real sets of January 2018 (Debian's gpredict satellite database).
const TleCase LowOrbits[] = {
    {"FLOCK 2P-1", "1 41617U 16040U   18020.92263222  .00002489  00000-0  10617-3 0  9990",
     "2 41617  97.4368  87.1954 0011425  46.9108 313.3084 15.23813118 87812"},
    {"NOAA 19", "1 33591U 09005A   18020.91958580  .00000107  00000-0  83477-4 0  9992",
     "2 33591  99.1238 356.1693 0014450  24.0615 336.1228 14.12247534461122"},
    {"HST", "1 20580U 90037B   18020.43993022  .00000491  00000-0  19169-4 0  9991",
     "2 20580  28.4708  11.7463 0002625 356.7372 136.7243 15.08965836323135"},
    {"ISIS 1", "1 03669U 69009A   18018.78526402  .00000063  00000-0  45371-4 0  9993",
     "2 03669  88.4312 124.4692 1710649 321.8087  27.2993 11.29448737 13302"},
};

ElementSet decode(const TleCase& c) {
    ElementFields f;
    EXPECT_TRUE(decode_line1(c.l1, f) && decode_line2(c.l2, f)) << c.name;
    return convert_elements(f);
}

// Positions (km) of one model over a day, every 10 minutes.
std::vector<sgptest::Km> day_track(const ElementSet& set, const char* model, Model run) {
    TRACKTIME.Model = model;
    select_set(SATMODEL, set);
    std::vector<sgptest::Km> out;
    int16_t iflag = 1, ierr = 0;
    for (int t = 0; t <= 1440; t += 10) {
        run(SATMODEL, iflag, t, ierr);
        EXPECT_EQ(ierr, 0) << model << " t = " << t;
        out.push_back(sgptest::state_km());
    }
    return out;
}

// SGP and HANDE are different theories of the same motion: over a day they stay within kilometres to a
// few tens of kilometres of SGP4 for ordinary low orbits, never thousands.
TEST(Models, SgpAndHandeStayCloseToSgp4OverOneDay) {
    SGPINIT();
    for (const TleCase& c : LowOrbits) {
        const ElementSet set = decode(c);
        const auto ref = day_track(set, "SGP4", SGP4);
        const auto sgp = day_track(set, "SGP", SGP);
        const auto hande = day_track(set, "HANDE", HANDE);
        double dsgp = 0.0, dhande = 0.0;
        for (std::size_t i = 0; i < ref.size(); ++i) {
            dsgp = std::fmax(dsgp, std::hypot(sgp[i].x - ref[i].x, sgp[i].y - ref[i].y, sgp[i].z - ref[i].z));
            dhande = std::fmax(dhande, std::hypot(hande[i].x - ref[i].x, hande[i].y - ref[i].y, hande[i].z - ref[i].z));
        }
        std::printf("%-11s largest difference from SGP4 over one day: SGP %7.2f km, HANDE %7.2f km\n", c.name, dsgp,
                    dhande);
        EXPECT_LT(dsgp, 100.0) << c.name;
        EXPECT_LT(dhande, 100.0) << c.name;
        // At the epoch the models differ only by their periodic terms.
        EXPECT_LT(std::hypot(sgp[0].x - ref[0].x, sgp[0].y - ref[0].y, sgp[0].z - ref[0].z), 15.0) << c.name;
        EXPECT_LT(std::hypot(hande[0].x - ref[0].x, hande[0].y - ref[0].y, hande[0].z - ref[0].z), 15.0) << c.name;
    }
}

// Refused elements: ierr 1, iflag still set, SATMODEL.State untouched, for every model.
TEST(Models, InvalidElementsAreRefused) {
    struct Case {
        const char* what;
        double ecc, nrev;
    };
    const Case cases[] =
        {{"e0 = 1", 1.0, 15.0}, {"e0 < 0", -0.01, 15.0}, {"n0 = 0", 0.001, 0.0}, {"n0 < 0", 0.001, -1.0}};
    const struct {
        const char* name;
        Model run;
    } models[] = {{"SGP4", SGP4}, {"SGP", SGP}, {"HANDE", HANDE}};
    SGPINIT();
    for (const auto& m : models) {
        for (const Case& c : cases) {
            sgptest::load({51.6, 10.0, c.ecc, 30.0, 40.0, c.nrev, 0.0, 0.0, 1e-4});
            SATMODEL.State.X = 123.0;
            int16_t iflag = 1, ierr = 0;
            m.run(SATMODEL, iflag, 0.0, ierr);
            EXPECT_EQ(ierr, 1) << m.name << ": " << c.what;
            EXPECT_NE(iflag, 0) << m.name << ": " << c.what;
            EXPECT_EQ(SATMODEL.State.X, 123.0) << m.name << ": " << c.what;
        }
    }
    // HANDE also refuses a perfectly circular set; SGP4 and SGP propagate it.
    sgptest::load({51.6, 10.0, 0.0, 30.0, 40.0, 15.5, 1e-5, 0.0, 1e-4});
    int16_t iflag = 1, ierr = 0;
    HANDE(SATMODEL, iflag, 0.0, ierr);
    EXPECT_EQ(ierr, 1);
}

// A perfectly circular set propagates in the full SGP4 model (its C3 and mean-anomaly drag terms
// would divide by e0) and in SGP; the orbit stays near-circular.
TEST(Models, CircularSetPropagates) {
    SGPINIT();
    for (Model run : {SGP4, SGP}) {
        sgptest::load({51.6, 10.0, 0.0, 30.0, 40.0, 15.5, 1e-5, 0.0, 1e-4});
        const double a = std::pow(0.0743669161 / SATMODEL.Elems.MeanMotion, 2.0 / 3.0);
        int16_t iflag = 1, ierr = 0;
        for (int t = -1440; t <= 1440; t += 30) {
            run(SATMODEL, iflag, t, ierr);
            ASSERT_EQ(ierr, 0) << "t = " << t;
            const double r = std::hypot(SATMODEL.State.X, SATMODEL.State.Y, SATMODEL.State.Z);
            EXPECT_TRUE(std::isfinite(r));
            EXPECT_NEAR(r / a, 1.0, 0.003) << "t = " << t;  // J2 short-period terms only, about 10 km
        }
    }
}

// Kepler's equation converges for every valid eccentricity: no error, and the position moves with the
// velocity (a central difference of positions matches it), which a wrong root would break. A state with
// no solution is reported, not returned. Under SGP4 these periods take the deep-space branch, which
// solves the same equation; the e = 0.99 orbit, far enough out for its perigee to clear the Earth, is
// pushed past e = 1 by the Moon there, so only SGP runs it.
TEST(Models, KeplerSolutionHighEccentricityAndNoSolution) {
    SGPINIT();
    const struct {
        double ecc, nrev;
        bool sgp4;
    } orbits[] = {{0.5, 2.0, true}, {0.9, 0.5, true}, {0.99, 0.015, false}};
    for (const auto& o : orbits) {
        for (Model run : {SGP4, SGP}) {
            if (run == SGP4 && !o.sgp4) continue;
            sgptest::load({63.4, 10.0, o.ecc, 270.0, 0.0, o.nrev, 0.0, 0.0, 0.0});
            int16_t iflag = 1, ierr = 0;
            const double period = 1440.0 / o.nrev, h = 1e-4 * period / 100.0;
            for (double t = 0.0; t <= period; t += period / 997.0) {
                run(SATMODEL, iflag, t - h, ierr);
                ASSERT_EQ(ierr, 0) << "e = " << o.ecc << " t = " << t;
                const sgptest::Km before = sgptest::state_km();
                run(SATMODEL, iflag, t + h, ierr);
                const sgptest::Km after = sgptest::state_km();
                run(SATMODEL, iflag, t, ierr);
                const sgptest::Km now = sgptest::state_km();
                const double dv = std::hypot((after.x - before.x) / (120.0 * h) - now.vx,
                                             (after.y - before.y) / (120.0 * h) - now.vy,
                                             (after.z - before.z) / (120.0 * h) - now.vz);
                // The models' velocity leaves out the secular turning of node and perigee: 0.5 m/s far out.
                EXPECT_LT(dv, 1e-3 * std::hypot(now.vx, now.vy, now.vz) + 5e-4) << "e = " << o.ecc << " t = " << t;
            }
        }
    }
    // A NaN in the elements never converges: the model stops at its cap and reports it.
    const struct {
        Model run;
        int16_t code;
    } nan_cases[] = {{SGP4, 2}, {SGP, 1}};
    for (const auto& c : nan_cases) {
        sgptest::load({51.6, 10.0, 0.001, 30.0, 40.0, 15.5, 0.0, 0.0, 1e-4});
        SATMODEL.Elems.MeanAnomaly = std::nan("");
        SATMODEL.State.X = 7.0;
        int16_t iflag = 1, ierr = 0;
        c.run(SATMODEL, iflag, 10.0, ierr);
        EXPECT_EQ(ierr, c.code);
        EXPECT_EQ(SATMODEL.State.X, 7.0);
    }
}

// Failures during propagation: the model's code, and SATMODEL.State keeps what it held. e0 = 0.9999 with the
// perigee at 90 degrees puts the J3 long-period term on top of e sin(omega), so the eccentricity vector
// is longer than 1 at the epoch; an old set with a large negative B* drives e0 - tempe up to 1; a large
// second derivative carries SGP's mean longitude beyond 1e50 radians.
TEST(Models, PropagationFailuresLeaveTheStateAlone) {
    SGPINIT();
    const struct {
        const char* what;
        Model run;
        sgptest::Set set;
        double t;  // < 0: the first failure at t = 10, 20, ... minutes within 30 days
        int16_t code;
    } cases[] = {
        {"SGP4 eccentricity vector", SGP4, {63.4, 10.0, 0.9999, 90.0, 0.0, 2.0, 0.0, 0.0, 1e-4}, 0.0, 2},
        {"SGP eccentricity vector", SGP, {63.4, 10.0, 0.9999, 90.0, 0.0, 2.0, 0.0, 0.0, 0.0}, 0.0, 1},
        {"SGP4 old set, large negative B*", SGP4, {51.6, 10.0, 0.1, 30.0, 40.0, 15.5, 0.0, 0.0, -0.5}, -1.0, 2},
        {"SGP mean longitude", SGP, {51.6, 10.0, 0.001, 30.0, 40.0, 15.5, 0.0, 1e-3, 0.0}, 1e21, 1},
    };
    for (const auto& c : cases) {
        sgptest::load(c.set);
        int16_t iflag = 1, ierr = 0;
        double t = c.t;
        if (t < 0.0) {
            for (t = 10.0; t < 43200.0; t += 10.0) {
                c.run(SATMODEL, iflag, t, ierr);
                ASSERT_EQ(iflag, 0) << c.what;
                if (ierr != 0) break;
            }
            ASSERT_LT(t, 43200.0) << c.what << ": no failure";
            iflag = 1;
        }
        SATMODEL.State.X = 123.0;
        SATMODEL.State.XDot = 4.0;
        c.run(SATMODEL, iflag, t, ierr);
        EXPECT_EQ(ierr, c.code) << c.what;
        EXPECT_EQ(SATMODEL.State.X, 123.0) << c.what;
        EXPECT_EQ(SATMODEL.State.XDot, 4.0) << c.what;
    }
}

// SGP: a strongly negative first derivative drives the mean motion to zero; from then on ierr 1.
TEST(Models, SgpMeanMotionDecayingToZero) {
    SGPINIT();
    sgptest::load({51.6, 10.0, 0.001, 30.0, 40.0, 15.5, -0.05, 0.0, 0.0});
    // n(t) = n0 + 2 (ndot/2) t reaches 0 at t = n0 / (2 |ndot/2|).
    const double tzero = SATMODEL.Elems.MeanMotion / (2.0 * -SATMODEL.Elems.NDot2);
    int16_t iflag = 1, ierr = 0;
    SGP(SATMODEL, iflag, tzero * 0.5, ierr);
    EXPECT_EQ(ierr, 0);
    for (double f : {1.0 + 1e-9, 1.5, 3.0}) {
        SGP(SATMODEL, iflag, tzero * f, ierr);
        EXPECT_EQ(ierr, 1) << f;
    }
}

// HANDE: a set whose eccentricity drag term drives e to 1 gives ierr 3; an old set decaying in mean
// motion gives ierr 1.
TEST(Models, HandeDragFailures) {
    SGPINIT();
    TRACKTIME.Model = "HANDE";
    sgptest::load({51.6, 10.0, 0.5, 30.0, 40.0, 2.0, 0.0, 0.0, 0.0});
    PSUHAN(SATMODEL);
    SATMODEL.Hande.C3 = 1e-3;  // de/dt per minute
    int16_t iflag = 1, ierr = 0;
    HANDE(SATMODEL, iflag, 10.0, ierr);
    EXPECT_EQ(ierr, 0);
    HANDE(SATMODEL, iflag, 600.0, ierr);
    EXPECT_EQ(ierr, 3);

    sgptest::load({51.6, 10.0, 0.001, 30.0, 40.0, 15.5, -0.05, 0.0, 0.0});
    PSUHAN(SATMODEL);
    iflag = 1;
    ierr = 0;
    HANDE(SATMODEL, iflag, 10.0, ierr);
    EXPECT_EQ(ierr, 0);
    HANDE(SATMODEL, iflag, 1e6, ierr);
    EXPECT_EQ(ierr, 1);
}

// HANDE near the critical inclination, with a tiny eccentricity, on an equatorial orbit and with an
// inclination driven through zero: positions stay finite and on the orbit.
TEST(Models, HandeSingularGeometries) {
    SGPINIT();
    struct Case {
        const char* what;
        sgptest::Set set;
        double c6;
    };
    const Case cases[] = {
        {"critical inclination", {63.4349488, 10.0, 0.01, 30.0, 40.0, 14.0, 0.0, 0.0, 0.0}, 0.0},
        {"e0 below 1e-4", {51.6, 10.0, 5e-5, 30.0, 40.0, 15.5, 1e-5, 0.0, 0.0}, 0.0},
        {"equatorial", {0.0, 10.0, 0.001, 30.0, 40.0, 15.5, 0.0, 0.0, 0.0}, 0.0},
        {"retrograde equatorial", {180.0, 10.0, 0.001, 30.0, 40.0, 15.5, 0.0, 0.0, 0.0}, 0.0},
        {"inclination through zero", {0.05, 10.0, 0.001, 30.0, 40.0, 15.5, 0.0, 0.0, 0.0}, -1e-6},
    };
    for (const Case& c : cases) {
        sgptest::load(c.set);
        PSUHAN(SATMODEL);
        SATMODEL.Hande.C6 = c.c6;
        const double a = std::pow(0.0743669161 / (c.set.nrev * sgptest::RevPerDay), 2.0 / 3.0);
        int16_t iflag = 1, ierr = 0;
        for (int t = 0; t <= 2880; t += 15) {
            HANDE(SATMODEL, iflag, t, ierr);
            ASSERT_EQ(ierr, 0) << c.what << " t = " << t;
            const double r = std::hypot(SATMODEL.State.X, SATMODEL.State.Y, SATMODEL.State.Z);
            ASSERT_TRUE(std::isfinite(r) && std::isfinite(SATMODEL.State.XDot)) << c.what << " t = " << t;
            EXPECT_NEAR(r / a, 1.0, 0.02) << c.what << " t = " << t;
        }
    }
}

TEST(Models, SerexpValues) {
    const struct {
        double x, expected, tol;
    } cases[] = {
        {0.5, (1.0 - std::exp(-25.0)) / 0.5, 1e-15},
        {2.0, 0.5, 0.0},
        {-2.0, -0.5, 0.0},
        {0.75, (1.0 - std::exp(-56.25)) / 0.75, 1e-15},
        {0.0, 0.0, 0.0},
        // The series stops at a term below 1e-10 |x|.
        {0.01, -std::expm1(-0.01) / 0.01, 1e-11},
        {0.005, -std::expm1(-0.0025) / 0.005, 1e-11},
        {-0.005, std::expm1(-0.0025) / 0.005, 1e-11},
        {1e-30, 1e-28, 1e-40},
    };
    for (const auto& c : cases) EXPECT_NEAR(SEREXP(c.x), c.expected, c.tol) << c.x;
}

// PSUHAN gives the theory's rates and keeps the orbit: rates of the size J2 gives and an unchanged
// perigee-plus-anomaly to first order.
TEST(Models, PsuhanRatesAndElements) {
    SGPINIT();
    sgptest::load({51.6, 10.0, 0.001, 30.0, 40.0, 15.5, 1e-5, 0.0, 1e-4});
    const double n0 = SATMODEL.Elems.MeanMotion;
    PSUHAN(SATMODEL);
    const double a = std::pow(0.0743669161 / n0, 2.0 / 3.0);
    const double cosi = std::cos(51.6 * sgptest::Deg);
    const double j2node = -1.5 * n0 * 1.082616e-3 * cosi / (a * a);
    EXPECT_NEAR(SATMODEL.Elems.NodeRate / j2node, 1.0, 0.01);
    const double j2perigee = 0.75 * n0 * 1.082616e-3 * (5.0 * cosi * cosi - 1.0) / (a * a);
    EXPECT_NEAR(SATMODEL.Elems.ArgPerigeeRate / j2perigee, 1.0, 0.01);
    EXPECT_NEAR(SATMODEL.Elems.MeanMotion / n0, 1.0, 2e-3);
    EXPECT_NEAR(SATMODEL.Hande.C9, n0 - SATMODEL.Elems.MeanMotion, 1e-18);
    // The J3 long-period term moves the eccentricity by about (J3 / 2 J2) sin i / p, 5e-4 here.
    EXPECT_NEAR(SATMODEL.Elems.Ecc, 0.001, 1e-3);
    EXPECT_NEAR(SATMODEL.Elems.Incl, 51.6 * sgptest::Deg, 1e-4);
}

}  // namespace

namespace {

// The model named by TRACKTIME.Model runs, and each error code has its message.
TEST(Models, DispatchAndMessages) {
    SGPINIT();
    const struct {
        const char* model;
        Model run;
    } cases[] = {{"SGP4", SGP4}, {"SGP", SGP}, {"HANDE", HANDE}, {"OTHER", HANDE}};
    for (const auto& c : cases) {
        TRACKTIME.Model = c.model;
        sgptest::load({51.6, 10.0, 0.001, 30.0, 40.0, 15.5, 1e-5, 0.0, 1e-4});
        if (model_is_hande()) PSUHAN(SATMODEL);
        int16_t iflag = 1, ierr = 3;  // a code left from an earlier call is cleared by every model
        c.run(SATMODEL, iflag, 100.0, ierr);
        EXPECT_EQ(ierr, 0) << c.model;
        const double x = SATMODEL.State.X;
        SATMODEL.State.X = 0.0;
        iflag = 1;
        propagate(SATMODEL, iflag, 100.0, ierr);
        EXPECT_EQ(ierr, 0) << c.model;
        EXPECT_EQ(SATMODEL.State.X, x) << c.model;
    }
    TRACKTIME.Model = "SGP4";
    EXPECT_EQ(prop_err_text(1), "SGP error: invalid eccentricity or mean motion");
    EXPECT_EQ(prop_err_text(2), "SGP4 error: ecc > 1 due to old ephemeris or large BStar value");
    EXPECT_EQ(prop_err_text(3), "HANDE error: ecc > 1 (probably due to old ephemeris)");
    EXPECT_EQ(prop_err_column(1), 9);
    EXPECT_EQ(prop_err_column(2), 1);
    EXPECT_EQ(prop_err_column(3), 6);
    // Each code has its own message.
    for (int16_t a = 1; a <= 5; ++a) {
        for (int16_t b = a + 1; b <= 6; ++b) EXPECT_NE(prop_err_text(a), prop_err_text(b)) << a << " " << b;
    }
}

}  // namespace

namespace {

// Each model's velocity is the rate of its position: a central difference of positions matches it to
// within the terms the model leaves out of its velocity (SGP: the short-period terms, some m/s;
// SGP4: second-order short-period rates; HANDE carries them all, so centimetres per second).
TEST(Models, VelocityIsTheRateOfPosition) {
    SGPINIT();
    const struct {
        const char* name;
        Model run;
        double boundKms;
    } cases[] = {{"SGP4", SGP4, 3e-3}, {"SGP", SGP, 5e-3}, {"HANDE", HANDE, 1e-4}};
    for (const auto& c : cases) {
        for (double ecc : {0.001, 0.17}) {
            sgptest::load({51.6, 10.0, ecc, 30.0, 40.0, ecc > 0.1 ? 11.3 : 15.5, 1e-5, 0.0, 1e-4});
            if (c.run == HANDE) PSUHAN(SATMODEL);
            int16_t iflag = 1, ierr = 0;
            const double h = 1e-3;
            for (double t = 0.0; t < 1440.0; t += 3.7) {
                c.run(SATMODEL, iflag, t - h, ierr);
                const sgptest::Km a = sgptest::state_km();
                c.run(SATMODEL, iflag, t + h, ierr);
                const sgptest::Km b = sgptest::state_km();
                c.run(SATMODEL, iflag, t, ierr);
                ASSERT_EQ(ierr, 0);
                const sgptest::Km v = sgptest::state_km();
                const double dv = std::hypot((b.x - a.x) / (120.0 * h) - v.vx, (b.y - a.y) / (120.0 * h) - v.vy,
                                             (b.z - a.z) / (120.0 * h) - v.vz);
                EXPECT_LT(dv, c.boundKms) << c.name << " e = " << ecc << " t = " << t;
            }
        }
    }
}

}  // namespace
