// Pieces the satellite and search menus share: the map clock (dates and times shown and entered as
// zone time when the map time is zone time, SETTINGS.LocalStart, else as UTC), the date, time and
// duration texts of their screens and numeric replies.
#pragma once

#include <cstdint>
#include <string>

// An instant on the map clock, to the nearest second.
struct ClockInstant {
    int16_t Month = 1, Day = 1, Year = 2000;
    int16_t Hours = 0, Minutes = 0, Seconds = 0;
    double DayHours = 0.0;  // hours since 0 h of that date, unrounded
};

// "Local" or "UTC  ".
std::string map_clock_label();

// The instant jd (a Julian date, UT) on the map clock, with the zone's offset at that instant (summer
// time included); a time that rounds to 24:00:00 is 0:00:00 of the next day.
ClockInstant clock_instant(double jd);
// Julian date (UT) of a date and time of day on the map clock.
double clock_jd(int16_t month, int16_t day, int16_t year, double hours);

// "mm/dd/yy": month, day and year modulo 100 in two places each, right-aligned (" 6/21/93").
std::string short_date(int16_t month, int16_t day, int16_t year);
// Start time of the day, 8 characters ("21:30:00", " 5:30:00").
std::string start_time_text(int16_t hours, int16_t minutes, int16_t seconds);
// A duration in hours as 9 characters (" 0:30:00 ", "100:00:00").
std::string duration_text(double hours);

// A reply of up to 40 characters read as a 16-bit integer or a finite real. Gives -1 for an empty
// reply (no message), 0 when it reads, 1 when it does not: then "Invalid numeric." in red from the
// column and a pause of 1.5 s. value is set only for 0.
int read_int_reply(int16_t& value, int column);
int read_real_reply(double& value, int column);
// The same for a single-precision field: a value beyond its range does not read.
int read_float_reply(float& value, int column);

// "Hit any key to continue..." in green on a new line, then one key.
void hit_any_key();
