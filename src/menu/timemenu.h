// The date/time menu and the date, time and duration input and output that several menus use.
#pragma once

#include <cstdint>
#include <string>

// Julian dates of 1 January 1 and 31 December 9999: the map instants the menus can show in four digits.
constexpr double kFirstMapJD = 1721425.5;
constexpr double kLastMapJD = 5373484.5;

// Edits the map date and time, its Julian date, the clock they are read on (zone time or UTC) and
// delta T; SETINSTANT runs on Return.
void TIMEMENU();

// Asks at console row `row` for the "map" (kind 0) or "start" date as month/day[/year] and returns a
// valid date, asking again after a message until one is given; an empty reply keeps the old date.
// Also "yyyy-mm-dd". A two-digit year follows the element-set rule (57..99 are 19yy, 00..56 20yy); the
// year must be from 1000 to 2999.
void INPUTDATE(int16_t kind, int16_t& month, int16_t& day, int16_t& year, int16_t row);

// Reads "h:m[:s]", a time of day (0 <= h < 24) or with duration a span of up to 999 hours. status -1:
// empty reply; 0: valid, the outputs set; 1: invalid, reported, or cancelled with ESC, the outputs
// unchanged.
void GETTIME(int16_t& hours, int16_t& minutes, int16_t& seconds, bool duration, int16_t& status);
