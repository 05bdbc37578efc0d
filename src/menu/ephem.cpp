#include "menu/ephem.h"

#include <cmath>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "astro/julian.h"
#include "graphics/console.h"
#include "sgp/catalogue.h"
#include "sgp/elementreader.h"
#include "sgp/elements.h"
#include "sgp/selectelems.h"
#include "sgp/uppercase.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/numfmt.h"
#include "state/settings.h"

std::string DAYTODATE(int16_t year, double day) {
    static const int short_year[11] = {32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    static const int leap_year[11] = {32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336};
    const int* first = DAYSIN(year) == 365 ? short_year : leap_year;
    // A day read from a damaged set may be far out of range; kept within int, its day of month shows
    // as asterisks like any other field too wide for its columns.
    if (!(std::fabs(day) < 1e6)) day = std::copysign(1e6, day);
    int month = 1;
    while (month <= 11 && first[month - 1] <= day) ++month;
    if (month >= 2) day = day - first[month - 2] + 1;

    int dom = static_cast<int>(day);
    const double hours = (day - dom) * 24.0 + 0.000138889;
    int hour = static_cast<int>(hours);
    const double minutes = (hours - hour) * 60.0;
    const int minute = static_cast<int>(minutes);
    const int second = static_cast<int>((minutes - minute) * 60.0);
    if (hour == 24) {
        ++dom;
        hour = 0;
    }
    std::string text = format_i(month, 2) + "/" + format_i(dom, 2) + " " + format_i(hour, 2) + ":" +
                       format_i(minute, 2) + ":" + format_i(second, 2);
    if (text[9] == ' ') text[9] = '0';
    if (text[12] == ' ') text[12] = '0';
    for (std::size_t tens : {6u, 3u, 0u})
        if (text[tens] == ' ') text = text.erase(tens, 1) + " ";
    return text;
}

void DEBUG(int32_t number, int16_t year, double day, double incl, double node, double ecc, double argp, double meananom,
           double meanmotion, double ndot2, double nddot6, double bstar, std::string_view name,
           std::string_view catalogue) {
    const std::string indent(5, ' ');
    auto line = [&](std::string_view label, const std::string& value) {
        std::string padded(label);
        if (padded.size() < 24) padded.resize(24, ' ');
        write_con(" " + indent + padded + value);
    };
    const std::string trimmed(trim_right(name));
    CLEARSCREEN();
    write_con("");
    const std::string shown = catalogue.empty() ? catalogue_text(number) : std::string(catalogue);
    write_con(" " + indent + "Object Number:" + std::string(10, ' ') + shown);
    write_con(" " + indent + "Object name:" + std::string(12, ' ') + trimmed);
    line("Epoch year:", format_i(year, 4));
    const std::string date(trim_right(DAYTODATE(year, day)));
    line("Epoch day/date:", format_f(day, 12, 8) + " [" + date + "]");
    line("Inclination:", format_f(incl, 8, 4));
    line("Right Ascension:", format_f(node, 8, 4));
    line("Eccentricity:", format_f(ecc, 8, 7));
    line("Argument of perigee:", format_f(argp, 8, 4));
    line("Mean anomaly:", format_f(meananom, 8, 4));
    line("Mean motion (revs/day): ", format_f(meanmotion, 11, 8));
    line("Mean motion of accel.:  ", format_f(ndot2, 11, 9));
    line("Mean motion 2nd deriv.: ", format_f(nddot6, 12, 10));
    line("SGP4 drag coefficient:  ", format_f(bstar, 11, 9));
    write_con(" ");
    write_con(" ");
}

namespace {

// The key is numeric when its first blank- or comma-separated item is an integer (32 bits) or a
// catalogue number in the Alpha-5 form ("A0001").
bool numeric_key(std::string_view key, int32_t& number) {
    std::size_t i = 0;
    while (i < key.size() && key[i] == ' ') ++i;
    std::size_t j = i;
    while (j < key.size() && key[j] != ' ' && key[j] != ',') ++j;
    if (j == i) return false;
    return read_int_field(key.substr(i, j - i), number) || read_catalogue(key.substr(i, j - i), number);
}

std::string without_trailing_blanks(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

const std::string Indent9(9, ' ');

void red_message(const std::string& indent, const std::string& text) {
    write_con(" " + std::string(ANSICODES.Red.view()) + indent + text);
}

// One pass over the element file: the sets that match the key, in file order, each decoded in full
// before it is matched; a set that cannot be used is reported and skipped. A number takes the first set
// of that number; a name fragment every set whose name holds it (at most kMostMatches + 1 are kept).
constexpr std::size_t kMostMatches = 12;

std::vector<ElementEntry> scan_file(ElementReader& file, bool numeric, int32_t number, const std::string& ukey,
                                    const std::string& fileName, bool all) {
    std::vector<ElementEntry> found;
    ElementEntry e;
    while (file.next(e)) {
        std::string name = e.Name;
        name.resize(50, ' ');
        std::string uname(50, ' ');
        UPPERCASE(name, uname);

        if (!e.Error.empty()) {
            red_message(Indent9, element_error_text(e, fileName));
            DELAY(1.5f);
        } else if (numeric ? e.Fields.Norad == number : uname.find(ukey) != std::string::npos) {
            if (found.size() <= kMostMatches) found.push_back(std::move(e));
            if (numeric || !all) break;
        }
    }
    if (!file.error().empty()) {
        red_message(Indent9, "Error: " + file.error() + " in " + fileName + ".");
        DELAY(1.5f);
    }
    return found;
}

// "25544  ISS (ZARYA)               epoch 1/20/2018 21:33": one row of the pick list.
std::string match_row(std::size_t index, const ElementEntry& e) {
    const ElementFields& f = e.Fields;
    const int16_t year = epoch_year(f.Year);
    std::string date(trim_right(DAYTODATE(year, f.EpochDay)));
    const std::size_t blank = date.find(' ');
    const std::string time = date.substr(blank, date.rfind(':') - blank);  // hours and minutes
    date = date.substr(0, blank) + "/" + std::to_string(year) + time;
    std::string name = without_trailing_blanks(e.Name).substr(0, 28);
    name.resize(28, ' ');
    std::string number = without_trailing_blanks(e.Catalogue);
    number.resize(7, ' ');
    return format_i(static_cast<long long>(index), 2) + ". " + number + name + " epoch " + date;
}

// Several sets hold the name: the user picks one by its row number. Returns its index, or -1 when the
// reply is empty (the name is asked again).
int pick_match(const std::vector<ElementEntry>& found) {
    const std::size_t shown = std::min(found.size(), kMostMatches);
    write_con(" " + Indent9 + std::to_string(shown) + (found.size() > shown ? "+" : "") + " sets match:");
    for (std::size_t i = 0; i < shown; ++i) write_con(" " + Indent9 + match_row(i + 1, found[i]));
    if (found.size() > shown) write_con(" " + Indent9 + "(more sets match: type more of the name to see them)");
    for (;;) {
        write_con(" " + Indent9 + "Pick 1-" + std::to_string(shown) + " (return to type another name): ");
        std::string reply;
        GETSTRING(reply, 3);
        if (without_trailing_blanks(reply).empty()) return -1;
        int32_t n = 0;
        if (read_int_field(reply, n) && n >= 1 && n <= static_cast<int32_t>(shown)) return n - 1;
        red_message(Indent9, "Not a number from 1 to " + std::to_string(shown) + ".");
    }
}

void store_slot(int16_t slot, const ElementEntry& e) {
    const ElementFields& f = e.Fields;
    const ElementSet s = convert_elements(f);
    SATLIST.SatName[slot] = e.Name;
    SATLIST.NORAD[slot] = e.Catalogue;
    store_slot_set(slot, s);
    SATLIST.SatStatus[slot] = SlotStatus::Loaded;
    if (SATLIST.Autopoint == slot) SATLIST.Autopoint = 0;
}

}  // namespace

void EPHEM(int16_t mode, int16_t slot, bool& quit) {
    quit = false;
    const bool interactive = mode == 0;
    const std::string fileName = SETTINGS.EphemFile.str();
    for (;;) {
        std::string key;
        if (interactive) {
            write_con(" " + std::string(ANSICODES.White.view()) + Indent9 + "Satellite name/number for index #" +
                      format_i(slot, 2) + " (return to quit): ");
            GETSTRING(key, 50);
            if (without_trailing_blanks(key).empty()) {
                quit = true;
                return;
            }
        } else {
            key = SATLIST.NORAD[slot].blank() ? SATLIST.SatName[slot].str() : SATLIST.NORAD[slot].str();
        }
        key = without_trailing_blanks(key);
        std::string ukey(key.size(), ' ');
        UPPERCASE(key, ukey);
        int32_t number = 0;
        const bool numeric = numeric_key(ukey, number);

        std::vector<ElementEntry> matches;
        {
            ElementReader file;
            if (!file.open(fileName)) {
                red_message(std::string(10, ' '), "Error: Ephemeris file " + fileName + " not found.");
                DELAY(2.0f);
                quit = true;
                return;
            }
            matches = scan_file(file, numeric, number, ukey, fileName, interactive);
        }
        int picked = matches.empty() ? -1 : 0;
        if (matches.size() > 1) {
            picked = pick_match(matches);
            if (picked < 0) continue;
        }
        if (picked >= 0) {
            const ElementEntry& found = matches[static_cast<std::size_t>(picked)];
            store_slot(slot, found);
            const ElementFields& f = found.Fields;
            if (interactive) {
                SATTIMES.SatJD[slot] = SATTIMES.SatJD[11];
                SATTIMES.SatDur[slot] = SATTIMES.SatDur[11];
                DEBUG(f.Norad, epoch_year(f.Year), f.EpochDay, f.Incl, f.Node, f.Ecc, f.ArgPerigee, f.MeanAnomaly,
                      f.MeanMotion, f.NDot2, f.NDDot6, f.BStar, found.Name, found.Catalogue);
            }
            // After the listing, which clears the console.
            for (const std::string& w : found.Warnings)
                write_con(" " + std::string(ANSICODES.Yellow.view()) + Indent9 +
                          element_warning_text(found, w, fileName) + std::string(ANSICODES.White.view()));
            return;
        }

        if (numeric) red_message(Indent9, "Object #" + catalogue_text(number) + " not found in " + fileName + ".");
        else red_message(Indent9, "Satellite \"" + key + "\" not found in " + fileName + ".");
        if (!interactive) {
            SATLIST.SatStatus[slot] = SlotStatus::NotFound;
            if (SATLIST.Autopoint == slot) SATLIST.Autopoint = 0;
            DELAY(1.5f);
            return;
        }
        write_con("");
    }
}
