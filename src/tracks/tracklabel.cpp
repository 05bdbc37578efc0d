#include <string>

#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "sgp/propagate.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"
#include "tracks/tracks.h"

void MAKELABEL(int16_t& month, int16_t& day, double hours, FixedText<14>& label) {
    const double hh = hours + 0.000138889;  // half a second
    int hour = static_cast<int>(hh);
    const double m = (hh - hour) * 60.0;
    const int second = static_cast<int>((m - static_cast<int>(m)) * 60.0);
    if (hour == 24) {
        ++day;
        hour = 0;
        if (month >= 1 && month <= 12 && day > MONTHLEN[month]) {
            day = 1;
            month = static_cast<int16_t>(month % 12 + 1);
        }
    }
    std::string s = format_i(month, 2) + "/" + format_i(day, 2) + " " + format_i(hour, 2) + ":" +
                    format_z(static_cast<int>(m), 2) + ":" + format_z(second, 2);
    if (s.compare(12, 2, "00") == 0) s.replace(11, 3, "   ");
    // Blank tens of the hour, the day and the month, from the right so the positions still hold.
    for (std::size_t pos : {6u, 3u, 0u})
        if (s[pos] == ' ') s.erase(pos, 1);
    label = s;
}

void ERRORMSG(int16_t code, int16_t slot) {
    const bool inList = slot >= 0 && slot < static_cast<int16_t>(SATLIST.NORAD.size());
    const std::string norad = inList ? SATLIST.norad_text(static_cast<std::size_t>(slot)) : std::string(5, ' ');
    propagation_error_message(code, norad, slot == 0);
}

void propagation_error_message(int16_t code, const std::string& norad, bool onGraphics) {
    const std::string text = std::string(prop_err_text(code)) + " - Norad #" + norad;
    if (onGraphics) {
        pen_ink(colour::LightRed);
        OUTPUT1(1, prop_err_column(code), text);
    } else {
        write_con(" " + std::string(ANSICODES.Red.view()) + " " + text);
    }
    // The pause lets a watcher read the message; a headless or scripted run has none to wait for.
    if (platform::window_is_open() && KEYSCRIPT.ScriptLeft.blank()) DELAY(1.5f);
}
