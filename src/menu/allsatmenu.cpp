// The all-file search menu: the window, limits and report of the search of every set of the element
// file, and the report run.
#include <algorithm>
#include <filesystem>
#include <string>

#include "astro/julian.h"
#include "config/visible.h"
#include "graphics/console.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "menu/satcommon.h"
#include "menu/satmenu.h"
#include "menu/timemenu.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "state/tracks.h"
#include "tracks/alltracks.h"
#include "tracks/sharedstart.h"

using namespace menuio;

namespace {

void line(int row, const std::string& text, int column = 21) { write_con("+" + at(row, column) + text); }
void prompt(const std::string& text) { write_con("+" + blanks(20) + text); }

// A distance in km with one decimal and no leading blanks, then " km", 11 characters.
std::string km_text(float km) {
    std::string s = format_f(km, 20, 1);
    s.erase(0, s.find_first_not_of(' '));
    s += " km";
    s.resize(11, ' ');
    return s;
}

void draw(const ClockInstant& c, const std::string& label) {
    line(4, green() + "ALL SATELLITE SEARCH MENU", 28);
    line(6, white() + "F1  All satellite search: " + cyan() + (SATLIST.AllSats ? "Yes" : "No ") + white());
    line(7, "F2  Start date: " + cyan() + format_date(c.Month, c.Day, c.Year) + white());
    std::string zone = label;
    zone.resize(5, ' ');
    line(8, "F3  Start time: " + cyan() + start_time_text(c.Hours, c.Minutes, c.Seconds) + " " + zone + white() + "  " +
                (follows_map(0) ? "(follows the map)" : "(own start)") + erase_eol());
    line(9, "F4  Duration: " + cyan() + duration_text(SATTIMES.SatDur[0]) + white());
    line(10, "F5  Maximum perigee: " + cyan() + km_text(SATLIST.MaxAlt) + white());
    line(11, "F6  Maximum range: " + cyan() + km_text(SATLIST.MaxRange) + white());
    line(12, "F7  Minimum peak elevation: " + cyan() + format_f(SATTIMES.MinElev, 4, 1) + degree() + white());
    line(13, "F8  Report file name: " + cyan() + std::string(SATLIST.Report.view()) + white());
    line(14, "F9  Generate report (no map)");
    line(15, " V  Visible passes only: " + cyan() + (LIGHTING.Visible ? "Yes" : "No ") + white());
    line(15, " M  Start with the map", 52);
    // The switches in words under the keys, moved left as far as a long text needs.
    const std::string words = lighting_words();
    line(16, cyan() + words + white() + erase_eol(), std::max(1, std::min(25, 80 - static_cast<int>(words.size()))));
    line(17, "ENT Return to Satellite Menu");
}

void ask_km(const std::string& question, float& km) {
    prompt(question);
    read_float_reply(km, 21);
}

// The search's answer, kept on the screen until a key: how many passes of how many sets went to which
// file, and each set that could not be used, with its reason.
void answer() {
    const AllSatResultRec& r = ALLSATRESULT;
    auto plural = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    write_con("");
    if (r.ReportOk)
        write_con(" " + blanks(10) + green() + plural(r.Passes, "pass", "passes") + " of " +
                  plural(r.SetsWithPasses, "set", "sets") + " (" + std::to_string(r.SetsSearched) +
                  " searched) written to " + SATLIST.Report.str() + "." + white());
    else
        write_con(" " + blanks(10) + red() + "The report " + SATLIST.Report.str() + " was not written in full." +
                  white());
    if (!r.Unusable.empty()) {
        write_con(" " + blanks(10) + yellow() +
                  plural(static_cast<int>(r.Unusable.size()), "set or file", "sets or files") +
                  " could not be used:" + white());
        // As many as the screen holds below the summary; the rest are counted.
        const std::size_t shown = std::min<std::size_t>(r.Unusable.size(), 12);
        for (std::size_t i = 0; i < shown; ++i) write_con(" " + blanks(12) + r.Unusable[i].substr(0, 66));
        if (shown < r.Unusable.size())
            write_con(" " + blanks(12) + "... and " + std::to_string(r.Unusable.size() - shown) + " more.");
    }
    hit_any_key();
}

void run_report() {
    std::error_code ec;
    if (!std::filesystem::exists(SETTINGS.EphemFile.str(), ec)) {
        red_line(21, "Current ephemeris file \"" + SETTINGS.EphemFile.str() + "\" not found.");
        DELAY(1.5f);
        return;
    }
    write_con(" " + blanks(10) + "<Hit escape at any time to abort>");
    write_con("");
    write_con("&" + cyan());
    ALLTRACKS(true);
    answer();
}

}  // namespace

void ALLSATMENU(const std::string& label) {
    ClockInstant c = clock_instant(SATTIMES.SatJD[0]);
    FunctionKeyMenu menu;
    menu.row = 18;
    menu.draw = [&] { draw(c, label); };
    menu.letters = {{'V', [] { set_visible(!LIGHTING.Visible); }}, {'M', [&] {
                                                                        join_map(0);
                                                                        c = clock_instant(SATTIMES.SatJD[0]);
                                                                    }}};
    menu.actions = {
        [] { SATLIST.AllSats = !SATLIST.AllSats; },
        [&] {
            INPUTDATE(1, c.Month, c.Day, c.Year, 18);
            const double hours = clock_instant(SATTIMES.SatJD[0]).DayHours;
            SATTIMES.SatJD[0] = clock_jd(c.Month, c.Day, c.Year, hours);
        },
        [&] {
            prompt("Enter 24-hr start time [" + start_time_text(c.Hours, c.Minutes, c.Seconds) + "]: ");
            int16_t status;
            GETTIME(c.Hours, c.Minutes, c.Seconds, false, status);
            if (status == 0) {
                const ClockInstant d = clock_instant(SATTIMES.SatJD[0]);
                SATTIMES.SatJD[0] = clock_jd(d.Month, d.Day, d.Year, c.Hours + c.Minutes / 60.0 + c.Seconds / 3600.0);
            }
        },
        [] {
            prompt("Enter trajectory duration [" + duration_text(SATTIMES.SatDur[0]) + "]: ");
            int16_t h = 0, m = 0, s = 0, status;
            GETTIME(h, m, s, true, status);
            if (status == 0) SATTIMES.SatDur[0] = h + m / 60.0 + s / 3600.0;
        },
        [] { ask_km("Enter maximum satellite perigee (km): ", SATLIST.MaxAlt); },
        [] { ask_km("Enter maximum satellite range (km): ", SATLIST.MaxRange); },
        [] { GETMINELEV(); },
        [] {
            prompt("Enter report file name [" + SATLIST.Report.str() + "]: ");
            bool answered;
            const std::string reply = get_file_name(30, answered);
            if (!reply.empty()) SATLIST.Report = reply;
        },
        [] { run_report(); },
    };
    menu.bell = bell_at_line_start;
    run_function_key_menu(menu);
}
