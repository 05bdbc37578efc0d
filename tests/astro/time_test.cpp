// Calendar, Julian dates, delta T and the map instant.
#include <gtest/gtest.h>

#include <cmath>

#include "../common/restore.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/setinstant.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil), an independent
// reference for JULIAN.
long daysFromCivil(long y, long m, long d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int monthDays(int y, int m) {
    static const int n[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
    return m == 2 && leap ? 29 : n[m - 1];
}

}  // namespace

TEST(Julian, PrintedDates) {
    struct Case {
        int16_t y, m, d;
        double jd;
    };
    const Case cases[] = {
        {2000, 1, 1, 2451544.5},  {1582, 10, 15, 2299160.5}, {1950, 1, 0, 2433281.5}, {1900, 3, 1, 2415079.5},
        {1900, 2, 28, 2415078.5}, {1600, 2, 29, 2305506.5},  {2000, 3, 1, 2451604.5}, {2099, 12, 31, 2488068.5},
    };
    for (const Case& c : cases) EXPECT_EQ(JULIAN(c.y, c.m, c.d), c.jd) << c.y << "-" << c.m << "-" << c.d;
}

// Every date from 1 March 1500 to 28 February 2100 against an independent day count, and back
// through FINDDATE (from 1 January 1501, where the inverse holds).
TEST(Julian, EveryDateAgreesAndRoundTrips) {
    for (int y = 1500; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if ((y == 1500 && m < 3) || (y == 2100 && m > 2)) continue;
            for (int d = 1; d <= monthDays(y, m); ++d) {
                const double jd = JULIAN(int16_t(y), int16_t(m), int16_t(d));
                ASSERT_EQ(jd, daysFromCivil(y, m, d) + 2440587.5) << y << "-" << m << "-" << d;
                if (y < 1501) continue;
                int16_t yy, mm, dd;
                double h;
                FINDDATE(jd + 0.75, yy, mm, dd, h);
                ASSERT_EQ(yy, y);
                ASSERT_EQ(mm, m);
                ASSERT_EQ(dd, d) << y << "-" << m;
                ASSERT_NEAR(h, 18.0, 1e-4);
            }
        }
    }
}

TEST(FindDate, MidnightAndTheNudge) {
    // Every result carries the 0.1 s nudge (2.8e-5 hours).
    struct Case {
        double jd;
        int16_t y, m, d;
        double hours, tol;
    };
    const Case cases[] = {
        {2451544.5, 2000, 1, 1, 0.0, 3e-5},
        {2451544.4999995, 2000, 1, 1, 0.000016, 1e-6},  // 0.04 s before midnight counts as the next day
        {2451544.49, 1999, 12, 31, 23.76, 3e-5},
        {2487703.5, 2098, 12, 31, 0.0, 3e-5},  // the year estimate is one too high here
        {2487703.5 + 0.999, 2098, 12, 31, 23.976, 3e-5},
        {2451604.25, 2000, 2, 29, 18.0, 3e-5},
    };
    for (const Case& c : cases) {
        int16_t y, m, d;
        double h;
        FINDDATE(c.jd, y, m, d, h);
        EXPECT_EQ(y, c.y) << c.jd;
        EXPECT_EQ(m, c.m) << c.jd;
        EXPECT_EQ(d, c.d) << c.jd;
        EXPECT_NEAR(h, c.hours, c.tol) << c.jd;
    }
}

// A Julian date far outside the calendar (a configuration's EpochJD of -8.9e55 once overflowed the
// year) is taken at the nearer end of the range FINDDATE serves, as is a NaN: the same date as there.
TEST(FindDate, FarOffDatesAreTakenAtTheEndsOfTheRange) {
    struct Case {
        double jd, same_as;
    };
    const Case cases[] =
        {{-8.9e55, 0.0}, {-1.0, 0.0}, {std::nan(""), 0.0}, {1e300, 12678000.0}, {12678000.5, 12678000.0}};
    for (const Case& c : cases) {
        int16_t y, m, d, ey, em, ed;
        double h, eh;
        FINDDATE(c.jd, y, m, d, h);
        FINDDATE(c.same_as, ey, em, ed, eh);
        EXPECT_EQ(y, ey) << c.jd;
        EXPECT_EQ(m, em) << c.jd;
        EXPECT_EQ(d, ed) << c.jd;
        EXPECT_EQ(h, eh) << c.jd;
        EXPECT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= 31) << c.jd;
    }
}

