#include "menu/satmenu.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "astro/julian.h"
#include "astro/setinstant.h"
#include "config/configkeys.h"
#include "config/visible.h"
#include "graphics/console.h"
#include "menu/ephem.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "menu/passfield.h"
#include "menu/satcommon.h"
#include "menu/timemenu.h"
#include "menu/updatemenu.h"
#include "sgp/elementage.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/fixedtext.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "state/sgp.h"
#include "tracks/findpass.h"
#include "tracks/modelwarning.h"
#include "tracks/sharedstart.h"
#include "tracks/tracks.h"

using namespace menuio;

namespace {

const std::string kNoSatellites = "No satellites currently loaded.";

void line(int row, int column, const std::string& text) { write_con("+" + at(row, column) + text); }
// A record from the given column of the current row.
void from(int column, const std::string& text) { write_con("+" + blanks(column - 1) + text); }
// A red message from the given column of the current row and a pause of 1.5 s.
void pause_message(int column, const std::string& text) {
    red_line(column, text);
    DELAY(1.5f);
}

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

bool satellite_mode() { return SETTINGS.PlotMode != PlotModeKind::Rocket; }

// The state of one call of SATMENU.
struct SatMenuState {
    std::string label;   // "Local" or "UTC  "
    ClockInstant shown;  // start date and time shown on the edit screen
};

// Slots of a range taken from SATRANGE, brought into 1..10 and into order so that a range from a
// damaged configuration file cannot index beyond the slots.
void normalise_range() {
    int16_t& lo = SATRANGE.MinIdx;
    int16_t& hi = SATRANGE.MaxIdx;
    lo = std::clamp<int16_t>(lo, 1, 10);
    hi = std::clamp<int16_t>(hi, 1, 10);
    if (hi < lo) std::swap(lo, hi);
}

// "10", "3", "3-7", "9-10", 4 characters.
std::string range_text() {
    const int16_t lo = SATRANGE.MinIdx, hi = SATRANGE.MaxIdx;
    std::string s = lo == 10 ? "10" : std::to_string(lo);
    if (lo != 10 && hi != lo) s += hi == 10 ? "-10" : "-" + std::to_string(hi);
    return padded(s, 4);
}

bool slot_named(int k) { return !SATLIST.SatName[k].blank(); }

// 0: no slot has a name; k: only slot k has one; -1: several have.
int defined_slots() {
    int summary = 0;
    for (int k = 1; k <= 10; ++k)
        if (slot_named(k)) summary = summary == 0 ? k : -1;
    return summary;
}

int first_empty_slot() {
    for (int k = 1; k <= 10; ++k)
        if (!slot_named(k)) return k;
    return 0;
}

// An element set's age in days in 6 characters that always begin with a blank, so that it never runs
// into the epoch before it: tenths up to 999.9 (down to -99.9), whole days beyond, and a bound past
// five digits.
std::string age_text(double days) {
    if (days > -99.95 && days < 999.95) return format_f(days, 6, 1);
    const double whole = std::round(days);
    if (whole >= 100000.0) return "  >1e5";
    if (whole <= -10000.0) return " <-1e4";
    return " " + format_i(static_cast<long long>(whole), 5);
}

// A number of days in 4 places (" 5.0"), widened as far as the value needs ("365.0").
std::string days_text(float days) {
    std::string text = format_f(days, 4, 1);
    if (text.find('*') == std::string::npos) return text;
    text = format_f(days, 12, 1);
    return text.erase(0, text.find_first_not_of(' '));
}

// One slot row: its start, duration, status and name in the colour of its status.
std::string slot_row(int k) {
    std::string colour, status;
    const SlotStatus code = SATLIST.SatStatus[k];
    if (code == SlotStatus::NotFound) {
        colour = red(), status = "Not Found";
    } else if (has_elements(code) && k == SATLIST.Autopoint) {
        status = "Autopoint";
    } else if (code == SlotStatus::Loaded) {
        colour = green(), status = " Loaded";
    } else if (code == SlotStatus::LoadedWithPass) {
        colour = green(), status = "Autotrack";
    } else {
        colour = yellow(), status = " Unknown";
    }
    const ClockInstant c = clock_instant(SATTIMES.SatJD[k]);
    std::string row = colour + short_date(c.Month, c.Day, c.Year) + " " +
                      start_time_text(c.Hours, c.Minutes, c.Seconds) + " " + duration_text(SATTIMES.SatDur[k]) + " " +
                      padded(status, 9) + " ";
    if (!has_elements(code) || ELEMSTORE.EpochYear[k] == 0)
        return row + std::string(SATLIST.SatName[k].view().substr(0, 37));
    // A loaded set also shows its epoch (map clock) and its age in days at the slot's start, in yellow
    // when the set is too old for that instant.
    const double start = SATTIMES.SatJD[k] != 0.0 ? SATTIMES.SatJD[k] : SITETIME.JD;
    const ElementAge age = slot_element_age(static_cast<int16_t>(k), start);
    const ClockInstant e = clock_instant(age.EpochJD);
    return row + std::string(SATLIST.SatName[k].view().substr(0, 21)) + " " + (age.Stale ? yellow() : "") +
           short_date(e.Month, e.Day, e.Year) + age_text(age.Days) + "d";
}

void draw_slot_list(bool all_files) {
    line(11, 1,
         cyan() + " #   Start Date/Time  Duration   Status   Satellite Name" + blanks(8) + "Epoch" + blanks(6) + "Age");
    if (all_files) {
        const ClockInstant c = clock_instant(SATTIMES.SatJD[0]);
        line(12, 1,
             green() + "All " + short_date(c.Month, c.Day, c.Year) + " " +
                 start_time_text(c.Hours, c.Minutes, c.Seconds) + " " + duration_text(SATTIMES.SatDur[0]) + blanks(4) +
                 "N/A" + blanks(4) + "All satellites in " + SETTINGS.EphemFile.str());
        return;
    }
    for (int k = 1; k <= 10; ++k) {
        std::string text = cyan() + format_i(k, 2) + ". " + erase_eol();
        if (slot_named(k)) text += slot_row(k);
        line(11 + k, 1, text);
    }
}

std::string tick_text() {
    return padded(TRACKTIME.TickRes == 0 ? "(No ticks)" : std::to_string(TRACKTIME.TickRes) + " seconds", 12);
}

std::string tag_text() {
    return padded(TRACKTIME.TagRes == 0 ? "Automatic" : std::to_string(TRACKTIME.TagRes) + " seconds", 12);
}

std::string file_kind() { return satellite_mode() ? "Ephemeris" : "Rocket Trajectory"; }

void draw_info_screen() {
    const bool sats = satellite_mode();
    line(2, 30, green() + (sats ? "SATELLITE" : "ROCKET") + " INFORMATION" + white());
    line(4, 2,
         "F1  " + file_kind() + erase_eol() + " Filename: " + cyan() + SETTINGS.EphemFile.str() + erase_eol() +
             white());
    if (sats) line(4, 49, "F6  NORAD model: " + cyan() + std::string(TRACKTIME.Model.view()) + white());
    line(5, 2,
         "F2  Trajectory resolution: " + cyan() + std::to_string(TRACKTIME.TrackRes) + " seconds" + erase_eol() +
             white());
    if (sats)
        line(5, 49,
             "F7  Track coords: " + cyan() + padded(std::string(track_type_word(SATTIMES.TrackType)), 10) + white());
    line(6, 2, "F3  Tick mark resolution: " + cyan() + tick_text() + white());
    if (sats) line(6, 49, "F8  Edit satellite list");
    line(7, 2, "F4  Timetag resolution: " + cyan() + tag_text() + white());
    if (sats) line(7, 49, "F9  All-file Search Menu");
    line(8, 2, "F5  Tag times: " + cyan() + (SETTINGS.LocalTag ? "Local" : "UTC  ") + white());
    if (sats) {
        line(8, 49, "ENT Return to Main Menu");
        line(9, 2, " V  Visible passes only: " + cyan() + (LIGHTING.Visible ? "Yes" : "No ") + white());
        line(9, 49, " U  Update elements");
        line(10, 6, cyan() + lighting_words() + white() + erase_eol());
        draw_slot_list(SATLIST.AllSats);
    } else {
        line(9, 2, "ENT Return to Main Menu");
    }
}

// Which starts follow the map: "follows the map", "own start", or, for a range whose slots differ,
// "slots 1 2 follow the map".
std::string start_words() {
    std::string following, own;
    for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k)
        (follows_map(k) ? following : own) += " " + std::to_string(k);
    if (own.empty() || following.empty()) return follows_map(SATRANGE.MinIdx) ? "follows the map" : "own start";
    return "slot(s)" + following + " follow the map";
}

