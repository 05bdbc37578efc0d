// The site's time zone: fixed offsets and zones of the system's tz database with summer time.
#include <gtest/gtest.h>

#include <cmath>

#include "../common/restore.h"
#include "astro/julian.h"
#include "astro/setinstant.h"
#include "astro/timezone.h"
#include "state/astro.h"
#include "state/settings.h"

namespace {

double jd_of(int16_t y, int16_t m, int16_t d, double hours) { return JULIAN(y, m, d) + hours / 24.0; }

}  // namespace

// The offset at a UT instant, for each form of zone: fixed (whatever the season) and by name, on both
// sides of the summer-time changes of 2018 in Denver (11 March 9:00 UT, 4 November 8:00 UT), in the
// southern hemisphere and with a half-hour zone.
TEST(TimeZone, OffsetAtAnInstant) {
    vsptest::RestoreOnExit keep(SETTINGS);
    struct Case {
        const char* name;
        double fixed;
        double jd;
        double hours;
        const char* label;
    } cases[] = {
        {"", -7.0, jd_of(2018, 7, 1, 12), -7.0, "UTC-7"},
        {"", 5.5, jd_of(2018, 1, 1, 12), 5.5, "UTC+5:30"},
        {"America/Denver", 0.0, jd_of(2018, 1, 21, 12), -7.0, "UTC-7"},
        {"America/Denver", 0.0, jd_of(2018, 7, 1, 12), -6.0, "UTC-6"},
        {"America/Denver", 0.0, jd_of(2018, 3, 11, 8.99), -7.0, "UTC-7"},
        {"America/Denver", 0.0, jd_of(2018, 3, 11, 9.01), -6.0, "UTC-6"},
        {"America/Denver", 0.0, jd_of(2018, 11, 4, 7.99), -6.0, "UTC-6"},
        {"America/Denver", 0.0, jd_of(2018, 11, 4, 8.01), -7.0, "UTC-7"},
        {"Europe/Zurich", 0.0, jd_of(2018, 7, 1, 12), 2.0, "UTC+2"},
        {"Australia/Sydney", 0.0, jd_of(2018, 1, 1, 12), 11.0, "UTC+11"},
        {"Australia/Sydney", 0.0, jd_of(2018, 7, 1, 12), 10.0, "UTC+10"},
        {"Asia/Kolkata", 0.0, jd_of(2018, 7, 1, 12), 5.5, "UTC+5:30"},
        {"UTC", 3.0, jd_of(2018, 7, 1, 12), 0.0, "UTC"},
    };
    for (const Case& c : cases) {
        SETTINGS.Zone = c.fixed;
        SETTINGS.ZoneName = c.name;
        EXPECT_DOUBLE_EQ(zone_hours(c.jd), c.hours) << c.name << " " << c.jd;
        EXPECT_EQ(zone_label_at(c.jd), c.label) << c.name << " " << c.jd;
    }
}

// A reading on the site's clock turned into UT: inside the hour that the spring change skips the
// offset before it holds, inside the repeated autumn hour the first occurrence (summer time).
TEST(TimeZone, ClockReadingsAroundTheChanges) {
    vsptest::RestoreOnExit keep(SETTINGS);
    SETTINGS.ZoneName = "America/Denver";
    SETTINGS.LocalStart = true;
    struct Case {
        double local;  // the reading, as a Julian date on the zone's clock
        double ut;     // its UT instant
    } cases[] = {
        {jd_of(2018, 1, 21, 20), jd_of(2018, 1, 22, 3)},
        {jd_of(2018, 7, 1, 20), jd_of(2018, 7, 2, 2)},
        {jd_of(2018, 3, 11, 2.5), jd_of(2018, 3, 11, 9.5)},  // skipped: read on UTC-7
        {jd_of(2018, 11, 4, 1.5), jd_of(2018, 11, 4, 7.5)},  // repeated: the first, on UTC-6
    };
    for (const Case& c : cases) EXPECT_NEAR(map_clock_to_ut(c.local), c.ut, 1e-9) << c.local;
    SETTINGS.LocalStart = false;
    EXPECT_DOUBLE_EQ(map_clock_to_ut(cases[0].local), cases[0].local);
    EXPECT_DOUBLE_EQ(map_clock_offset(cases[0].local), 0.0);
}

// The map instant from a zone-time date and time: January on UTC-7, July on UTC-6; the fixed zone of
// the same name's winter offset gives July an hour later. Zone follows the map instant.
TEST(TimeZone, MapInstantFollowsSummerTime) {
    vsptest::RestoreOnExit keep(SETTINGS, TRACKTIME, SITETIME);
    SETTINGS.LocalStart = true;
    struct Case {
        const char* name;
        int16_t month;
        double ut_hours;  // UT of 21:30 on the site's clock, hours after 0 h of that date
        double zone;
    } cases[] = {
        {"America/Denver", 1, 28.5, -7.0},
        {"America/Denver", 7, 27.5, -6.0},
        {"", 7, 28.5, -7.0},
    };
    for (const Case& c : cases) {
        SETTINGS.Zone = -7.0;
        SETTINGS.ZoneName = c.name;
        TRACKTIME.MapDate = {c.month, 15, 2018};
        TRACKTIME.MapTime = {21, 30, 0};
        SETINSTANT();
        EXPECT_NEAR(SITETIME.JD, jd_of(2018, c.month, 15, c.ut_hours), 1e-9) << c.name << c.month;
        EXPECT_EQ(SETTINGS.Zone, c.zone) << c.name << c.month;
    }
}

// Only zones the database holds are taken by name.
TEST(TimeZone, UnknownNamesAreRefused) {
    vsptest::RestoreOnExit keep(SETTINGS);
    SETTINGS.ZoneName = "";
    SETTINGS.Zone = -8.0;
    for (const char* name : {"America/Nowhere", "america/denver", "", "../../etc/passwd", "Denver"})
        EXPECT_FALSE(set_zone_name(name, 2458120.5)) << name;
    EXPECT_TRUE(SETTINGS.ZoneName.blank());
    EXPECT_EQ(SETTINGS.Zone, -8.0);
    EXPECT_TRUE(set_zone_name("Europe/Zurich", jd_of(2018, 7, 1, 0)));
    EXPECT_EQ(SETTINGS.Zone, 2.0);
}
