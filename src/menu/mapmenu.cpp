#include "menu/mapmenu.h"

#include <cmath>
#include <string>

#include "astro/altaz.h"
#include "config/configkeys.h"
#include "graphics/console.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "menu/objectlookup.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/settings.h"

using namespace menuio;

namespace {

void line(int row, const std::string& text) { write_con("+" + at(row, 10) + text); }
void prompt(const std::string& text) { write_con(" " + blanks(9) + text); }
void error_line(const std::string& text) { red_line(10, text); }

std::string pad(std::string s, std::size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

bool stereographic() { return MAPATTRIB.Projection == ProjectionKind::Stereographic; }

void draw_map_menu() {
    if (MAPATTRIB.DelRA < 0) MAPATTRIB.DelRA = 0;
    if (MAPATTRIB.DelDec < 0) MAPATTRIB.DelDec = 0;
    const std::string projection(projection_word(MAPATTRIB.Projection));
    const char* planets = MAPFLAGS.LabelStars ? "& bright star names" : MAPFLAGS.LabelPlanet ? "names" : "initials";
    std::string centre;
    COORDSLABEL(centre);
    centre = pad(centre.substr(0, 36), 36);

    write_con("+" + at(3, 30) + green() + "MAP ATTRIBUTES MENU");
    line(5, white() + "F1  Map Type: " + cyan() + projection + white() + erase_eol());
    line(6, "F2  Map Center: " + cyan() + centre + white());
    std::string grid = "No Grid";
    if (MAPATTRIB.DelRA != 0 || MAPATTRIB.DelDec != 0)
        grid = "RA " + format_f(MAPATTRIB.DelRA, 6, 2) + degree() + "  DEC " + format_f(MAPATTRIB.DelDec, 6, 2) +
               degree();
    line(7, "F3  Grid Spacing: " + cyan() + grid + white());
    std::string fov;
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular:
            fov = "F4  RA Plot Width: " + cyan() + format_f(MAPATTRIB.RFOV, 6, 3) + " hours" + white();
            break;
        case ProjectionKind::Stereographic:
            fov = "F4  Vertical Field of View: " + cyan() + format_f(ALTAZVIEW.SFOV, 6, 2) + degree() + white();
            break;
        case ProjectionKind::Polar:
            fov = "F4  Vertical Field of View: " + cyan() + format_f(MAPATTRIB.PFOV, 6, 2) + degree() + white();
            break;
    }
    line(8, fov + erase_eol());
    line(9, "F5  Star Map Title: " + cyan() + MAPATTRIB.MapTitle.str() + white());
    line(10, std::string("F6  Label planet ") + planets + erase_eol());
    line(11, "F7  Sun/Moon/Planets: " + cyan() +
                 (MAPFLAGS.TrueSize ? "Actual size at any zoom" : "Oversized at low zoom  ") + white());
    int next = 12;
    if (stereographic()) {
        line(12, std::string("F8  ") + (LANDOPTS.Occult ? "Occult" : "Show  ") + " objects below horizon  ");
        line(13, std::string("F9  Land features ") + (LANDOPTS.DrawLand ? "On " : "Off"));
        line(14, "F10 Edit land-feature file list");
        next = 15;
    }
    line(next, " A  Angle type: " + cyan() + (MAPFLAGS.HDMS ? "DD:MM:SS" : "Decimal ") + white());
    line(next + 1, " L  Labels: " + cyan() +
                       (MAPFLAGS.Declutter ? "Kept clear of each other" : "As designed, may overlap") + white());
    line(next + 2,
         " C  Constellations: " + cyan() + (MAPFLAGS.Constellations ? "Lines and names" : "None           ") + white());
    line(next + 3, "ENT Return to Main Menu");
}

// A reply line; false when it is blank or cancelled with ESC.
bool ask(const std::string& question, std::size_t length, std::string& reply) {
    prompt(question);
    GETSTRING(reply, length);
    return !blank(reply);
}
// A reply line that may be empty; false when cancelled with ESC.
bool ask_text(const std::string& question, std::size_t length, std::string& reply) {
    prompt(question);
    return GETSTRING(reply, length);
}

void ask_grid() {
    std::string reply;
    if (!ask("Enter RA,Decl grid spacing in degrees (0,0 = no grid): ", 40, reply)) return;
    double v[2];
    if (!read_reals(reply, v, 2)) {
        error_line("Invalid numeric.");
        DELAY(1.5f);
        return;
    }
    MAPATTRIB.DelRA = v[0];
    MAPATTRIB.DelDec = v[1];
}

// The field of view: the plot width in hours of a Rectangular map, else the vertical field in degrees;
// asked until valid or empty.
void ask_field() {
    const bool rect = MAPATTRIB.Projection == ProjectionKind::Rectangular;
    for (;;) {
        std::string reply;
        if (!ask(rect ? "Enter RA width of plot in hours: " : "Enter vertical field of view (degrees): ", 40, reply))
            return;
        double v;
        if (!read_real(reply, v)) {
            error_line("Invalid numeric.");
        } else if (rect && (v <= 0 || v > 24)) {
            error_line("Plot width out of range.");
        } else if (!rect && v <= 0) {
            error_line("Field of view must be > 0");
        } else if (!rect && v > 180) {
            error_line("Field of view must be <= 180");
        } else {
            if (rect) MAPATTRIB.RFOV = v;
            else if (stereographic()) ALTAZVIEW.SFOV = v;
            else MAPATTRIB.PFOV = v;
            return;
        }
        DELAY(1.5f);
    }
}

// Minutes and optional seconds "m[:s]" added to a whole part: false when one does not read or is out
// of 0..60.
bool add_sexagesimal(std::string_view text, double& fraction) {
    const std::size_t q = text.find(':');
    double m, s = 0;
    if (!read_real(text.substr(0, q), m) || m < 0 || m >= 60) return false;
    if (q != std::string_view::npos && !blank(text.substr(q + 1)))
        if (!read_real(text.substr(q + 1), s) || s < 0 || s >= 60) return false;
    fraction = m / 60.0 + s / 3600.0;
    return true;
}

// The map centre question; returns once a centre was taken or the reply was empty.
void ask_centre() {
    const char* second = stereographic() ? "azimuth (0-360), elevation (-90 to +90): "
                         : MAPFLAGS.HDMS ? "R.A. (hh:mm:ss.s), Dec (dd:mm:ss.s): "
                                         : "decimal R.A. (hrs), decimal Dec (deg): ";
    for (;;) {
        prompt("Enter name or SAO/XZ # of celestial object to center on, or");
        prompt(second);
        std::string reply;
        GETSTRING(reply, 36);
        if (blank(reply)) return;
        std::string error;
        if (reply.find(',') == std::string::npos) {
            double ra, dec;
            OBJECTCOORDS(reply, ra, dec);
            if (ra < 0) {
                error = "Object name/number not found.";
            } else if (stereographic()) {
                GETALTAZ(ra, dec, -1.0, ALTAZVIEW.Azim, ALTAZVIEW.Elev);
            } else {
                MAPATTRIB.RA = ra;
                MAPATTRIB.Dec = dec;
            }
        } else if (stereographic()) {
            double v[2];
            if (!read_reals(reply, v, 2)) {
                error = "Invalid numeric.";
            } else if (v[0] < 0 || v[0] > 360 || std::abs(v[1]) > 90) {
                error = "Azimuth or elevation out of range.";
            } else {
                ALTAZVIEW.Azim = v[0];
                ALTAZVIEW.Elev = v[1];
            }
        } else {
            int code = radec_reply(reply, MAPATTRIB.RA, MAPATTRIB.Dec);
            if (code == 1) error = "Missing colon or RA out of range.";
            if (code == 2) error = "Missing colon or Dec out of range.";
        }
        if (error.empty()) return;
        error_line(error);
        DELAY(2.0f);
        CLEAREOP(19);
    }
}

void ask_land_files() {
    write_con(" Current land-feature file list:");
    write_con(" \"" + LANDOPTS.LandFiles.str() + "\"");
    write_con(" Enter new file list (files separated by commas):");
    write_con(" > ");
    std::string reply;
    if (GETSTRING(reply, 70)) LANDOPTS.LandFiles = reply;
}

}  // namespace

