#include "menu/lightmenu.h"

#include <string>

#include "config/visible.h"
#include "graphics/console.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "menu/satcommon.h"
#include "menu/starmenu.h"
#include "state/console.h"
#include "state/settings.h"

using namespace menuio;

namespace {

// A constraint that does not apply accepts both of its states, and one that applies accepts at least
// one, so the flags are brought into that form before they are shown.
void normalise_sun(LightingRec& l) {
    if (!l.SunCode) l.SunlitOK = l.UmbraOK = true;
    else if (!l.SunlitOK) l.UmbraOK = true;
}

void normalise_site(LightingRec& l) {
    if (!l.SunAtSite) l.DayOK = l.NightOK = true;
    else if (!l.DayOK) l.NightOK = true;
}

void normalise_moon(LightingRec& l) {
    if (!l.MoonCode) l.MoonlitOK = l.MoonEclipsedOK = true;
    else if (!l.MoonlitOK) l.MoonEclipsedOK = true;
}

// Each switch in words of what it keeps ("Site: dark only"), after its flags are brought into form.
void draw() {
    auto row = [](int r, const std::string& text) { write_con("+" + at(r, 19) + text); };
    normalise_sun(LIGHTING), normalise_site(LIGHTING), normalise_moon(LIGHTING);
    write_con("+" + at(6, 28) + green() + "LIGHTING CONSTRAINT MENU");
    row(8, white() + "F1  Sun on satellite/rocket: " + cyan() + sat_light_words() + white() + erase_eol());
    row(9, "F2  Sun at ground site: " + cyan() + site_light_words() + white() + erase_eol());
    row(10, "F3  Moon on satellite/rocket: " + cyan() + moonlight_words() + white() + erase_eol());
    row(11, " V  Visible passes only: " + cyan() + (LIGHTING.Visible ? "Yes" : "No ") + white());
    row(12, "ENT Return to Main Menu");
}

// No constraint -> day only -> night only -> sunset to midnight -> midnight to sunrise -> no
// constraint; each step uses the flags left by the steps before it.
void next_site_state(LightingRec& l) {
    const bool t = l.NightOK;
    l.NightOK = l.SunAtSite;
    l.SunAtSite = !l.AMOnly;
    l.AMOnly = l.PMOnly;
    l.PMOnly = l.NightOK && l.SunAtSite && !l.DayOK && !l.AMOnly;
    l.DayOK = !l.PMOnly && !l.AMOnly && t;
}

}  // namespace

void LIGHTMENU() {
    LightingRec& l = LIGHTING;
    FunctionKeyMenu menu;
    menu.row = 20;
    menu.draw = draw;
    menu.redraw = MenuStep::Home;
    // The cursor stays hidden while the keys do their work; a wrong key shows it for the bell.
    menu.read_key = menuio::hidden_key;
    menu.bell = [] {
        CURSORON(20);
        bell_at_line_start();
    };
    // A switch changed by hand is no longer the preset.
    menu.actions = {
        [&] {
            set_visible(false);
            TOGGLE(l.SunCode, l.SunlitOK, l.UmbraOK);
        },
        [&] {
            set_visible(false);
            next_site_state(l);
        },
        [&] {
            set_visible(false);
            TOGGLE(l.MoonCode, l.MoonlitOK, l.MoonEclipsedOK);
        },
    };
    menu.letters = {{'V', [&] { set_visible(!l.Visible); }}};
    run_function_key_menu(menu);
}
