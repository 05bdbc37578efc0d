// Gregorian calendar dates and Julian dates.
#pragma once

#include <cstdint>

// Julian date of 0 h UT of a Gregorian date; day 0 is the last day of the previous month.
// Exact from 1 March 1500 to 28 February 2100 (one day late from 1 March 2100 on).
double JULIAN(int16_t year, int16_t month, int16_t day);

// Days of a Gregorian year: 365 or 366.
int16_t DAYSIN(int16_t year);

// Sets the February entry of MONTHLEN (28 or 29) for year, so that MONTHLEN[month] is the length of
// that month of the year.
void set_february(int16_t year);

// Calendar date and hours of the day of a Julian date; the inverse of JULIAN inside 1501-2099.
// An instant up to 0.1 s before midnight is given as the next day at 0 h. Julian dates before 0 or
// after 12678000 (about the year 30000), and a NaN, are taken at the nearer end of that range.
void FINDDATE(double jd, int16_t& year, int16_t& month, int16_t& day, double& hours);

// Moves a date one day forward (step +1) or back (step -1); sets the February entry of MONTHLEN
// for the year passed in.
void DATEPM1(int16_t& year, int16_t& month, int16_t& day, int16_t step);
