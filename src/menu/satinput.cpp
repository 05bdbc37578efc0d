// The slot-range and minimum-elevation questions of the satellite and search menus.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "graphics/console.h"
#include "menu/menuio.h"
#include "menu/satcommon.h"
#include "menu/satmenu.h"
#include "state/constants.h"
#include "state/freeread.h"
#include "state/settings.h"

using namespace menuio;

void GETINDEXRANGE(int16_t& first, int16_t& last, bool& bad) {
    std::string reply;
    if (!GETSTRING(reply, 20)) {  // ESC: no range, and no message beyond the line editor's
        bad = true;
        return;
    }
    const std::string_view text(reply);
    // A "-" after the first character separates the two ends; a leading one is a sign.
    const std::size_t p = text.find('-', 1);
    int16_t a = 0, b = 0;
    bool ok;
    if (p != std::string_view::npos) {
        ok = free_read_int(text.substr(0, p), a) && free_read_int(text.substr(p + 1), b);
    } else {
        ok = free_read_int(text, a);
        b = a;
    }
    ok = ok && a >= 1 && a <= 10 && b >= 1 && b <= 10;
    if (!ok) {
        red_line(27, "Bad satellite index or range.");
        DELAY(1.5f);
        bad = true;
        return;
    }
    first = std::min(a, b);
    last = std::max(a, b);
    bad = false;
}

void GETMINELEV() {
    for (;;) {
        write_con("+" + blanks(9) + "Enter minimum acceptable peak elevation of pass (deg): ");
        double v;
        const int status = read_real_reply(v, 10);
        if (status < 0) return;  // an empty reply keeps the value
        if (status == 0 && v >= 0.0 && v < 90.0) {
            SATTIMES.MinElev = v;
            SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(v * ANGLECONST.DegToRad);
            return;
        }
        if (status == 0) {
            red_line(26, "Angle must be between 0 and 90.");
            DELAY(1.5f);
        }
        CLEAREOP(23);
    }
}