int radec_reply(std::string_view text, double& ra, double& dec) {
    const std::size_t c = text.find(',');
    if (c == std::string_view::npos) return 1;
    const std::size_t p = text.find(':');
    double hours;
    if (p != std::string_view::npos && p < c) {
        double fraction;
        if (!read_real(text.substr(0, p), hours) || !add_sexagesimal(text.substr(p + 1, c - p - 1), fraction)) return 1;
        hours += fraction;
    } else if (!read_real(text.substr(0, c), hours)) {
        return 1;
    }
    if (hours < 0 || hours >= 24) return 1;

    // The sign of the declination is that of its text, so "-0:30" is half a degree south.
    std::string_view d = text.substr(c + 1);
    const std::size_t q = d.find(':');
    double degrees;
    if (!read_real(d.substr(0, q), degrees) || std::abs(degrees) > 90) return 2;
    const std::size_t first = d.find_first_not_of(' ');
    const bool south = first != std::string_view::npos && d[first] == '-';
    if (q != std::string_view::npos) {
        double fraction;
        if (!add_sexagesimal(d.substr(q + 1), fraction)) return 2;
        degrees = south ? degrees - fraction : degrees + fraction;
    }
    if (std::abs(degrees) > 90) return 2;
    ra = hours;
    dec = degrees;
    return 0;
}

