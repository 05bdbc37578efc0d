#include "sgp/omm.h"

#include <cmath>
#include <cstdlib>

#include "sgp/catalogue.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A decimal number, the whole text: [sign] digits [. digits] [e [sign] digits], or [sign] . digits.
bool read_number(std::string_view text, double& value) {
    const std::string_view s = trimmed(text);
    std::size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size() && is_digit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && is_digit(s[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; i < s.size() && is_digit(s[i]); ++i) ++expDigits;
        if (expDigits == 0 || expDigits > 4) return false;
    }
    if (i != s.size()) return false;
    const std::string copy(s);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// Reads exactly n digits from s at i.
bool digits(std::string_view s, std::size_t& i, std::size_t n, int& value) {
    if (i + n > s.size()) return false;
    value = 0;
    for (std::size_t k = 0; k < n; ++k, ++i) {
        if (!is_digit(s[i])) return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const char* const kRequired[] = {"EPOCH",           "MEAN_MOTION",       "ECCENTRICITY", "INCLINATION",
                                 "RA_OF_ASC_NODE",  "ARG_OF_PERICENTER", "MEAN_ANOMALY", "NORAD_CAT_ID",
                                 "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"};

}  // namespace

bool parse_omm_epoch(std::string_view text, int& year, double& day) {
    const std::string_view s = trimmed(text);
    std::size_t i = 0;
    int y = 0;
    if (!digits(s, i, 4, y) || i >= s.size() || s[i] != '-') return false;
    ++i;
    int doy = 0;
    // "MM-DD" or "DDD".
    std::size_t j = i;
    while (j < s.size() && is_digit(s[j])) ++j;
    if (j - i == 3) {
        if (!digits(s, i, 3, doy) || doy < 1 || doy > (leap(y) ? 366 : 365)) return false;
    } else {
        int month = 0, dom = 0;
        if (!digits(s, i, 2, month) || i >= s.size() || s[i] != '-') return false;
        ++i;
        if (!digits(s, i, 2, dom) || month < 1 || month > 12) return false;
        static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int length = kLength[month - 1] + (month == 2 && leap(y) ? 1 : 0);
        if (dom < 1 || dom > length) return false;
        doy = dom;
        for (int m = 1; m < month; ++m) doy += kLength[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    }
    double seconds = 0.0;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        ++i;
        int h = 0, m = 0, sec = 0;
        if (!digits(s, i, 2, h) || i >= s.size() || s[i] != ':') return false;
        ++i;
        if (!digits(s, i, 2, m) || h > 23 || m > 59) return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!digits(s, i, 2, sec) || sec > 60) return false;
        }
        double fraction = 0.0, scale = 0.1;
        if (i < s.size() && s[i] == '.') {
            ++i;
            if (i >= s.size() || !is_digit(s[i])) return false;
            for (; i < s.size() && is_digit(s[i]); ++i, scale /= 10) fraction += (s[i] - '0') * scale;
        }
        seconds = h * 3600.0 + m * 60.0 + sec + fraction;
    }
    if (i < s.size() && s[i] == 'Z') ++i;
    if (i != s.size()) return false;
    year = y;
    day = doy + seconds / 86400.0;
    return true;
}

ElementEntry omm_entry(const OmmObject& object, const std::string& where) {
    ElementEntry e;
    e.Where = where;
    auto find = [&](std::string_view key) -> const std::string* {
        for (const auto& [k, v] : object)
            if (k == key && !trimmed(v).empty()) return &v;
        return nullptr;
    };
    if (const std::string* name = find("OBJECT_NAME")) e.Name = std::string(trimmed(*name)).substr(0, 50);
    ElementFields& f = e.Fields;
    // The catalogue number first, so that every later message can name the set by it.
    if (const std::string* n = find("NORAD_CAT_ID"); n && read_catalogue(*n, f.Norad)) {
        e.Catalogue = catalogue_text(f.Norad);
        // A number beyond five digits written in digits is shown as written, not in the Alpha-5 form.
        const std::string_view digits = trimmed(*n);
        if (f.Norad > 99999 && digits.find_first_not_of("0123456789") == std::string_view::npos)
            e.Catalogue = std::string(digits);
    }

    auto fail = [&](const std::string& why) {
        if (e.Error.empty()) e.Error = why;
    };
    for (const char* key : kRequired)
        if (!find(key)) fail(std::string("missing ") + key);
    // BSTAR must be there, but a blank one (JSON null) is 0, as an all-blank field of a TLE.
    bool bstarGiven = false;
    for (const auto& entry : object) bstarGiven = bstarGiven || entry.first == "BSTAR";
    if (!bstarGiven) fail("missing BSTAR");
    if (!e.Error.empty()) return e;

    auto value = [&](const char* key) -> std::string { return std::string(trimmed(*find(key))); };
    auto unreadable = [&](const char* key) {
        fail(std::string("unreadable ") + key + " \"" + value(key).substr(0, 40) + "\"");
    };
    auto number = [&](const char* key, double& out) {
        if (!read_number(value(key), out)) unreadable(key);
    };

    if (e.Catalogue.empty()) unreadable("NORAD_CAT_ID");
    int year = 0;
    if (!parse_omm_epoch(value("EPOCH"), year, f.EpochDay)) {
        unreadable("EPOCH");
    } else if (year < 1957 || year > 2056) {
        // The two-digit year of an element set stands for 1957..2056.
        fail("EPOCH \"" + value("EPOCH").substr(0, 40) + "\" out of range (1957-2056)");
    }
    f.Year = static_cast<int16_t>(year % 100);
    number("MEAN_MOTION", f.MeanMotion);
    number("ECCENTRICITY", f.Ecc);
    if (e.Error.empty() && !(f.Ecc >= 0.0 && f.Ecc < 1.0))
        fail("ECCENTRICITY " + value("ECCENTRICITY").substr(0, 40) + " out of range (0 to below 1)");
    number("INCLINATION", f.Incl);
    number("RA_OF_ASC_NODE", f.Node);
    number("ARG_OF_PERICENTER", f.ArgPerigee);
    number("MEAN_ANOMALY", f.MeanAnomaly);
    if (find("BSTAR")) number("BSTAR", f.BStar);
    number("MEAN_MOTION_DOT", f.NDot2);
    number("MEAN_MOTION_DDOT", f.NDDot6);
    if (const std::string* t = find("EPHEMERIS_TYPE")) {
        double type = 0.0;
        if (!read_number(*t, type) || type != std::floor(type) || type < 0 || type > 9) {
            unreadable("EPHEMERIS_TYPE");
        } else if (type == 3) {
            // Type 3 needs the coefficient line of the 3-line form, which OMM has no field for.
            e.Warnings.push_back("EPHEMERIS_TYPE 3 (read as 0: OMM has no coefficient line) in " + where);
        } else {
            f.EphemType = static_cast<int16_t>(type);
        }
    }
    f.NoradLine1 = f.Norad;
    return e;
}