void draw_edit_screen(const SatMenuState& st) {
    const ClockInstant& c = st.shown;
    line(2, 30, green() + "EDIT SATELLITE MENU" + white());
    line(4, 2, "F1 Add satellite");
    line(4, 38, "F7  Autolocate duration: " + cyan() + days_text(SATTIMES.SearchDur) + " days" + white());
    line(5, 2, "F2 Current index/range: " + cyan() + range_text() + white());
    line(5, 38, "F8  Autolocate min elev: " + cyan() + format_f(SATTIMES.MinElev, 4, 1) + degree() + white());
    line(6, 2, "F3 Change satellite(s)");
    line(6, 38, "F9  Automatic pointing");
    line(7, 2, "F4 Change start date(s): " + cyan() + short_date(c.Month, c.Day, c.Year) + white());
    line(7, 38, "F10 Delete satellite(s)");
    line(8, 2, "F5 Change start time(s): " + cyan() + start_time_text(c.Hours, c.Minutes, c.Seconds) + white());
    line(8, 38, " A  Autolocate now");
    line(9, 2, "F6 Change duration(s): " + cyan() + duration_text(SATTIMES.SatDur[11]) + white());
    line(9, 38, " M  Start(s) with the map");
    line(10, 2, "   Start: " + cyan() + start_words() + white() + erase_eol());
    line(10, 38, "ENT Return to Satellite Menu");
    draw_slot_list(false);
}

