// Gregorian calendar dates and Julian dates.
#include "astro/julian.h"

#include "state/astro.h"

namespace {

// Day of the year on which each month begins (1 = 1 January), for common and leap years.
constexpr int16_t kMonthStart[2][12] = {
    {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
    {1, 32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336},
};

}  // namespace

// The month term uses the single-precision 30.6 (30.600000381469727), so that 30.6 x 5, x 10 and x 15
// do not truncate one low; the three century corrections turn the Julian count into the Gregorian one
// for 1500-2100.
double JULIAN(int16_t year, int16_t month, int16_t day) {
    int m = month + 1;
    int y = year;
    if (m <= 3) {
        m += 12;
        y -= 1;
    }
    const double f306 = static_cast<double>(30.6f);
    double jd = static_cast<int>(f306 * m) + static_cast<int>(365.25 * y) + day + 1720981.5;
    const double x = year + month / 100.0 + day / 10000.0;
    if (x < 1900.02281) jd += 1;
    if (x < 1800.02281) jd += 1;
    if (x < 1700.02281) jd += 1;
    return jd;
}

int16_t DAYSIN(int16_t year) {
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return leap ? 366 : 365;
}

void set_february(int16_t year) { MONTHLEN[2] = static_cast<int16_t>(DAYSIN(year) - 337); }

void FINDDATE(double jd, int16_t& year, int16_t& month, int16_t& day, double& hours) {
    // Instants before 1 January 4713 BC or after the year 30000 (a Julian date typed or computed far
    // off) are taken at that end of the range, so that the year fits its 16 bits; so is a NaN.
    constexpr double kFirstJD = 0.0, kLastJD = 12678000.0;
    if (!(jd >= kFirstJD)) jd = kFirstJD;
    if (jd > kLastJD) jd = kLastJD;
    double x = jd + 0.000001157;  // about 0.1 s, so an instant a hair before midnight shows as 0 h
    year = static_cast<int16_t>(static_cast<int>((x - 1720981.5) / 365.25));
    x -= JULIAN(year, 1, 0);
    if (x < 1) {  // the year estimate is one too high near 31 December
        year = static_cast<int16_t>(year - 1);
        x += DAYSIN(year);
    }
    const int16_t* start = kMonthStart[DAYSIN(year) == 366 ? 1 : 0];
    int m = 12;
    while (m > 1 && start[m - 1] > x) --m;
    if (m > 1) x = x - start[m - 1] + 1;
    month = static_cast<int16_t>(m);
    day = static_cast<int16_t>(static_cast<int>(x));
    hours = (x - day) * 24.0;
}

void DATEPM1(int16_t& year, int16_t& month, int16_t& day, int16_t step) {
    set_february(year);
    day = static_cast<int16_t>(day + step);
    if (day == 0) {
        month = static_cast<int16_t>(month - 1);
        if (month == 0) {
            year = static_cast<int16_t>(year - 1);
            month = 12;
        }
        day = MONTHLEN[month];
    } else if (day > MONTHLEN[month]) {
        day = 1;
        month = static_cast<int16_t>(month + 1);
        if (month == 13) {
            year = static_cast<int16_t>(year + 1);
            month = 1;
        }
    }
}
