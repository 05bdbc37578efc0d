#include "menu/mainmenu.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "astro/deltat.h"
#include "config/cfgpath.h"
#include "config/saveconfig.h"
#include "graphics/console.h"
#include "menu/ephem.h"
#include "menu/functionmenu.h"
#include "menu/lightmenu.h"
#include "menu/mapmenu.h"
#include "menu/menuio.h"
#include "menu/objectlookup.h"
#include "menu/satmenu.h"
#include "menu/sitemenu.h"
#include "menu/starmenu.h"
#include "menu/timemenu.h"
#include "platform/platform.h"
#include "sky/catalog.h"
#include "sky/stars.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/numfmt.h"
#include "state/settings.h"

namespace {

using menuio::at;


std::string colour(const FixedText<5>& c) { return std::string(c.view()); }
bool file_exists(const FixedText<40>& name) {
    std::error_code ec;
    return std::filesystem::exists(name.str(), ec);
}

// Writes one row of the menu: the cursor to (row, column), then the text.
void row(int r, const std::string& text, int column = 5) { write_con("+" + at(r, column) + text); }

// " [computer's clock]" while the map date or time is still the computer's clock reading of the start
// (its UTC instant on the map clock); else empty.
std::string clock_default_label() {
    const ClockDefaultRec& c = CLOCKDEFAULT;
    const DateMDY& d = TRACKTIME.MapDate;
    const TimeHMS& t = TRACKTIME.MapTime;
    const bool date = c.Date && d.Month == c.MapDate.Month && d.Day == c.MapDate.Day && d.Year == c.MapDate.Year;
    const bool time = c.Time && t.Hours == c.MapTime.Hours && t.Minutes == c.MapTime.Minutes &&
                      t.Seconds == c.MapTime.Seconds;
    return date || time ? " [computer's clock]" : "";
}

// " 6/21/1993 21:30:00 Local": the map date and time and the clock they are read on.
std::string date_time_text() {
    const DateMDY& d = TRACKTIME.MapDate;
    const TimeHMS& t = TRACKTIME.MapTime;
    std::string time = TIMEMSG(t.Hours, t.Minutes, t.Seconds).substr(0, 8);
    return format_date(d.Month, d.Day, d.Year) + " " + time + " " + (SETTINGS.LocalStart ? "Local" : "UTC") +
           clock_default_label();
}

// The plot mode after mode, in the order F5 steps through them: star map, satellites, rocket, star map.
PlotModeKind next_plot_mode(PlotModeKind mode) {
    switch (mode) {
        case PlotModeKind::StarMap: return PlotModeKind::Satellites;
        case PlotModeKind::Satellites: return PlotModeKind::Rocket;
        case PlotModeKind::Rocket: break;
    }
    return PlotModeKind::StarMap;
}

void draw_menu() {
    const char* mode_text = "Star Map Only";
    switch (SETTINGS.PlotMode) {
        case PlotModeKind::Satellites: mode_text = "Satellite Trajectory"; break;
        case PlotModeKind::Rocket: mode_text = "Rocket Trajectory"; break;
        default: SETTINGS.PlotMode = PlotModeKind::StarMap;  // a value out of range is taken as the star map
    }
    std::string coords;
    COORDSLABEL(coords);
    coords.resize(trim_right(coords).size());
    const std::string cyan = colour(ANSICODES.Cyan), white = colour(ANSICODES.White);
    const std::string erase(ANSICODES.EraseEol.view());

    row(4, colour(ANSICODES.Green) + "VESPRA MAIN MENU" + white, 32);
    row(6, "F1  Star catalogue/epoch: " + cyan + SETTINGS.StarFile.str() + " [" + SETTINGS.CatEpoch.str() + ", " +
               format_i(star_count(), 5) + " stars]" + white);
    const std::string zone = SETTINGS.ZoneName.blank() ? menuio::zone_text(SETTINGS.Zone, 3) : SETTINGS.ZoneName.str();
    row(7, "F2  Observer site: " + cyan + SETTINGS.SiteName.str() + " [" + zone + "]" + white);
    row(8, "F3  Date/time: " + cyan + date_time_text() + white);
    std::string fov;
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: fov = format_f(MAPATTRIB.RFOV, 6, 3) + " hrs"; break;
        case ProjectionKind::Stereographic: fov = format_f(ALTAZVIEW.SFOV, 6, 2) + ANSICODES.Degree.str(); break;
        case ProjectionKind::Polar: fov = format_f(MAPATTRIB.PFOV, 6, 2) + ANSICODES.Degree.str(); break;
    }
    row(9, "F4  Map attributes: " + cyan + coords + "  FOV: " + fov);
    row(10, white + "F5  Plot mode: " + cyan + mode_text + white + erase);
    std::string plot = "F6  Plot file (HP-GL, SVG or PDF): " + cyan + erase;
    if (PENSTATE.HPGL) {
        plot += PLOTFILE.HPGLFile.str();
        plot += file_exists(PLOTFILE.HPGLFile) ? colour(ANSICODES.Yellow) + " [Warning: will overwrite]" + white
                                               : std::string(" [New]");
    } else {
        plot += " [None]";
    }
    row(11, plot + white);
    int next = 12;
    if (SETTINGS.PlotMode != PlotModeKind::StarMap) {
        std::string info = "F7  Satellite/rocket info" + erase;
        if (SETTINGS.PlotMode == PlotModeKind::Satellites) {
            if (SATLIST.AllSats) {
                info += cyan + "  [All satellites in " + SETTINGS.EphemFile.str() + "]" + white;
            } else {
                int defined = 0, loaded = 0;
                for (int k = 1; k <= 10; ++k) {
                    if (!SATLIST.SatName[k].blank()) ++defined;
                    if (has_elements(SATLIST.SatStatus[k])) ++loaded;  // with or without times from a pass
                }
                info += cyan + "  [" + format_i(loaded, 2) + "/" + format_i(defined, 2) + " loaded]" + white;
            }
        }
        row(12, info);
        row(13, "F8  Set lighting constraints" + erase);
        next = 14;
    }
    // Leaving star mode draws the menu over the old one two rows lower: each row erases what the
    // shorter screen left to its right ("F10 Plot star mapation/Exit" otherwise).
    row(next, "F9  Display sun/moon/planet coordinates" + erase);
    row(next + 1, "F10 Plot star map" + erase);
    row(next + 2, " D  Deep Sky Menu" + erase);
    row(next + 3, "ESC Save configuration/Exit" + erase);
}

