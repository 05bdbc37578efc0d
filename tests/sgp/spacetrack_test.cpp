// SGP4 and SGP against the test case of Spacetrack Report No. 3, "Models for Propagation of NORAD
// Element Sets" (Hoots and Roehrich, 1980): the report's SGP/SGP4 test element set and its tabulated
// positions (km) and velocities (km/s) at 0 to 1440 minutes. The report computed in single precision,
// so agreement is expected to about 10 m and 2e-5 km/s.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "sgp/sgp.h"
#include "sgp/sgp4.h"
#include "sgp/sgpinit.h"
#include "sgp_helpers.h"

namespace {

using sgptest::Km;

// 1 88888U          80275.98708465  .00073094  13844-3  66816-4 0     8
// 2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518   105
const sgptest::Set Report88888{72.8435,     115.9689,   0.0086731,  52.6988,   110.5714,
                               16.05824518, 0.00073094, 0.13844e-3, 0.66816e-4};

struct Row {
    double t;
    Km ref;
};

const Row Sgp4Table[] = {
    {0, {2328.97048951, -5995.22076416, 1719.97067261, 2.91207230, -0.98341546, -7.09081703}},
    {360, {2456.10705566, -6071.93853760, 1222.89727783, 2.67938992, -0.44829041, -7.22879231}},
    {720, {2567.56195068, -6112.50384522, 713.96397400, 2.44024599, 0.09810869, -7.31995916}},
    {1080, {2663.09078980, -6115.48229980, 196.39640427, 2.19611958, 0.65241995, -7.36282432}},
    {1440, {2742.55133057, -6079.67144775, -326.38095856, 1.94850229, 1.21106251, -7.35619372}},
};

const Row SgpTable[] = {
    {0, {2328.96594238, -5995.21600342, 1719.97894287, 2.91110113, -0.98164053, -7.09049922}},
    {360, {2456.00610352, -6071.94232177, 1222.95977784, 2.67852119, -0.44705850, -7.22800565}},
    {720, {2567.39477539, -6112.49725342, 713.97710419, 2.43952477, 0.09884824, -7.31889641}},
    {1080, {2663.03179932, -6115.37414551, 195.73919105, 2.19531813, 0.65333930, -7.36169147}},
    {1440, {2742.85470581, -6079.13580322, -328.86091614, 1.94707947, 1.21346101, -7.35499924}},
};

template <std::size_t N>
void check_against(void (*model)(SatModel&, int16_t&, double, int16_t&), const Row (&table)[N], double tolKm,
                   double tolKms) {
    SGPINIT();
    sgptest::load(Report88888);
    int16_t iflag = 1, ierr = 0;
    double maxdr = 0, maxdv = 0;
    for (const Row& row : table) {
        model(SATMODEL, iflag, row.t, ierr);
        ASSERT_EQ(ierr, 0) << "t = " << row.t;
        EXPECT_EQ(iflag, 0);
        const Km got = sgptest::state_km();
        const double dr = std::hypot(got.x - row.ref.x, got.y - row.ref.y, got.z - row.ref.z);
        const double dv = std::hypot(got.vx - row.ref.vx, got.vy - row.ref.vy, got.vz - row.ref.vz);
        EXPECT_LT(dr, tolKm) << "position at t = " << row.t;
        EXPECT_LT(dv, tolKms) << "velocity at t = " << row.t;
        maxdr = std::fmax(maxdr, dr);
        maxdv = std::fmax(maxdv, dv);
    }
    std::printf("largest difference from the report: %.1f m, %.2f mm/s\n", maxdr * 1e3, maxdv * 1e6);
}

TEST(SpacetrackReport3, Sgp4MatchesPublishedTable) { check_against(SGP4, Sgp4Table, 0.010, 2e-5); }

TEST(SpacetrackReport3, SgpMatchesPublishedTable) { check_against(SGP, SgpTable, 0.010, 2e-5); }

}  // namespace