// ---- information-screen keys ----

void ask_file() {
    from(10, "Enter " + file_kind() + " filename: ");
    bool answered;
    const std::string reply = get_file_name(40, answered);
    if (reply.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(reply, ec)) {
        from(34, red() + "File not found." + white());
        DELAY(1.5f);
        CLEAREOP(23);
        return;
    }
    SETTINGS.EphemFile = reply;
    for (int k = 1; k <= 10; ++k)  // to be searched for again in the new file
        if (SATLIST.SatStatus[k] == SlotStatus::NotFound) SATLIST.SatStatus[k] = SlotStatus::Empty;
}

void ask_track_res() {
    from(10, "Enter plot resolution of trajectory (secs): ");
    int16_t v;
    if (read_int_reply(v, 10) != 0) return;
    if (v < 1) {
        red_line(10, "Plot resolution must be a positive integer.");
        SPEAKER("DANGER");
        DELAY(1.5f);  // the alert alone would leave the message no time to be read
        return;
    }
    TRACKTIME.TrackRes = v;
}

void ask_tick_res() {
    from(10, "Time between tick marks in seconds (0 = none): ");
    int16_t v;
    if (read_int_reply(v, 10) != 0) return;
    const int16_t res = TRACKTIME.TrackRes;
    if (v <= 0) TRACKTIME.TickRes = 0;
    else if (v < res) pause_message(10, "Time between tick marks cannot be less than orbit resolution.");
    else if (res > 0 && v % res != 0) pause_message(10, "Must be an even multiple of the trajectory resolution.");
    else TRACKTIME.TickRes = v;
}

void ask_tag_res() {
    from(10, "Time between timetags in seconds (0 = autotag): ");
    int16_t v;
    if (read_int_reply(v, 10) != 0) return;
    if (v <= 0) TRACKTIME.TagRes = 0;
    else if (v < TRACKTIME.TrackRes) pause_message(10, "Time between tags cannot be less than orbit resolution.");
    else if (v < 60 && 60 % v != 0) pause_message(10, "Time should divide evenly into 60.");
    else TRACKTIME.TagRes = v;
}

void next_model() {
    FixedText<5>& m = TRACKTIME.Model;
    const auto at = std::find(kModelNames.begin(), kModelNames.end(), m.trimmed());
    m = (at == kModelNames.end() || at + 1 == kModelNames.end()) ? kModelNames.front() : *(at + 1);
}

// ---- edit-screen keys ----

// "Autotrack" slots of the range fall back to "Loaded", and the map is no longer pointed at them.
void drop_autotrack() {
    for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) {
        if (SATLIST.SatStatus[k] != SlotStatus::LoadedWithPass) continue;
        SATLIST.SatStatus[k] = SlotStatus::Loaded;
        if (SATLIST.Autopoint == k) SATLIST.Autopoint = 0;
    }
}

// The start of slot k, or for a slot without one the default of new slots (the instant F4 and F5 show).
double slot_start(int k) { return SATTIMES.SatJD[k] != 0.0 ? SATTIMES.SatJD[k] : SATTIMES.SatJD[11]; }

void change_dates(SatMenuState& st) {
    ClockInstant& c = st.shown;
    INPUTDATE(1, c.Month, c.Day, c.Year, 23);
    for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) {
        const double hours = clock_instant(slot_start(k)).DayHours;
        SATTIMES.SatJD[k] = clock_jd(c.Month, c.Day, c.Year, hours);
    }
    SATTIMES.SatJD[11] = SATTIMES.SatJD[SATRANGE.MinIdx];
}

