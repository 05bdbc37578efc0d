#include "menu/satcommon.h"

#include <cmath>
#include <limits>

#include "astro/angles.h"
#include "astro/julian.h"
#include "astro/timezone.h"
#include "graphics/console.h"
#include "menu/menuio.h"
#include "menu/timemenu.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/settings.h"

std::string map_clock_label() { return SETTINGS.LocalStart ? "Local" : "UTC  "; }

ClockInstant clock_instant(double jd) {
    const double offset = map_clock_offset(jd);
    ClockInstant c;
    double hours;
    FINDDATE(jd + offset, c.Year, c.Month, c.Day, hours);
    // The hours of the day taken straight from the Julian date: FINDDATE's own carry a small bias
    // towards midnight, which would creep into a time of day that is written back.
    c.DayHours = (jd + offset - JULIAN(c.Year, c.Month, c.Day)) * 24.0;
    HRSTOHMS(hours, c.Hours, c.Minutes, c.Seconds);
    if (c.Hours >= 24) {  // within half a second of midnight
        c.Hours = c.Minutes = c.Seconds = 0;
        DATEPM1(c.Year, c.Month, c.Day, 1);
    }
    return c;
}

double clock_jd(int16_t month, int16_t day, int16_t year, double hours) {
    return map_clock_to_ut(JULIAN(year, month, day) + hours / 24.0);
}

std::string short_date(int16_t month, int16_t day, int16_t year) {
    return format_i(month, 2) + "/" + format_i(day, 2) + "/" + format_i(year % 100, 2);
}

std::string start_time_text(int16_t hours, int16_t minutes, int16_t seconds) {
    return TIMEMSG(hours, minutes, seconds).substr(0, 8);
}

std::string duration_text(double hours) {
    if (!(hours >= 0.0 && hours < 32000.0)) return std::string(9, '*');  // no whole hours to show
    int16_t h, m, s;
    HRSTOHMS(hours, h, m, s);
    return TIMEMSG(h, m, s).substr(0, 9);
}

namespace {

template <class Parse>
int read_reply(int column, Parse parse) {
    std::string reply;
    GETSTRING(reply, 40);
    if (menuio::blank(reply)) return -1;
    if (parse(reply)) return 0;
    menuio::red_line(column, "Invalid numeric.");
    DELAY(1.5f);
    return 1;
}

}  // namespace

int read_int_reply(int16_t& value, int column) {
    return read_reply(column, [&](const std::string& r) { return free_read_int(r, value); });
}

int read_real_reply(double& value, int column) {
    return read_reply(column, [&](const std::string& r) { return menuio::read_real(r, value); });
}

int read_float_reply(float& value, int column) {
    return read_reply(column, [&](const std::string& r) {
        double v;
        if (!menuio::read_real(r, v) || !(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
        value = static_cast<float>(v);
        return true;
    });
}

void hit_any_key() {
    write_con(" " + menuio::blanks(27) + menuio::green() + "Hit any key to continue...");
    int16_t key;
    GETKEY(key);
}