void MAPMENU() {
    // Answers that change the menu's layout or fill its lower rows draw it again on a cleared screen;
    // a switch is drawn over the old screen.
    auto whole = [](void (*ask)()) {
        return [ask] {
            ask();
            return MenuStep::Whole;
        };
    };
    // The keys of the horizon map's own rows ring the bell on the other maps.
    auto horizon_only = [](MenuAction action) {
        return [action] { return stereographic() ? action() : MenuStep::Bell; };
    };
    FunctionKeyMenu menu;
    menu.row = 19;
    menu.draw = draw_map_menu;
    menu.redraw = MenuStep::Home;
    menu.actions = {
        whole([] {
            MAPATTRIB.Projection = MAPATTRIB.Projection == ProjectionKind::Rectangular ? ProjectionKind::Polar
                                   : MAPATTRIB.Projection == ProjectionKind::Polar     ? ProjectionKind::Stereographic
                                                                                       : ProjectionKind::Rectangular;
        }),
        whole(ask_centre),
        whole(ask_grid),
        whole(ask_field),
        whole([] {
            std::string reply;
            if (ask_text("Enter title: ", 70, reply)) MAPATTRIB.MapTitle = reply;
        }),
        [] {
            if (MAPFLAGS.LabelStars) {
                MAPFLAGS.LabelStars = MAPFLAGS.LabelPlanet = false;
            } else {
                MAPFLAGS.LabelStars = MAPFLAGS.LabelPlanet;
                MAPFLAGS.LabelPlanet = true;
            }
        },
        [] { MAPFLAGS.TrueSize = !MAPFLAGS.TrueSize; },
        horizon_only([] { LANDOPTS.Occult = !LANDOPTS.Occult; }),
        horizon_only([] { LANDOPTS.DrawLand = !LANDOPTS.DrawLand; }),
        horizon_only(whole(ask_land_files)),
    };
    menu.letters = {{'A', [] { MAPFLAGS.HDMS = !MAPFLAGS.HDMS; }},
                    {'L', [] { MAPFLAGS.Declutter = !MAPFLAGS.Declutter; }},
                    {'C', [] { MAPFLAGS.Constellations = !MAPFLAGS.Constellations; }}};
    run_function_key_menu(menu);
}