// The plot-file sub-menu below the main menu; returns after Return, the menu drawn over again.
void hpgl_menu() {
    const std::string cyan = colour(ANSICODES.Cyan), white = colour(ANSICODES.White);
    FunctionKeyMenu menu;
    menu.row = 18;
    // Its rows place themselves below the main menu, which stays on the screen.
    menu.draw = [&] {
        std::string onoff = PENSTATE.HPGL ? "On      " : "Off     ";
        FixedText<20> status = file_exists(PLOTFILE.HPGLFile) ? "[Exists]" : "[New]";
        write_con("+" + at(19, 10) + "F1  Plot file: " + cyan + onoff.substr(0, 3) + white + at(20, 10) +
                  "F2  Filename: " + cyan + PLOTFILE.HPGLFile.str() + " " + std::string(status.view()) + white +
                  std::string(ANSICODES.EraseEol.view()) + at(21, 10) + "ENT Return to Main Menu" + at(22, 10) +
                  "    The name chooses the format: .svg SVG, .pdf PDF, any other HP-GL");
        CURSOROFF();
    };
    menu.opening = menu.redraw = MenuStep::Over;
    menu.read_key = [] {
        int16_t key;
        GETKEY(key);
        return key;
    };
    menu.actions = {
        [] { PENSTATE.HPGL = !PENSTATE.HPGL; },
        [] {
            write_con("+" + at(23, 10) + "Enter plot file name: ");
            bool answered;
            const std::string name = get_file_name(40, answered);
            if (!name.empty()) PLOTFILE.HPGLFile = name;
            write_con(" " + at(23, 1) + std::string(ANSICODES.EraseEol.view()));
        },
    };
    menu.on_return = [] { CLEAREOP(18); };
    run_function_key_menu(menu);
}

// Loads the slots that still wait for their elements; false when a load failed (no map then).
bool load_and_check() {
    if (SETTINGS.PlotMode != PlotModeKind::Satellites) return true;
    if (SATLIST.AllSats) {
        if (file_exists(SETTINGS.EphemFile)) return true;
        write_con("+" + at(21, 10) + colour(ANSICODES.Red) + "Current ephemeris file \"" + SETTINGS.EphemFile.str() +
                  "\" not found.");
        DELAY(1.5f);
        CLEAREOP(21);
        return false;
    }
    for (int16_t k = 1; k <= 10; ++k) {
        if (SATLIST.SatStatus[k] != SlotStatus::Empty || SATLIST.SatName[k].blank()) continue;
        write_con("+" + at(21, 23) + colour(ANSICODES.Green) + "Loading ephemeris for satellite #" + format_i(k, 2));
        write_con("");
        bool quit = false;
        EPHEM(1, k, quit);
        if (quit) return false;
        CLEAREOP(22);
    }
    return true;
}