TEST(DatePM1, StepsAcrossMonthAndYearEnds) {
    struct Case {
        int16_t y, m, d, step, y1, m1, d1;
    };
    const Case cases[] = {
        {2000, 3, 1, -1, 2000, 2, 29},  {1900, 3, 1, -1, 1900, 2, 28}, {1999, 12, 31, 1, 2000, 1, 1},
        {2000, 1, 1, -1, 1999, 12, 31}, {2000, 2, 28, 1, 2000, 2, 29}, {2001, 2, 28, 1, 2001, 3, 1},
        {2000, 4, 30, 1, 2000, 5, 1},   {2000, 5, 1, -1, 2000, 4, 30}, {2000, 6, 15, 1, 2000, 6, 16},
    };
    for (const Case& c : cases) {
        int16_t y = c.y, m = c.m, d = c.d;
        DATEPM1(y, m, d, c.step);
        EXPECT_EQ(y, c.y1);
        EXPECT_EQ(m, c.m1);
        EXPECT_EQ(d, c.d1) << c.y << "-" << c.m << "-" << c.d << " step " << c.step;
    }
    int16_t y = 1996, m = 7, d = 1;
    DATEPM1(y, m, d, 1);
    EXPECT_EQ(MONTHLEN[2], 29);  // set for the year passed in
    y = 1997;
    DATEPM1(y, m, d, 1);
    EXPECT_EQ(MONTHLEN[2], 28);
    EXPECT_EQ(DAYSIN(1600), 366);
    EXPECT_EQ(DAYSIN(1700), 365);
    EXPECT_EQ(DAYSIN(2024), 366);
}

