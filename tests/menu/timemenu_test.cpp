#include "menu/timemenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "astro/angles.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "menu_run.h"
#include "platform/platform.h"
#include "state/astro.h"
#include "state/settings.h"

namespace {

using menutest::count;
using menutest::run;
using menutest::Screen;

// Runs fn with keys and lines from the script; the pauses pass at once.


void map_instant(int16_t month, int16_t day, int16_t year, int16_t h, int16_t m, int16_t s) {
    TRACKTIME.MapDate = DateMDY{month, day, year};
    TRACKTIME.MapTime = TimeHMS{h, m, s};
}

TEST(InputDate, RepliesAndMessages) {
    struct Case {
        const char* reply;
        int16_t month, day, year;  // the date returned
        const char* message;       // nullptr: accepted at once
    } cases[] = {
        {"6/21", 6, 21, 1999, nullptr},
        {"6/21/93", 6, 21, 1993, nullptr},
        {" 2/29/2000", 2, 29, 2000, nullptr},
        {"12/31/2050", 12, 31, 2050, nullptr},
        {"ENT", 1, 15, 1999, nullptr},
        {"13/1/1999", 1, 15, 1999, "Day or month out of range."},
        {"21/6", 1, 15, 1999, "Day or month out of range."},
        {"6/0/1999", 1, 15, 1999, "Day or month out of range."},
        {"2/29/1900", 1, 15, 1999, "There are only 28 days in that month."},
        {"4/31", 1, 15, 1999, "There are only 30 days in that month."},
        {"/5/1999", 1, 15, 1999, "Missing or misplaced slash in date."},
        {"6", 1, 15, 1999, "Missing or misplaced slash in date."},
        {"6//1999", 1, 15, 1999, "Missing or misplaced slash in date."},
        {"6/x", 1, 15, 1999, "Missing or misplaced slash in date."},
        {"x/5/1999", 1, 15, 1999, "Missing numeric."},
        {"6/5/yy", 1, 15, 1999, "Missing numeric."},
        // Two-digit years as in element sets, ISO dates, the years from 1000 to 2999.
        {"1/21/18", 1, 21, 2018, nullptr},
        {"1/21/57", 1, 21, 1957, nullptr},
        {"2018-01-21", 1, 21, 2018, nullptr},
        {"2000-2-29", 2, 29, 2000, nullptr},
        {"2018-02-29", 1, 15, 1999, "There are only 28 days in that month."},
        {"2018-13-01", 1, 15, 1999, "Day or month out of range."},
        {"1/1/999", 1, 15, 1999, "Year must be from 1000 to 2999."},
        {"3000-01-01", 1, 15, 1999, "Year must be from 1000 to 2999."},
    };
    for (const Case& c : cases) {
        int16_t month = 1, day = 15, year = 1999;
        // An error asks again; the empty reply then keeps the date.
        std::string script = std::string(c.reply) + (c.message ? "@ENT" : "");
        Screen s = run(script, [&] { INPUTDATE(0, month, day, year, 17); });
        EXPECT_EQ(month, c.month) << c.reply;
        EXPECT_EQ(day, c.day) << c.reply;
        EXPECT_EQ(year, c.year) << c.reply;
        EXPECT_EQ(count(s.bytes, "Enter map date [ 1/15/1999]: "), c.message ? 2 : 1) << c.reply;
        if (c.message) {
            EXPECT_NE(s.bytes.find(c.message), std::string::npos) << c.reply;
        }
    }
    int16_t month = 3, day = 1, year = 2001;
    Screen s = run("2/29/2001@2/28", [&] { INPUTDATE(1, month, day, year, 20); });
    EXPECT_NE(s.bytes.find("\x1b[20;26H\x1b[37mEnter start date [ 3/ 1/2001]: "), std::string::npos);
    // The message is cleared before the question comes again on its row.
    EXPECT_EQ(s.text(20), std::string(25, ' ') + "Enter start date [ 3/ 1/2001]:");
    EXPECT_EQ(month * 100 + day, 228);
}

TEST(GetTime, TimesAndDurations) {
    struct Case {
        const char* reply;
        bool duration;
        int16_t status, h, m, s;
    } cases[] = {
        {"12:5", false, 0, 12, 5, 0},   {"23:59:59", false, 0, 23, 59, 59},  {"0:0", false, 0, 0, 0, 0},
        {"100:00", true, 0, 100, 0, 0}, {"999:59:59", true, 0, 999, 59, 59}, {"ENT", false, -1, 7, 8, 9},
        {"12", false, 1, 7, 8, 9},      {"24:00", false, 1, 7, 8, 9},        {"1000:00", true, 1, 7, 8, 9},
        {"1:60", false, 1, 7, 8, 9},    {"1:30:60", false, 1, 7, 8, 9},      {":30", false, 1, 7, 8, 9},
        {"12:", false, 1, 7, 8, 9},     {"12::30", false, 1, 7, 8, 9},       {"-1:30", false, 1, 7, 8, 9},
        {"ab:cd", true, 1, 7, 8, 9},
    };
    for (const Case& c : cases) {
        int16_t h = 7, m = 8, s = 9, status = 99;
        Screen screen = run(c.reply, [&] { GETTIME(h, m, s, c.duration, status); });
        EXPECT_EQ(status, c.status) << c.reply;
        EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.reply;
        const std::string message = c.duration ? "Invalid duration entered." : "Invalid time entered.";
        EXPECT_EQ(screen.bytes.find(message) != std::string::npos, c.status == 1) << c.reply;
    }
}

// ESC at the date, time and epoch questions changes nothing, where an empty reply would: the time
// status is 1 (the caller leaves every slot alone), the map epoch does not become the epoch of date.
TEST(EscAtDateQuestions, NothingChanges) {
    auto esc = [](std::initializer_list<int> keys) {
        for (int k : keys) platform::inject_key(k);
    };
    int16_t month = 1, day = 15, year = 1999;
    esc({'6', '/', '2', 27});
    run("", [&] { INPUTDATE(0, month, day, year, 17); });
    EXPECT_EQ(month * 10000 + day * 100 + year % 100, 11599);

    int16_t h = 7, m = 8, s = 9, status = 99;
    esc({'1', 27});
    Screen screen = run("", [&] { GETTIME(h, m, s, false, status); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(h * 10000 + m * 100 + s, 70809);
    EXPECT_EQ(screen.bytes.find("Invalid time entered."), std::string::npos);
}

TEST(HoursToHMS, RoundsToTheNearestSecond) {
    struct Case {
        double x;
        int16_t h, m, s;
    } cases[] = {{1.9999, 2, 0, 0},
                 {0.25, 0, 15, 0},
                 {12.5, 12, 30, 0},
                 {21.5 + 5.4 / 3600, 21, 30, 5},
                 {5.0 / 3600 - 0.6 / 3600, 0, 0, 4},
                 {0.0, 0, 0, 0}};
    for (const Case& c : cases) {
        int16_t h, m, s;
        HRSTOHMS(c.x, h, m, s);
        EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.x;
    }
}

class TimeMenu : public ::testing::Test {
protected:
    void SetUp() override {
        SETTINGS.Zone = -8;
        SETTINGS.LocalStart = true;
        map_instant(6, 21, 1993, 21, 30, 0);
        SITETIME.JD = JULIAN(1993, 6, 21) + 21.5 / 24 + 8.0 / 24;
        DELTAT.DeltaT = 59.0f;
    }
};

TEST_F(TimeMenu, Screen) {
    Screen s = run("x@ENT", [] { TIMEMENU(); });
    EXPECT_EQ(s.text(6), std::string(32, ' ') + "DATE/TIME MENU");
    const std::string c(25, ' ');
    EXPECT_EQ(s.text(8), c + "F1  Map date:  6/21/1993");
    EXPECT_EQ(s.text(9), c + "F2  Map time: 21:30:00");
    EXPECT_EQ(s.text(10), c + "F3  Julian date: 2449160.729167");
    EXPECT_EQ(s.text(11), c + "F4  Date/time type: Local (UTC-8)");
    EXPECT_EQ(s.text(12), c + "F5  Delta T:   59.00 secs");
    EXPECT_EQ(s.text(13), c + "ENT Return to Main Menu");
    EXPECT_EQ(s.bells, 1);
    EXPECT_EQ(s.clears, 1);
}

TEST_F(TimeMenu, DateAndTimeGiveTheJulianDateOnTheChosenClock) {
    Screen s = run("F1@12/31/1999@F2@23:59:30@ENT", [] { TIMEMENU(); });
    EXPECT_EQ(TRACKTIME.MapDate.Month * 100 + TRACKTIME.MapDate.Day, 1231);
    EXPECT_EQ(TRACKTIME.MapTime.Seconds, 30);
    // Zone time 23:59:30 at -8 h is 7:59:30 UTC the next day.
    EXPECT_NEAR(SITETIME.JD, JULIAN(2000, 1, 1) + (7 + 59.5 / 60) / 24, 1e-8);
    EXPECT_NE(s.bytes.find("Enter 24-hr time [21:30:00]: "), std::string::npos);
    EXPECT_EQ(s.text(9), std::string(25, ' ') + "F2  Map time: 23:59:30");

    // F4: the same date and time now read as UTC.
    run("F4@ENT", [] { TIMEMENU(); });
    EXPECT_FALSE(SETTINGS.LocalStart);
    EXPECT_NEAR(SITETIME.JD, JULIAN(1999, 12, 31) + (23 + 59.5 / 60) / 24, 1e-8);
}

TEST_F(TimeMenu, JulianDateSetsTheMapDateAndTime) {
    Screen s = run("F3@2449160.5@ENT", [] { TIMEMENU(); });
    // 0 h UTC on 22 June is 16:00 zone time on the 21st.
    EXPECT_EQ(TRACKTIME.MapDate.Month * 100 + TRACKTIME.MapDate.Day, 621);
    EXPECT_EQ(TRACKTIME.MapTime.Hours * 100 + TRACKTIME.MapTime.Minutes, 1600);
    EXPECT_NEAR(SITETIME.JD, 2449160.5, 1e-8);
    EXPECT_NE(s.bytes.find("Enter Julian date: "), std::string::npos);

    // Within half a second of midnight the date moves on rather than showing 24:00:00.
    SETTINGS.LocalStart = false;
    run("F3@2451544.499997@ENT", [] { TIMEMENU(); });
    EXPECT_EQ(TRACKTIME.MapDate.Year * 10000 + TRACKTIME.MapDate.Month * 100 + TRACKTIME.MapDate.Day, 20000101);
    EXPECT_EQ(TRACKTIME.MapTime.Hours, 0);
}

TEST_F(TimeMenu, TypedDeltaTHoldsUntilTheNextChange) {
    Screen s = run("F5@58@F1@6/22@ENT", [] { TIMEMENU(); });
    EXPECT_NE(s.bytes.find("F5  Delta T: \x1b[36m  58.00"), std::string::npos);
    EXPECT_NE(DELTAT.DeltaT, 58.0f);
    EXPECT_EQ(DELTAT.DeltaT, GETDELTAT(1993, SITETIME.JD));
}

TEST_F(TimeMenu, RepliesThatDoNotReadKeepTheOldValues) {
    const double jd = SITETIME.JD;
    Screen s = run("F3@abc@F3@1e12@F3@ENT@F5@fast@F5@1e39@F2@25:00@ENT", [] { TIMEMENU(); });
    EXPECT_EQ(count(s.bytes, "Invalid numeric."), 3);  // "abc", "fast" and a Delta T beyond a 32-bit real
    EXPECT_NE(s.bytes.find("Julian date out of range."), std::string::npos);
    EXPECT_NE(s.bytes.find("Invalid time entered."), std::string::npos);
    EXPECT_EQ(TRACKTIME.MapTime.Hours, 21);
    EXPECT_EQ(DELTAT.DeltaT, GETDELTAT(1993, jd));
    EXPECT_NEAR(SITETIME.JD, jd, 1e-8);
    EXPECT_EQ(s.text(18), "");
}

}  // namespace