void change_times(SatMenuState& st) {
    ClockInstant& c = st.shown;
    from(24, "Enter 24-hr start time [" + start_time_text(c.Hours, c.Minutes, c.Seconds) + "]: ");
    int16_t status;
    GETTIME(c.Hours, c.Minutes, c.Seconds, false, status);
    if (status == 1) return;
    const double hours = c.Hours + c.Minutes / 60.0 + c.Seconds / 3600.0;
    for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) {
        const ClockInstant d = clock_instant(slot_start(k));
        SATTIMES.SatJD[k] = clock_jd(d.Month, d.Day, d.Year, hours);
    }
    SATTIMES.SatJD[11] = SATTIMES.SatJD[SATRANGE.MinIdx];
}

void change_durations() {
    from(24, "Enter trajectory duration [" + duration_text(SATTIMES.SatDur[11]) + "]: ");
    int16_t h = 0, m = 0, s = 0, status;
    GETTIME(h, m, s, true, status);
    if (status == 1) return;
    if (status == 0) SATTIMES.SatDur[11] = h + m / 60.0 + s / 3600.0;
    for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) SATTIMES.SatDur[k] = SATTIMES.SatDur[11];
}

// Points a horizon map at the culmination of a slot's accepted pass, at the middle of the pass.
void automatic_pointing() {
    int k = defined_slots();
    if (k == 0) {
        pause_message(26, kNoSatellites);
        return;
    }
    if (k < 0) {
        from(18, "Enter satellite index to autopoint to (1-10): ");
        int16_t first, last;
        bool bad;
        GETINDEXRANGE(first, last, bad);
        if (bad) return;
        k = first;
    }
    if (SATLIST.SatStatus[k] != SlotStatus::LoadedWithPass) {
        pause_message(21, "Satellite has not been autolocated yet.");
        return;
    }
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW.Azim = SATTIMES.PeakAz[k];
    ALTAZVIEW.Elev = SATTIMES.PeakElev[k];
    // The field holds the whole pass, from its rise to its end, when the pass is found again.
    std::vector<SkyDirection> directions;
    if (pass_directions(static_cast<int16_t>(k), directions)) {
        const PassField f = field_holding(directions, PAGEFRAME.Width > 0 ? PAGEFRAME.Height / PAGEFRAME.Width : 0.78);
        ALTAZVIEW.Azim = f.Azim;
        ALTAZVIEW.Elev = f.Elev;
        ALTAZVIEW.SFOV = f.SFOV;
    }
    SITETIME.JD = SATTIMES.SatJD[k] + SATTIMES.SatDur[k] / 48.0;
    const ClockInstant c = clock_instant(SITETIME.JD);
    TRACKTIME.MapDate = DateMDY{c.Month, c.Day, c.Year};
    TRACKTIME.MapTime = TimeHMS{c.Hours, c.Minutes, c.Seconds};
    SETINSTANT();
    SATLIST.Autopoint = static_cast<int16_t>(k);
}

// Loads the slots of the range that are not loaded yet and searches each for its next pass.
void autolocate() {
    if (defined_slots() == 0) {
        red_line(26, kNoSatellites);
        SPEAKER("HAL");
        DELAY(1.5f);  // as above: time to read the message
        return;
    }
    if (SATTIMES.SearchDur <= 0.0f) {
        pause_message(32, "No search duration.");
        return;
    }
    for (int16_t k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) {
        if (!slot_named(k)) {
            pause_message(28, "Satellite #" + format_i(k, 2) + " not defined.");
        } else {
            if (SATLIST.SatStatus[k] == SlotStatus::Empty) {
                from(23, green() + "Loading ephemeris for satellite #" + format_i(k, 2));
                write_con("");
                bool quit;
                EPHEM(1, k, quit);
            } else if (SATLIST.SatStatus[k] == SlotStatus::NotFound) {
                pause_message(20, "Satellite elements for index #" + format_i(k, 2) + " not found.");
            }
            if (has_elements(SATLIST.SatStatus[k])) {
                select_slot_model(k);
                warn_near_model(SATMODEL, SATLIST.SatName[k].view(), SATLIST.NORAD[k].view());
                const double start = SATTIMES.SatJD[k] != 0.0 ? SATTIMES.SatJD[k] : SITETIME.JD;
                const ElementAge age = slot_element_age(k, start);
                if (age.Stale) {
                    from(10, yellow() + "Elements of satellite #" + format_i(k, 2) + " are " +
                                 format_f(std::fabs(age.Days), 5, 1) + " days from their epoch." + white());
                    write_con("");
                }
                bool flag;  // found and aborted: the slot shows the outcome
                FINDPASS(k, flag, flag);
            }
        }
        CLEAREOP(23);
    }
}

