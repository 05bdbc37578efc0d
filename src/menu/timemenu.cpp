#include "menu/timemenu.h"

#include <string_view>

#include "astro/angles.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/setinstant.h"
#include "astro/timezone.h"
#include "graphics/console.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "state/astro.h"
#include "state/console.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "tracks/sharedstart.h"

using namespace menuio;

namespace {

void draw_time_menu() {
    const DateMDY& d = TRACKTIME.MapDate;
    const TimeHMS& t = TRACKTIME.MapTime;
    const std::string time = TIMEMSG(t.Hours, t.Minutes, t.Seconds).substr(0, 8);
    // Zone time also names the zone's offset at the map instant, which follows summer time.
    const std::string label = SETTINGS.LocalStart ? "Local (" + zone_label_at(SITETIME.JD) + ")" : "UTC  ";
    auto line = [](int row, const std::string& text) { write_con("+" + at(row, 26) + text); };
    write_con("+" + at(6, 33) + green() + "DATE/TIME MENU" + white());
    line(8, "F1  Map date: " + cyan() + format_date(d.Month, d.Day, d.Year) + white());
    line(9, "F2  Map time: " + cyan() + time + white());
    line(10, "F3  Julian date: " + cyan() + format_f(SITETIME.JD, 14, 6) + white());
    line(11, "F4  Date/time type: " + cyan() + label + white());
    line(12, "F5  Delta T: " + cyan() + format_f(DELTAT.DeltaT, 7, 2) + white() + " secs");
    line(13, "ENT Return to Main Menu");
}

// The range checks of a date reply, with their messages; true for a valid date.
bool accept_date(int16_t month, int16_t day, int16_t year, int16_t row) {
    if (month < 1 || month > 12 || day < 1) {
        red_message(28, "Day or month out of range.", row);
        return false;
    }
    if (year < kFirstYear || year > kLastYear) {
        red_message(26, "Year must be from " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) + ".",
                    row);
        return false;
    }
    if (const std::string message = month_length_message(year, month, day); !message.empty()) {
        red_message(23, message, row);
        return false;
    }
    return true;
}

// The first value of a reply as a 16-bit integer; false for an empty text or one that does not read.
bool read_int(std::string_view text, int16_t& value) { return !blank(text) && free_read_int(text, value); }

}  // namespace

void INPUTDATE(int16_t kind, int16_t& month, int16_t& day, int16_t& year, int16_t row) {
    for (;;) {
        write_con("+" + at(row, 26) + white() + "Enter " + (kind == 0 ? "map" : "start") + " date [" +
                  format_date(month, day, year) + "]: ");
        std::string line;
        GETSTRING(line, 15);
        if (blank(line)) return;
        auto fail = [row](int column, std::string_view text) { red_message(column, text, row); };
        int16_t m, d, y = year;
        if (read_iso_date(line, y, m, d)) {
            if (!accept_date(m, d, y, row)) continue;
            month = m, day = d, year = y;
            return;
        }
        const std::size_t p = line.find('/');
        if (p == std::string::npos || p < 1) {
            fail(24, "Missing or misplaced slash in date.");
            continue;
        }
        if (!read_int(std::string_view(line).substr(0, p), m)) {
            fail(33, "Missing numeric.");
            continue;
        }
        const std::string rest = line.substr(p + 1);
        const std::size_t q = rest.find('/');
        if (q == std::string::npos || q < 1) {
            if (!read_int(rest, d)) {
                fail(24, "Missing or misplaced slash in date.");
                continue;
            }
        } else if (!read_int(std::string_view(rest).substr(0, q), d) ||
                   !read_int(std::string_view(rest).substr(q + 1), y)) {
            fail(33, "Missing numeric.");
            continue;
        }
        y = reply_year(y);
        if (!accept_date(m, d, y, row)) continue;
        month = m;
        day = d;
        year = y;
        return;
    }
}

void GETTIME(int16_t& hours, int16_t& minutes, int16_t& seconds, bool duration, int16_t& status) {
    std::string line;
    if (!GETSTRING(line, 10)) {
        status = 1;  // ESC: nothing is to change, and the line editor has said so
        return;
    }
    if (blank(line)) {
        status = -1;
        return;
    }
    int16_t h = 0, m = 0, s = 0;
    bool ok = false;
    const std::size_t p = line.find(':');
    if (p != std::string::npos && p >= 1 && read_int(std::string_view(line).substr(0, p), h)) {
        const std::string rest = line.substr(p + 1);
        const std::size_t q = rest.find(':');
        if (q != std::string::npos && q >= 1)
            ok = read_int(std::string_view(rest).substr(0, q), m) && read_int(std::string_view(rest).substr(q + 1), s);
        else ok = read_int(rest, m);
        ok = ok && h >= 0 && h < (duration ? 1000 : 24) && m >= 0 && m < 60 && s >= 0 && s < 60;
    }
    if (!ok) {
        status = 1;
        red_line(31, std::string("Invalid ") + (duration ? "duration" : "time") + " entered.");
        DELAY(1.5f);
        return;
    }
    hours = h;
    minutes = m;
    seconds = s;
    status = 0;
}

void TIMEMENU() {
    DateMDY& d = TRACKTIME.MapDate;
    TimeHMS& t = TRACKTIME.MapTime;
    FunctionKeyMenu menu;
    menu.row = 17;
    menu.draw = draw_time_menu;
    menu.actions = {
        [&] { INPUTDATE(0, d.Month, d.Day, d.Year, 17); },
        [&] {
            write_con(" " + blanks(25) + "Enter 24-hr time [" + TIMEMSG(t.Hours, t.Minutes, t.Seconds).substr(0, 8) +
                      "]: ");
            int16_t status;
            GETTIME(t.Hours, t.Minutes, t.Seconds, false, status);
        },
        [&] {
            double jd;
            if (!ask_real(" " + blanks(19) + "Enter Julian date: ", jd, 17)) {
            } else if (jd < kFirstMapJD || jd > kLastMapJD) {
                red_message(29, "Julian date out of range.", 17);
            } else {
                SITETIME.JD = jd;
                double hours;
                FINDDATE(jd + map_clock_offset(jd), d.Year, d.Month, d.Day, hours);
                HRSTOHMS(hours, t.Hours, t.Minutes, t.Seconds);
                if (t.Hours >= 24) {  // within half a second of midnight: the next day at 0 h
                    t = TimeHMS{};
                    DATEPM1(d.Year, d.Month, d.Day, 1);
                }
            }
        },
        [] { SETTINGS.LocalStart = !SETTINGS.LocalStart; },
        [] {
            float dt;
            if (ask_real(" " + blanks(19) + "Enter Delta T in seconds: ", dt, 17)) DELTAT.DeltaT = dt;
        },
    };
    // The map instant follows the date and time, except after F3, which set it from the Julian date;
    // Delta T follows the instant, except after F5, which set it.
    menu.after_action = [&](int16_t key) {
        if (key != KEYCODES.F3)
            SITETIME.JD = map_clock_to_ut(
                JULIAN(d.Year, d.Month, d.Day) + t.Hours / 24.0 + t.Minutes / 1440.0 + t.Seconds / 86400.0);
        if (key != KEYCODES.F5) DELTAT.DeltaT = GETDELTAT(d.Year, SITETIME.JD);
    };
    // The starts that follow the map move with it.
    menu.on_return = [] {
        SETINSTANT();
        follow_map();
    };
    run_function_key_menu(menu);
}
