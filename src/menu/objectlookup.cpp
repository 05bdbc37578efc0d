#include "menu/objectlookup.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "astro/angles.h"
#include "astro/cbody.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/precess.h"
#include "graphics/labels.h"
#include "sgp/uppercase.h"
#include "sky/catalog.h"
#include "sky/listread.h"
#include "state/astro.h"
#include "state/console.h"
#include "state/constants.h"
#include "state/fixedtext.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "state/sky.h"

namespace {

constexpr int kIndexRecordLength = 5;

std::string upper(std::string_view s) {
    std::string out(s.size(), ' ');
    UPPERCASE(s, out);
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Precesses a place in hours and degrees from the mean equinox of jd0 to the map's equinox.
void precess_hours(double& ra, double& dec, double jd0) {
    double a, d;
    PRECESS(ra * 15.0 * ANGLECONST.DegToRad, dec * ANGLECONST.DegToRad, jd0, a, d);
    ra = a * ANGLECONST.RadToDeg / 15.0;
    dec = d * ANGLECONST.RadToDeg;
}

// Catalogue number n through the index: the index records ascend by number and are read from the
// first until one is not below n.
bool find_by_number(int32_t n, double& ra, double& dec) {
    std::string catalogue = star_file_path();
    if (catalogue.empty()) return false;
    std::ifstream index(index_file_name(catalogue), std::ios::binary);
    if (!index) return false;
    unsigned char r[kIndexRecordLength];
    int32_t record = 0;
    for (;;) {
        if (!index.read(reinterpret_cast<char*>(r), kIndexRecordLength)) return false;
        int32_t number = int32_t(r[0]) * 10000 + int16_t(uint16_t(r[1] | (r[2] << 8)));
        if (number < n) continue;
        if (number > n) return false;
        record = uint16_t(r[3] | (r[4] << 8));
        break;
    }
    StarRecord star;
    {
        OpenCatalogue cat(catalogue);
        if (!cat.ok() || !read_star(record, false, star)) return false;
    }
    ra = star.RA;
    dec = star.Dec;
    if (REDUCTIONS.Precess) precess_hours(ra, dec, SETTINGS.CatJD);
    return true;
}

// The Sun, the Moon or a planet by the first 7 characters of its name, any case.
bool find_body(std::string_view text, double& ra, double& dec) {
    std::string key = upper(text);
    key.resize(7, ' ');
    for (int16_t slot = 1; slot <= 10; ++slot) {
        std::string name = upper(PLANETTAB.Name[slot].view());
        if (name != key) continue;
        int16_t code = static_cast<int16_t>(slot - 2);
        if (code > 2) ++code;
        JDTOTC(SITETIME.JD);
        float radius;
        double dist;
        if (code != -1) CBODY(-1, ra, dec, radius, dist);  // the bodies need the Sun of the instant
        CBODY(code, ra, dec, radius, dist);
        return true;
    }
    return false;
}

// A star of the star-name file whose name begins with the text, or whose designation begins the text.
bool find_by_name(std::string_view text, double& ra, double& dec) {
    std::string path = sky_text_path("STARNAME.TXT");
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string line;
    double year;
    if (!std::getline(in, line) || !read_equinox_record(line, year)) return false;
    const double jd0 = JULIAN(static_cast<int16_t>(nint(year)), 1, 1);
    const std::string key = upper(trim_right(text));
    while (std::getline(in, line)) {
        std::string id, name;
        double mag;
        if (!read_object_record(line, id, name, ra, dec, mag)) continue;
        const std::string uname = upper(trim_right(name)), uid = upper(trim_right(id));
        // An empty designation would begin every text; only a real one counts.
        if (starts_with(uname, key) || (!uid.empty() && starts_with(key, uid))) {
            precess_hours(ra, dec, jd0);
            return true;
        }
    }
    return false;
}

// "d° m' s.s\"" with degrees in dw places: the sexagesimal part of the labels.
std::string dms(double x, int dw) {
    int16_t d, m;
    float s;
    DECTODMS(x, d, m, s);
    return format_i(d, dw) + ANSICODES.Degree.str() + format_i(m, 2) + "'" + format_f(s, 4, 1) + "\"";
}

// A number text cut after its last significant digit.
std::string cut(const std::string& number) {
    int16_t n;
    NUMLEN(n, number);
    return number.substr(0, static_cast<std::size_t>(n > 0 ? n : 0));
}

}  // namespace

std::string index_file_name(std::string_view catalogue) {
    std::size_t slash = catalogue.find_last_of('/');
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = catalogue.find('.', start);
    return std::string(catalogue.substr(0, dot)) + ".IDX";
}

void OBJECTCOORDS(std::string_view text, double& ra, double& dec) {
    ra = -1.0;
    if (trim_right(text).find_first_not_of(' ') == std::string_view::npos) return;
    // Only a reply that is one whole number is a catalogue number: "58 Per" is a designation.
    std::string_view t = trim_right(text);
    t.remove_prefix(t.find_first_not_of(' '));
    int32_t n;
    bool found;
    if (t.find_first_of(" ,") == std::string_view::npos && read_long(t, n)) found = find_by_number(n, ra, dec);
    else found = find_body(text, ra, dec) || find_by_name(text, ra, dec);
    if (!found) ra = -1.0;
}

void COORDSLABEL(std::string& text) {
    const std::string degree = ANSICODES.Degree.str();
    if (MAPATTRIB.Projection == ProjectionKind::Stereographic) {
        const double az = ALTAZVIEW.Azim, el = ALTAZVIEW.Elev;
        if (MAPFLAGS.HDMS)
            text = "Az " + dms(az + 0.00001, 3) + "  Elev " + (el < 0 ? "-" : "+") + dms(std::abs(el) + 0.00001, 2);
        else text = "Az " + format_f(az, 8, 4) + degree + "  Elev " + format_sf(el, 8, 4) + degree;
        return;
    }
    const double ra = MAPATTRIB.RA, dec = MAPATTRIB.Dec;
    if (MAPFLAGS.HDMS) {
        int16_t h, m;
        float s;
        DECTODMS(ra + 0.000001, h, m, s);
        text = "RA " + format_i(h, 2) + "h " + format_i(m, 2) + "m " + format_f(s, 5, 2) + "s  Decl " +
               (dec < 0 ? "-" : "+") + dms(std::abs(dec) + 0.00001, 2);
    } else {
        text = "RA " + cut(format_f(ra, 9, 6)) + "  Decl " + cut(format_sf(dec, 9, 5));
    }
}