void delete_slots() {
    if (SATRANGE.MinIdx <= SATLIST.Autopoint && SATLIST.Autopoint <= SATRANGE.MaxIdx) SATLIST.Autopoint = 0;
    for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) {
        SATLIST.SatName[k] = "";
        SATLIST.SatStatus[k] = SlotStatus::Empty;
    }
}

// The screens share their prompt rows from 23 down and the satellite menus' bell.
FunctionKeyMenu sat_screen(std::function<void()> draw) {
    FunctionKeyMenu menu;
    menu.row = 23;
    menu.draw = std::move(draw);
    menu.bell = bell_at_line_start;
    return menu;
}

// F1 and F3 leave the element loader's lines on the screen, so the screen is built again on a cleared
// one.
void edit_menu(SatMenuState& st) {
    FunctionKeyMenu menu = sat_screen([&] { draw_edit_screen(st); });
    auto with_times = [&](void (*change)(SatMenuState&)) {
        return [&st, change] {
            drop_autotrack();
            change(st);
        };
    };
    menu.actions = {
        [] {
            const int k = first_empty_slot();
            if (k == 0) {
                pause_message(30, "Satellite list is full.");
                return MenuStep::Redraw;
            }
            bool quit;
            EPHEM(0, static_cast<int16_t>(k), quit);
            hit_any_key();
            return MenuStep::Whole;
        },
        [] {
            from(10, "Enter satellite index or index range (1-10): ");
            int16_t first, last;
            bool bad;
            GETINDEXRANGE(first, last, bad);
            if (!bad) {
                SATRANGE.MinIdx = first;
                SATRANGE.MaxIdx = last;
            }
        },
        [] {
            bool quit = false;
            for (int16_t k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx && !quit; ++k) EPHEM(0, k, quit);
            if (!quit) hit_any_key();
            return MenuStep::Whole;
        },
        with_times(change_dates),
        with_times(change_times),
        with_times([](SatMenuState&) { change_durations(); }),
        [] {
            from(10, "Enter autolocate search duration in days: ");
            read_float_reply(SATTIMES.SearchDur, 10);
        },
        [] { GETMINELEV(); },
        automatic_pointing,
        [] {
            const std::string range(trim_right(range_text()));
            from(10, "Delete satellite(s) " + range + "? [No] ");
            if (yes_no(false)) delete_slots();
        },
    };
    menu.letters = {{'A', autolocate}, {'M', [&] {
                                            drop_autotrack();
                                            for (int k = SATRANGE.MinIdx; k <= SATRANGE.MaxIdx; ++k) join_map(k);
                                            join_map(11);
                                            st.shown = clock_instant(SATTIMES.SatJD[11]);
                                        }}};
    run_function_key_menu(menu);
}

// The information screen. The keys of the satellite rows ring the bell in rocket mode.
void info_menu(SatMenuState& st) {
    FunctionKeyMenu menu = sat_screen(draw_info_screen);
    auto sats = [](MenuAction action) { return [action] { return satellite_mode() ? action() : MenuStep::Bell; }; };
    menu.actions = {
        ask_file,
        ask_track_res,
        ask_tick_res,
        ask_tag_res,
        [] { SETTINGS.LocalTag = !SETTINGS.LocalTag; },
        sats(next_model),
        sats([] { SATTIMES.TrackType = !SATTIMES.TrackType; }),
        sats([&] {
            edit_menu(st);
            return MenuStep::Whole;
        }),
        sats([&] {
            ALLSATMENU(st.label);
            return MenuStep::Whole;
        }),
    };
    menu.letters = {{'V', sats([] { set_visible(!LIGHTING.Visible); })},
                    {'U', sats([&] {
                         // The new epochs show in the slot list; the outcome stays on the message row.
                         const UpdateReport report = update_on_console(23);
                         CLEARSCREEN();
                         draw_info_screen();
                         update_messages(report, 23);
                         return MenuStep::Stay;
                     })}};
    run_function_key_menu(menu);
}

}  // namespace

void SATMENU() {
    SatMenuState st;
    st.label = map_clock_label();
    st.shown = clock_instant(SATTIMES.SatJD[11]);
    normalise_range();
    info_menu(st);
}
