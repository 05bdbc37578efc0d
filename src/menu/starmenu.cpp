#include "menu/starmenu.h"

#include <cmath>
#include <limits>

#include "astro/julian.h"
#include "astro/setinstant.h"
#include "graphics/console.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "platform/datapath.h"
#include "sgp/uppercase.h"
#include "sky/catalog.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/settings.h"

using namespace menuio;

namespace {

void line(int row, int column, const std::string& text) { write_con("+" + at(row, column) + text); }

// A prompt on a new line from column 10.
void prompt(const std::string& text) { write_con(" " + blanks(9) + white() + text); }

void draw_star_menu() {
    const std::string epoch(REDUCTIONS.ProperMotion ? MAPATTRIB.EpochName.view() : SETTINGS.CatEpoch.view());
    const std::string equinox(REDUCTIONS.Precess ? MAPATTRIB.EquinoxName.view() : SETTINGS.CatEpoch.view());
    line(3, 30, green() + "STAR CATALOGUE MENU" + white());
    line(5, 10,
         "F1  Star catalogue filename: " + cyan() + SETTINGS.StarFile.str() + " [" + format_i(star_count(), 5) +
             " stars]" + erase_eol() + white());
    line(6, 10, "F2  Star catalogue epoch & equinox: " + cyan() + std::string(SETTINGS.CatEpoch.view()) + white());
    line(7, 10, "F3  VESPRA plot epoch: " + cyan() + epoch + white());
    line(8, 10, "F4  VESPRA plot equinox: " + cyan() + equinox + white());
    line(9, 10, "F5  Proper motion: " + cyan() + ONOFF(REDUCTIONS.ProperMotion) + white());
    line(10, 10, "F6  Precession: " + cyan() + ONOFF(REDUCTIONS.Precess) + white());
    line(11, 10, "F7  Nutation: " + cyan() + ONOFF(REDUCTIONS.Nut) + white());
    line(12, 10,
         "F8  Star magnitude range: " + cyan() + format_sf(STARSTYLE.MinMag, 6, 2) + " to " +
             format_sf(STARSTYLE.MaxMag, 6, 2) + white());
    line(13, 10, "F9  Star labels: " + cyan() + (LABELOPTS.Greek ? "Greek " : "Arabic") + white());
    line(14, 10, "F10 Dimmest labeled star mag: " + cyan() + format_f(LABELOPTS.LabelMag, 4, 1) + white());
    line(15, 10, "ENT Return to Main Menu");
    // The catalogue file in use, or where it was looked for.
    const platform::DataFile file = platform::find_data_file(SETTINGS.StarFile.str());
    std::string used;
    if (file.found()) used = "File used: " + cyan() + platform::shortened_path(file.path, 55);
    else if (file.tried.size() == 2)
        used = yellow() + "Not found here nor in " + platform::shortened_path(platform::data_dir(), 44);
    else if (!file.tried.empty()) used = yellow() + "Not found: " + platform::shortened_path(file.tried[0], 55);
    line(17, 14, used + erase_eol() + white());
}

// The brightest and dimmest magnitudes of the star scale, asked until the dim one is the larger; an
// empty reply keeps them.
void ask_magnitudes() {
    for (;;) {
        prompt("Enter visual magnitude range (bright, dim): ");
        std::string reply;
        GETSTRING(reply, 40);
        if (blank(reply)) return;
        double v[2];
        const double limit = std::numeric_limits<float>::max();  // both are 32-bit reals
        if (!read_reals(reply, v, 2) || std::fabs(v[0]) > limit || v[1] < -limit) {
            red_line(10, "Invalid numeric.");
            continue;
        }
        if (v[1] >= 100.0) v[1] = 99.99;
        if (v[1] <= v[0]) {
            red_line(10, "Dim magnitude must be > bright magnitude.");
            continue;
        }
        STARSTYLE.MinMag = static_cast<float>(v[0]);
        STARSTYLE.MaxMag = static_cast<float>(v[1]);
        STARSTYLE.MidMag = (STARSTYLE.MinMag + STARSTYLE.MaxMag) * 0.5f;
        STARSTYLE.MagRange = STARSTYLE.MaxMag - STARSTYLE.MinMag;
        return;
    }
}

// A magnitude limit: a non-blank reply that reads as a number replaces it.
void ask_magnitude(const std::string& question, std::size_t length, float& mag) {
    prompt(question);
    std::string reply;
    GETSTRING(reply, length);
    if (blank(reply)) return;
    float v;
    if (read_real(reply, v)) mag = v;
    else {
        red_line(10, "Invalid numeric.");
        DELAY(1.5f);
    }
}

void draw_deep_menu() {
    line(4, 33, green() + "DEEP SKY MENU" + white());
    line(6, 20, "F1  Deep sky objects: " + cyan() + ONOFF(MAPFLAGS.DeepSky) + white());
    line(7, 20, "F2  Label type: " + cyan() + (LABELOPTS.NGC ? "NGC" : "2nd") + white());
    line(8, 20, "F3  Dimmest object mag: " + cyan() + format_f(LABELOPTS.DeepMag, 4, 1) + white());
    line(9, 20, "ENT Return to Main Menu");
}

}  // namespace

