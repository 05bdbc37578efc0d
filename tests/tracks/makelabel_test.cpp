#include <gtest/gtest.h>

#include "state/astro.h"
#include "tracks/tracks.h"

TEST(MakeLabel, TimeTagTexts) {
    struct Case {
        int16_t month, day;
        double hours;
        const char* label;
        int16_t monthOut, dayOut;
    } cases[] = {
        {6, 15, 3 + 4 / 60.0 + 5 / 3600.0, "6/15 3:04:05", 6, 15},
        {12, 1, 10.5, "12/1 10:30", 12, 1},
        {1, 21, 4 + 59 / 60.0 + 20 / 3600.0, "1/21 4:59:20", 1, 21},
        {11, 30, 0.0, "11/30 0:00", 11, 30},
        {3, 9, 13 + 59 / 60.0 + 59.6 / 3600.0, "3/9 14:00", 3, 9},  // half a second rounds up
        {3, 9, 13 + 59 / 60.0 + 59.4 / 3600.0, "3/9 13:59:59", 3, 9},
        {6, 14, 23 + 59 / 60.0 + 59.7 / 3600.0, "6/15 0:00", 6, 15},  // 24 h is the next day
        {6, 30, 23.99995, "7/1 0:00", 7, 1},                          // and the next month
        {12, 31, 23.99995, "1/1 0:00", 1, 1},
    };
    MONTHLEN[2] = 28;
    for (const Case& c : cases) {
        int16_t month = c.month, day = c.day;
        FixedText<14> label;
        MAKELABEL(month, day, c.hours, label);
        EXPECT_EQ(label.trimmed(), c.label) << c.hours;
        EXPECT_EQ(month, c.monthOut);
        EXPECT_EQ(day, c.dayOut);
    }
}