TEST(GetDeltaT, TableParabolaAndJoins) {
    struct Case {
        int16_t year;
        double jd;
        float seconds;
        float tol;
    };
    const Case cases[] = {
        {1991, JULIAN(1991, 7, 2) + 0.5, 57.65f, 0.01f},  // half way to the 1992 entry
        {2000, 2451545.0, 67.58f, 0.01f},                 // parabola, 32.5 * 1.9^2 - 49.7449
        {1872, JULIAN(1872, 1, 1), -1.02f, 1e-5f},        // table rows at 1 January
        {1950, JULIAN(1950, 1, 1), 29.15f, 1e-5f},
        {1620, JULIAN(1620, 1, 1), 124.0f, 1e-4f},
        {1619, JULIAN(1620, 1, 1) - 0.01, 124.0f, 0.05f},  // parabola + 6.6767 meets the table
        {1992, JULIAN(1992, 1, 1), 57.90f, 0.01f},         // parabola - 49.7449 meets the 1992 entry
        {1600, JULIAN(1600, 1, 1), 150.0f, 0.01f},         // parabola + 6.6767
        // Single precision to the last bit, 32.5 * (t - 0.1)^2 with the square formed first (values
        // from a step-by-step float32 emulation; squaring last differs by one unit here).
        {1580, 2298143.5, 178.59556579589844f, 0.0f},
        {1600, 2305448.5, 149.99607849121094f, 0.0f},
        {1995, 2449722.5, 61.492122650146484f, 0.0f},
        {2050, 2469807.5, 137.44654846191406f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(GETDELTAT(c.year, c.jd), c.seconds, c.tol) << c.year;
}

TEST(JdToTC, DynamicalTimeCenturies) {
    DELTAT.DeltaT = 64.5f;
    JDTOTC(EPOCHS.J1900 + 36525.0);
    EXPECT_NEAR(DYNTIME.DynDays, 36525.0 + 64.5 / 86400.0, 1e-9);
    EXPECT_NEAR(DYNTIME.DynT, 1.0 + 64.5 / 86400.0 / 36525.0, 1e-14);
    EXPECT_DOUBLE_EQ(DYNTIME.DynT2, DYNTIME.DynT * DYNTIME.DynT);
    EXPECT_DOUBLE_EQ(DYNTIME.DynT3, DYNTIME.DynT * DYNTIME.DynT2);
    DELTAT.DeltaT = 0.0f;
}

class SetInstant : public ::testing::Test {
protected:
    vsptest::RestoreOnExit<SettingsRec, TrackTimeRec, ReductionsRec, SiteTimeRec, MapAttribRec> saved{
        SETTINGS, TRACKTIME, REDUCTIONS, SITETIME, MAPATTRIB};
    void SetUp() override {
        SETTINGS.LocalStart = false;
        SETTINGS.Zone = 0;
        SETTINGS.CatJD = 2451545.0;
        REDUCTIONS = ReductionsRec{};
        SITETIME.SiteLong = 0.0;
        TRACKTIME.MapDate = {1, 1, 2000};
        TRACKTIME.MapTime = {12, 0, 0};
    }
};

TEST_F(SetInstant, J2000Noon) {
    SETINSTANT();
    EXPECT_EQ(SITETIME.JD, 2451545.0);
    EXPECT_NEAR(SITETIME.LST, 280.460618, 1e-9);
    EXPECT_EQ(EPOCHSET.TargetEquinox, SITETIME.JD);
    EXPECT_EQ(EPOCHSET.PMEpoch, SITETIME.JD);
    EXPECT_EQ(EPOCHSET.PrecYears, 0.0);
    // One UT day later sidereal time has gained 0.98565 degree; a site at 30 E adds 30.
    TRACKTIME.MapDate = {1, 2, 2000};
    SITETIME.SiteLong = 30.0;
    SETINSTANT();
    EXPECT_NEAR(SITETIME.LST, 280.460618 + 0.985647 + 30.0, 1e-5);
    EXPECT_NEAR(EPOCHSET.PMFactor, 1.0 / 1314900.0, 1e-15);
    EXPECT_NEAR(EPOCHSET.PrecYears, 1.0 / 365.25, 1e-12);
}

TEST_F(SetInstant, ZoneTimeMovesIntoTheNextUTDay) {
    SETTINGS.LocalStart = true;
    SETTINGS.Zone = -8;
    TRACKTIME.MapDate = {12, 31, 1999};
    TRACKTIME.MapTime = {20, 0, 0};
    SETINSTANT();
    EXPECT_NEAR(SITETIME.JD, JULIAN(2000, 1, 1) + 4.0 / 24.0, 1e-9);
    EXPECT_GE(SITETIME.LST, 0.0);
    EXPECT_LT(SITETIME.LST, 360.0);
}

TEST_F(SetInstant, EpochAndEquinoxChoices) {
    MAPATTRIB.EpochJD = 2433282.423459;
    MAPATTRIB.EquinoxJD = 2469807.5;
    struct Case {
        bool pm, epOfDate, prec, eqOfDate;
        double pmEpoch, equinox;
    };
    const double jd = 2451545.0, cat = 2451545.0 - 3652.5;
    const Case cases[] = {
        {true, true, true, true, jd, jd},
        {true, false, true, false, 2433282.423459, 2469807.5},
        {false, true, false, true, cat, cat},
    };
    SETTINGS.CatJD = cat;
    for (const Case& c : cases) {
        REDUCTIONS.ProperMotion = c.pm;
        REDUCTIONS.EpOfDate = c.epOfDate;
        REDUCTIONS.Precess = c.prec;
        REDUCTIONS.EqOfDate = c.eqOfDate;
        SETINSTANT();
        EXPECT_EQ(EPOCHSET.PMEpoch, c.pmEpoch);
        EXPECT_EQ(EPOCHSET.TargetEquinox, c.equinox);
        EXPECT_NEAR(EPOCHSET.PrecYears, (c.equinox - cat) / 365.25, 1e-12);
        EXPECT_NEAR(EPOCHSET.PMFactor, (c.pmEpoch - cat) / 1314900.0, 1e-12);
    }
    EXPECT_EQ(EPOCHSET.PrecYears, 0.0);  // precession off: the identity
}

// With nutation on, the equation of the equinoxes is added once per SETINSTANT, not accumulated.
TEST_F(SetInstant, NutationAddsTheEquationOfTheEquinoxesOnce) {
    SETINSTANT();
    const double mean = SITETIME.LST;
    REDUCTIONS.Nut = true;
    SETINSTANT();
    const double apparent = SITETIME.LST;
    SETINSTANT();
    EXPECT_EQ(SITETIME.LST, apparent);
    EXPECT_NEAR(apparent - mean, NUTANGLES.DeltaPsi * ANGLECONST.RadToDeg * OBLIQUITY.CosEps, 1e-12);
    EXPECT_GT(std::fabs(apparent - mean), 1e-4);  // about -14 arcsec of longitude in 2000
}
