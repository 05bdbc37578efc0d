#include "driver/vespra.h"

#include <string>

#include "astro/deltat.h"
#include "config/cfgpath.h"
#include "config/getconfig.h"
#include "driver/cmdline.h"
#include "driver/frame.h"
#include "driver/geometry.h"
#include "driver/mapkeys.h"
#include "graphics/console.h"
#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pen.h"
#include "intro/intro.h"
#include "land/land.h"
#include "menu/cursor.h"
#include "menu/mainmenu.h"
#include "menu/updatemenu.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "sky/grids.h"
#include "sky/stars.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/mapview.h"
#include "state/script.h"
#include "state/settings.h"
#include "tracks/alltracks.h"
#include "tracks/modelwarning.h"
#include "tracks/satnow.h"
#include "tracks/tracks.h"

namespace {

// Set when re-centring asked for the same map again: the next drawing first closes the old picture.
bool RedrawPending = false;
// The last key read after a map.
int16_t LastKey = 0;

bool script_pending() { return !KEYSCRIPT.ScriptLeft.blank(); }

std::string trimmed(std::string_view text) { return std::string(trim_blanks(text)); }

// The window's title: the program, the configuration file and the map's title; over a map also the
// map instant and the live rate.
void update_title(bool map_shown = false) {
    std::string title = "Vespra - " + trimmed(SETTINGS.CfgFile.view());
    const std::string map = trimmed(MAPATTRIB.MapTitle.view());
    if (!map.empty()) title += " - " + map;
    if (map_shown) title += " - " + map_instant_text() + live_label();
    platform::set_window_title(title);
}

// The window's close button asks the exit question over whatever is on the screen; when the user
// stays, the screen is put back as it was (the terminal's copy too).
void close_question() {
    const platform::TextScreen saved = platform::text_screen();
    const bool graphics = !platform::text_mode();
    platform::set_text_mode(true);
    platform::console_write("\x1b[1;44;37m");
    run_exit_dialogue();
    platform::text_restore(saved);
    platform::terminal_write(platform::text_repaint(saved));
    if (graphics) platform::set_text_mode(false);
}

}  // namespace

// One complete map from the current settings: geometry, plot file, screen, grid, sky, tracks, land.
void draw_sky_map() {
    update_title(true);
    map_geometry();
    const PageFrameRec& f = PAGEFRAME;

    frame_epoch_label();
    if (RedrawPending) {
        GRAPHOFF();
        RedrawPending = false;
    }
    GRAPHON();
    declutter_begin();
    // The setting asks for a plot file; from here on the drawing asks whether one is open.
    if (PENSTATE.HPGL) INITIALIZELASER();
    PENTHICK(1.0f);
    PENCOLOR(2);
    plot_map_frame();
    PENTHICK(0.3f);
    PENCOLOR(1);
    draw_screen_frame();

    pen_ink(colour::LightCyan);
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RGRID(MAPATTRIB.DelRA / 15.0, MAPATTRIB.DelDec); break;
        case ProjectionKind::Stereographic: AGRID(MAPATTRIB.DelRA, MAPATTRIB.DelDec); break;
        case ProjectionKind::Polar: PGRID(MAPATTRIB.DelRA / 15.0, MAPATTRIB.DelDec); break;
    }

    if (plot_file_open()) {
        WINDOW(f.XMin, f.YMin, f.XMax, f.YMax);
        SETSIZE(0.10f, 0.16f);
    }

    DRAWSKY(false);

    bool abort = false;
    if (SETTINGS.PlotMode == PlotModeKind::Rocket) TRACKS(-1, abort);
    if (SETTINGS.PlotMode == PlotModeKind::Satellites) {
        if (SATLIST.AllSats) {
            SCREENCOLOR(colour::LightGreen);
            OUTPUT1(0, 0, "Tracking all satellites in " + SETTINGS.EphemFile.str());
            ALLTRACKS(false);
        } else {
            for (int16_t slot = 1; slot <= 10; ++slot) {
                if (!has_elements(SATLIST.SatStatus[slot])) continue;
                select_slot_model(slot);
                TRACKS(slot, abort);  // an ESC ends only this track
                sat_now(slot);
                warn_near_model(SATMODEL, SATLIST.SatName[slot].view(), SATLIST.NORAD[slot].view());
            }
            screen_element_ages();
        }
    }

    if (MAPATTRIB.Projection == ProjectionKind::Stereographic && LANDOPTS.DrawLand) LAND();
    // Labels of bodies, stars and deep-sky objects are placed once every mark is drawn.
    declutter_end();

    if (plot_file_open()) {
        WINDOWOFF();
        PENUP();
        plot_captions();
        if (SETTINGS.PlotMode == PlotModeKind::Satellites) plot_legend({{12, "sunlit"}, {9, "in the earth's shadow"}});
        CLOSELASER();
    }
    // The finished map keeps no progress message; the prompt that follows takes the row.
    OUTPUT1(0, 0, "");
    const std::string png = platform::map_finished();
    if (!png.empty()) write_con(" " + ANSICODES.Red.str() + png + ANSICODES.White.str());
}

namespace {

void draw_map() { draw_sky_map(); }

// The wait after a map. True when the map is to be drawn again: the time keys, live mode and the
// mouse changed it, or re-centring moved the centre.
bool after_map() {
    if (script_pending()) return script_map_keys();
    bool prompt = true;
    for (;;) {
        if (prompt) {
            SCREENCOLOR(colour::LightGreen);
            map_message(0, map_prompt());
        }
        LastKey = WAITKEY();
        switch (map_key(LastKey)) {
            case MapAction::Redraw: return true;
            case MapAction::Prompt: prompt = true; continue;
            case MapAction::Keep: prompt = false; continue;
            case MapAction::Other: break;
        }
        if (!recenter_key(LastKey)) return false;
        MOUSE(RedrawPending);
        return RedrawPending;
    }
}

}  // namespace

void draw_map_again() {
    platform::hold_presentation(true);
    draw_sky_map();
    platform::hold_presentation(false);
}

bool recenter_key(int16_t key) {
    return (key >= KEYCODES.HomeKey && key <= KEYCODES.PgDnKey) || key == KEYCODES.PlusKey || key == KEYCODES.MinusKey;
}

void VESPRA(std::string_view tail) {
    RedrawPending = false;

    PAGEFRAME.Height = 7125.0;
    PAGEFRAME.Width = 9120.0;
    PAGEFRAME.XMin = 450;
    PAGEFRAME.XMax = 450 + 9120;
    PAGEFRAME.CenterX = 9120 / 2 + 450;

    std::string name;
    if (config_name(tail, name)) set_cfg_path(trim_blanks(tail).empty() ? default_cfg_path() : name);

    // With a display the window is the program's screen from the start: the configuration reader's
    // messages show in it already.
    platform::set_close_handler(close_question);
    if (platform::display_available()) platform::window_open();
    GETCONFIG();
    if (update_due(update_settings(), UPDATE.UpdateAge)) update_at_start();
    update_title();
    SGPINIT();
    // The title screen is an animation for the window; with no window nobody would see it.
    if (!script_pending() && platform::display_available()) INTROSCREEN();

    for (;;) {
        update_title();
        MAINMENU();
        draw_map();
        while (after_map()) {
            // Track plotting leaves the dynamical time at another instant.
            if (SETTINGS.PlotMode != PlotModeKind::StarMap) JDTOTC(SITETIME.JD);
            if (RedrawPending) draw_map();
            else draw_map_again();
        }
        GRAPHOFF();
    }
}
