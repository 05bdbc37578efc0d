#include "menu/sitemenu.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

#include "astro/setinstant.h"
#include "astro/timezone.h"
#include "astro/zonecities.h"
#include "config/setsite.h"
#include "graphics/console.h"
#include "menu/functionmenu.h"
#include "menu/menuio.h"
#include "platform/datapath.h"
#include "platform/platform.h"
#include "sgp/uppercase.h"
#include "state/astro.h"
#include "state/charset.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "tracks/sharedstart.h"

using namespace menuio;

namespace {

std::string altitude_text(float alt) {
    if (std::abs(alt) < 10000.0f) return format_si(static_cast<long long>(alt), 5) + " m";
    if (std::abs(alt) < 100000.0f) return format_sf(alt / 1000.0, 6, 2) + " km";
    return format_sf(alt / 1000.0, 8, 2) + " km";
}

// The city file in use: the path where the name was found, or the name itself when found nowhere
// (F8 then creates it).
std::string city_path() {
    const platform::DataFile file = platform::find_data_file(SETTINGS.CityFile.str());
    return file.found() ? file.path : SETTINGS.CityFile.str();
}

// The city file as the menu shows it: the path used, its start cut to fit the line.
std::string city_shown() {
    const platform::DataFile file = platform::find_data_file(SETTINGS.CityFile.str());
    return platform::shortened_path(file.found() ? file.path : SETTINGS.CityFile.str() + " (not found)", 54);
}

void draw_site_menu() {
    auto line = [](int row, int column, const std::string& text) { write_con("+" + at(row, column) + text); };
    line(4, 28, green() + "OBSERVER SITE INFORMATION");
    line(6, 10, white() + "City File name: " + cyan() + city_shown() + white());
    line(7, 10, "Ground site name: " + cyan() + SETTINGS.SiteName.str() + white());
    if (SETTINGS.ZoneName.blank())
        line(8, 10, "Local Timezone Hour: " + cyan() + zone_text(SETTINGS.Zone, 3) + white());
    else
        line(8, 10,
             "Local Timezone: " + cyan() + SETTINGS.ZoneName.str() + " (" + zone_label_at(SITETIME.JD) + ")" + white());
    line(9, 10,
         "Site coordinates: " + cyan() + "Lat " + format_f(SETTINGS.Lat, 8, 4) + degree() + "  Long " +
             format_f(SETTINGS.Long, 9, 4) + degree() + "  Alt " + altitude_text(SETTINGS.Alt) + white());
    const char* left[] = {"F1  Change City File name", "F2  Change site name", "F3  Change site latitude",
                          "F4  Change site longitude", "F5  Change site altitude"};
    const char* right[] = {"F6  Change timezone hour", "F7  Search for site in City File",
                           "F8  Save current site to City File", "ENT Return to Main Menu"};
    for (int i = 0; i < 5; ++i) line(11 + i, 9, left[i]);
    for (int i = 0; i < 4; ++i) line(11 + i, 38, right[i]);
}

// Latitude (F3) or longitude (F4): true when the value changed.
bool ask_angle(const char* what, double& value, int width, double limit) {
    double v;
    if (!ask_real(" " + blanks(24) + "Enter " + what + " [" + format_f(value, width, 4) + degree() + "]: ", v, 17))
        return false;
    if (v < -limit || v > limit) {
        std::string name = what;
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        const std::string l = std::to_string(static_cast<int>(limit));
        red_message(25, name + " must be from -" + l + " to " + l + ".", 17);
        return false;
    }
    value = v;
    SETSITE(SETTINGS.Lat, SETTINGS.Long, SETTINGS.Alt);
    return true;
}

// One city-file line: the name between the opening quote and the first quote-comma pair, then
// longitude, latitude and altitude. False when the line has no quote-comma pair or its numbers do not
// read as a place on the Earth.
bool parse_city(std::string_view line, std::string& name, double& lon, double& lat, double& alt) {
    const std::size_t p = line.find("\",");
    if (p == std::string_view::npos || p < 1) return false;
    name = std::string(line.substr(1, p - 1)).substr(0, 40);
    double v[3];
    if (!read_reals(line.substr(p + 2), v, 3)) return false;
    if (std::abs(v[0]) > 180.0 || std::abs(v[1]) > 90.0) return false;
    if (std::abs(v[2]) > std::numeric_limits<float>::max()) return false;  // the altitude is a 32-bit real
    lon = v[0];
    lat = v[1];
    alt = v[2];
    return true;
}

// Appends the current site to the city file, created when missing, by replacing the file whole
// (its link, mode and owner kept). A last line without its line end gets one first, so the new site
// never joins it. Returns the message of a failure, empty when the site was added.
std::string append_site() {
    const std::string path = city_path();
    std::string text;
    std::error_code ec;
    // Only a regular file is read: a FIFO under the name would block the read; the save refuses it.
    if (std::filesystem::is_regular_file(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The sites already there are never dropped: a file that cannot be read whole is not replaced.
        if (!in.is_open() || in.bad()) return platform::file_failure("read city file", path, "");
    }
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += pc_to_utf8(city_line()) + '\n';
    std::string why;
    if (platform::save_text_file(path, text, &why) == platform::SaveResult::Saved) return {};
    return platform::file_failure("write city file", path, why);
}

}  // namespace

std::string city_line() {
    return "\"" + SETTINGS.SiteName.str() + "\"," + format_f(SETTINGS.Long, 11, 6) + "," +
           format_f(SETTINGS.Lat, 10, 6) + "," + format_f(SETTINGS.Alt, 8, 0);
}

void NEWZONE() {
    for (;;) {
        const std::string shown = SETTINGS.ZoneName.blank() ? zone_text(SETTINGS.Zone, 3) : SETTINGS.ZoneName.str();
        write_con("+" + blanks(4) + "Enter timezone hours or zone name [" + shown + "]: ");
        std::string line;
        GETSTRING(line, 32);
        if (blank(line)) return;
        double zone;
        if (read_zone(line, zone)) {
            SETTINGS.Zone = zone;
            SETTINGS.ZoneName = "";
            return;
        }
        if (set_zone_name(trim_blanks(line), SITETIME.JD)) return;
        if (read_real(line, zone)) red_line(18, "Value must be from -12 to +14, in quarter hours.");
        else red_line(18, "Not an offset in hours nor a zone name such as America/Denver.");
        write_con("");
    }
}

namespace {

// Offers one match; true when it is accepted.
bool offer(const std::string& shown) {
    write_con("+" + blanks(9) + green() + "Found \"" + shown + "\" -- Accept? [Yes] " + white());
    const bool yes = yes_no(true);
    write_con("");  // the next question or message goes below the answer
    return yes;
}

// The city file's sites whose name holds key (upper case), each offered in turn; true when one was
// taken (then the site is set and the zone, estimated from the longitude, asked for). A missing file is
// reported and leaves the search to the zone cities.
bool search_city_file(const std::string& key) {
    const platform::DataFile file = platform::find_data_file(SETTINGS.CityFile.str());
    if (!file.found()) {
        red_message(10,
                    "City file " + SETTINGS.CityFile.str() + " not found" +
                        platform::tried_suffix(file, SETTINGS.CityFile.str()) + ".",
                    17);
        return false;
    }
    const std::string& path = file.path;
    std::string name;
    double lon = 0, lat = 0, alt = 0;
    bool taken = false;
    {
        std::ifstream in(path);
        std::string line;
        while (!taken && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line = text_line_to_pc(line);
            if (!parse_city(line, name, lon, lat, alt)) continue;
            std::string upper(name.size(), ' ');
            UPPERCASE(name, upper);
            if (upper.find(key) != std::string::npos) taken = offer(std::string(trim_right(name)));
        }
    }
    if (!taken) return false;
    SETTINGS.Long = lon;
    SETTINGS.Lat = lat;
    SETTINGS.Alt = static_cast<float>(alt);
    SETTINGS.SiteName = name;
    const int zone = static_cast<int>((std::abs(lon) + 7.5) / 15.0);
    SETTINGS.Zone = lon < 0 ? -zone : zone;
    SETTINGS.ZoneName = "";
    NEWZONE();
    return true;
}

// The tz database's zone cities whose name or zone holds key, each offered in turn; one taken gives the
// site its coordinates (at sea level) and its zone by name.
bool search_zone_cities(const std::string& key) {
    for (const ZoneCity& c : zone_cities(ZONETABLEPATH)) {
        std::string upper(c.Name.size(), ' '), zone(c.Zone.size(), ' ');
        UPPERCASE(c.Name, upper);
        UPPERCASE(c.Zone, zone);
        if (upper.find(key) == std::string::npos && zone.find(key) == std::string::npos) continue;
        if (!offer(c.Name + " (" + c.Zone + ")")) continue;
        SETTINGS.SiteName = c.Name;
        SETTINGS.Lat = c.Lat;
        SETTINGS.Long = c.Long;
        SETTINGS.Alt = 0.0f;
        set_zone_name(c.Zone, SITETIME.JD);
        return true;
    }
    return false;
}

}  // namespace

void LOCALE(bool& taken, bool& changed) {
    write_con("+" + blanks(9) + "Search for [" + SETTINGS.SiteName.str() + "]: ");
    std::string what;
    GETSTRING(what, 40);
    if (blank(what)) what = SETTINGS.SiteName.str();
    what = std::string(trim_blanks(text_line_to_pc(what)));
    std::string key(what.size(), ' ');
    UPPERCASE(what, key);
    taken = search_city_file(key) || search_zone_cities(key);
    if (!taken) {
        red_message(10, "\"" + what + "\" not found in " + SETTINGS.CityFile.str() + " nor among the zone cities.", 17);
        return;
    }
    changed = false;
    SETSITE(SETTINGS.Lat, SETTINGS.Long, SETTINGS.Alt);
}

namespace {

// F1: a city file that is found is taken, and the menu shows its path.
MenuStep change_city_file() {
    write_con(" " + blanks(9) + "Enter City File name: ");
    bool answered;
    const std::string line = get_file_name(40, answered);
    if (line.empty()) return MenuStep::ClearBelow;
    if (const platform::DataFile file = platform::find_data_file(line); !file.found()) {
        red_message(10, "File " + line + " not found" + platform::tried_suffix(file, line) + ".", 17);
        return MenuStep::ClearBelow;
    }
    SETTINGS.CityFile = line;
    return MenuStep::Whole;
}

// F8: the site goes into the city file once for each new name.
MenuStep save_site(bool& changed) {
    if (!changed) {
        write_con(" " + blanks(18) + yellow() + "Site name has not changed since last save." + white());
        DELAY(1.5f);
    } else if (const std::string failed = append_site(); failed.empty()) {
        changed = false;
    } else {
        red_message(10, failed + ".", 17);
        return MenuStep::Stay;
    }
    return MenuStep::ClearBelow;
}

}  // namespace

void SITEMENU() {
    bool changed = false;  // the site name changed since the last save
    // A changed value draws the menu again on a cleared screen; otherwise only the prompt rows clear.
    auto shown = [](bool rebuild) { return rebuild ? MenuStep::Whole : MenuStep::ClearBelow; };
    FunctionKeyMenu menu;
    menu.row = 17;
    menu.draw = draw_site_menu;
    menu.redraw = MenuStep::ClearBelow;
    menu.actions = {
        change_city_file,
        [&] {
            write_con(" " + blanks(9) + "Enter ground site name: ");
            std::string line;
            GETSTRING(line, 40);
            if (blank(line)) return MenuStep::ClearBelow;
            SETTINGS.SiteName = line;
            changed = true;
            return MenuStep::Whole;
        },
        [&] { return shown(ask_angle("latitude", SETTINGS.Lat, 8, 90.0)); },
        [&] { return shown(ask_angle("longitude", SETTINGS.Long, 9, 180.0)); },
        [&] {
            float alt;
            if (!ask_real("+" + blanks(9) + "Enter altitude above sea level (in meters): ", alt, 17))
                return MenuStep::ClearBelow;
            SETTINGS.Alt = alt;
            SETSITE(SETTINGS.Lat, SETTINGS.Long, SETTINGS.Alt);
            return MenuStep::Whole;
        },
        [&] {
            const double before = SETTINGS.Zone;
            const FixedText<40> name = SETTINGS.ZoneName;
            NEWZONE();
            return shown(SETTINGS.Zone != before || SETTINGS.ZoneName != name);
        },
        [&] {
            bool taken;
            LOCALE(taken, changed);
            return taken ? MenuStep::Whole : MenuStep::Stay;  // LOCALE has cleared its message
        },
        [&] { return save_site(changed); },
    };
    // The map's date and time stay on the site's clock: a new zone moves the instant, and the starts
    // that follow the map move with it.
    menu.on_return = [] {
        SETINSTANT();
        follow_map();
    };
    run_function_key_menu(menu);
}