// Longest configuration path typed at the save question.
constexpr std::size_t kPathLength = 120;

// The exit dialogue; returns when the user stays in the program.
void exit_dialogue() {
    write_con("+" + at(20, 10) + "Save current default parameters? [Yes] ");
    if (yes_no(true)) {
        write_con(" " + std::string(9, ' ') + "Enter configuration filename [" + SETTINGS.CfgFile.str() + "]: ");
        bool answered;
        const std::string answer = get_file_name(kPathLength, answered);
        if (answered) {
            const std::string previous = cfg_file_path();
            if (!answer.empty()) set_cfg_path(answer);
            platform::SaveResult outcome;
            std::string reason;
            SAVECONFIG(&outcome, &reason);
            if (outcome != platform::SaveResult::Saved) {
                // The old file is still in place; so is the name it is known by.
                write_con(" " + std::string(9, ' ') + colour(ANSICODES.Red) +
                          platform::file_failure("save configuration file", SETTINGS.CfgFile.str(), reason) +
                          ". Not saved." + colour(ANSICODES.White));
                write_con("");  // the exit question goes below the message, not over it
                set_cfg_path(previous);
                DELAY(1.5f);
            }
        }
    } else {
        write_con("");
    }
    write_con("+" + std::string(9, ' ') + "Exit VESPRA? [No] ");
    if (yes_no(false)) {
        write_con(" " + ANSICODES.Esc.str() + "[40m");
        CLEARSCREEN();
        std::exit(platform::exit_status());
    }
    CLEAREOP(20);
}

void listing() {
    JDTOTC(SITETIME.JD);
    CLEARSCREEN();
    CURSORHOME();  // the listing starts at the top, wherever the cursor stood
    write_con(" ");
    write_con(" ");
    write_con(" " + std::string(22, ' ') + "Date/Time: " + date_time_text());
    write_con(" ");
    write_con(" ");
    write_con(" " + std::string(16, ' ') + "Object        RA" + std::string(13, ' ') + "Decl       Ang Size");
    write_con(" " + std::string(16, ' ') + "------- --------------  --------------  --------");
    DRAWSKY(true);
}

}  // namespace

void MAINMENU() {
    // A sub-menu that had the screen draws the menu again on a cleared screen; an answer given below
    // the menu draws it over the old screen from home.
    auto whole = [](void (*run)()) {
        return [run] {
            run();
            return MenuStep::Whole;
        };
    };
    auto satellites = [](void (*run)()) {
        return [run] {
            if (SETTINGS.PlotMode == PlotModeKind::StarMap) return MenuStep::Bell;
            run();
            return MenuStep::Whole;
        };
    };
    FunctionKeyMenu menu;
    menu.draw = draw_menu;
    menu.redraw = MenuStep::Whole;
    menu.on_open = [] { write_con("+" + ANSICODES.Esc.str() + "[1;44;37m"); };
    menu.read_key = menuio::hidden_key;
    menu.actions = {
        whole(STARMENU),
        whole(SITEMENU),
        whole(TIMEMENU),
        whole(MAPMENU),
        [] {
            SETTINGS.PlotMode = next_plot_mode(SETTINGS.PlotMode);
            return SETTINGS.PlotMode == PlotModeKind::StarMap ? MenuStep::Whole : MenuStep::Home;
        },
        [] {
            hpgl_menu();
            return MenuStep::Home;
        },
        satellites(SATMENU),
        satellites(LIGHTMENU),
        whole(listing),
        [] {
            if (load_and_check()) {
                JDTOTC(SITETIME.JD);
                return MenuStep::Leave;
            }
            // A missing element file stays on the menu; a failed load rebuilds it.
            return SETTINGS.PlotMode == PlotModeKind::Satellites && SATLIST.AllSats ? MenuStep::Home : MenuStep::Whole;
        },
    };
    menu.letters = {{'D', whole(DEEPMENU)}};
    // The main menu is left by F10 and ESC; Return is not one of its keys.
    menu.keys = {{kEsc,
                  [] {
                      exit_dialogue();
                      return MenuStep::Home;
                  }},
                 {13, [] { return MenuStep::Bell; }}};
    run_function_key_menu(menu);
}

void run_exit_dialogue() { exit_dialogue(); }