std::string ONOFF(bool flag) { return flag ? "On " : "Off"; }

void TOGGLE(bool& a, bool& b, bool& c) {
    const bool old = a;
    a = b;
    b = c;
    c = old;
}

void EPOCHINPUT(std::string_view label, double& jd, FixedText<10>& name) {
    const std::string_view kind = label.size() >= 6 ? label.substr(4, 2) : std::string_view();
    const bool epoch = kind == "ep", equinox = kind == "eq";
    for (;;) {
        if (epoch || equinox) {
            write_con("+" + white() + blanks(9) + "Enter " + std::string(label) + " - B1950, J2000, MM/DD/YY[YY],");
            write_con(" " + blanks(9) + "or return for current date: ");
        } else {
            write_con("+" + white() + blanks(9) + "Enter " + std::string(label) + " - B1950, J2000, or MM/DD/YY[YY]: ");
        }
        std::string reply;
        if (!GETSTRING(reply, 20)) return;  // ESC: nothing changes, not even to the current date
        if (blank(reply)) {
            if (epoch) {
                jd = SITETIME.JD;
                name = "Ep of Date";
                REDUCTIONS.EpOfDate = true;
            } else if (equinox) {
                jd = SITETIME.JD;
                name = "Eq of Date";
                REDUCTIONS.EqOfDate = true;
            }
            return;
        }
        if (equinox) REDUCTIONS.EqOfDate = false;
        if (epoch) REDUCTIONS.EpOfDate = false;
        UPPERCASE(std::string(reply), reply);
        const FixedText<20> text = reply;
        if (text == "B1950" || text == "J2000") {
            jd = text == "B1950" ? EPOCHS.B1950 : EPOCHS.J2000;
            name = text.trimmed();
            return;
        }
        int16_t month, day, year;
        bool read = read_iso_date(reply, year, month, day);
        if (!read) {
            for (char& ch : reply)
                if (ch == '/') ch = ',';
            read = read_int3(reply, month, day, year);
            if (read) year = reply_year(year);
        }
        if (!read || month < 1 || month > 12 || day < 1 || year < kFirstYear || year > kLastYear) {
            red_line(31, "Invalid date entered");
            write_con("");
            continue;
        }
        if (const std::string message = month_length_message(year, month, day); !message.empty()) {
            red_line(10, message);
            write_con("");
            continue;
        }
        jd = JULIAN(year, month, day);
        name = format_date(month, day, year);
        return;
    }
}

void STARMENU() {
    FunctionKeyMenu menu;
    menu.row = 20;
    menu.draw = draw_star_menu;
    menu.actions = {
        [] {
            prompt("Enter star catalogue filename: ");
            bool answered;
            const std::string reply = get_file_name(40, answered);
            if (!reply.empty()) {
                SETTINGS.StarFile = reply;
                INDEXSTAR();
            }
        },
        [] { EPOCHINPUT("catalogue epoch", SETTINGS.CatJD, SETTINGS.CatEpoch); },
        [] { EPOCHINPUT("map epoch", MAPATTRIB.EpochJD, MAPATTRIB.EpochName); },
        [] { EPOCHINPUT("map equinox", MAPATTRIB.EquinoxJD, MAPATTRIB.EquinoxName); },
        [] { REDUCTIONS.ProperMotion = !REDUCTIONS.ProperMotion; },
        [] { REDUCTIONS.Precess = !REDUCTIONS.Precess; },
        [] { REDUCTIONS.Nut = !REDUCTIONS.Nut; },
        [] { ask_magnitudes(); },
        [] { LABELOPTS.Greek = !LABELOPTS.Greek; },
        [] { ask_magnitude("Enter dimmest magnitude to label: ", 40, LABELOPTS.LabelMag); },
    };
    menu.on_return = SETINSTANT;
    run_function_key_menu(menu);
}

void DEEPMENU() {
    FunctionKeyMenu menu;
    menu.row = 13;
    menu.draw = draw_deep_menu;
    menu.actions = {
        [] { MAPFLAGS.DeepSky = !MAPFLAGS.DeepSky; },
        [] { LABELOPTS.NGC = !LABELOPTS.NGC; },
        [] { ask_magnitude("Enter magnitude of dimmest object to plot: ", 10, LABELOPTS.DeepMag); },
    };
    run_function_key_menu(menu);
}
