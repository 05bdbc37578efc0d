#include "tracks/passfields.h"

#include <cmath>

#include "state/numfmt.h"

namespace {

constexpr double kUnixEpochJD = 2440587.5;

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Proleptic Gregorian date of a day count from 1970-01-01 (the days-from-civil inverse of H. Hinnant's
// date algorithms).
void civil_from_days(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = floor_div(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

std::string two(int v) { return format_z(v, 2); }

std::string year_text(int64_t y) { return y >= 0 && y <= 9999 ? format_z(y, 4) : std::to_string(y); }

std::string iso_fields(const CivilTime& t, const char* dateSep, const char* timeSep) {
    return year_text(t.Year) + dateSep + two(t.Month) + dateSep + two(t.Day) + "T" + two(t.Hour) + timeSep +
           two(t.Minute) + timeSep + two(t.Second);
}

CivilTime from_seconds(int64_t s) {
    CivilTime t;
    const int64_t days = floor_div(s, 86400);
    const int64_t rest = s - days * 86400;
    civil_from_days(days, t.Year, t.Month, t.Day);
    t.Hour = static_cast<int>(rest / 3600);
    t.Minute = static_cast<int>(rest % 3600 / 60);
    t.Second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace

int64_t unix_seconds(double jd) { return std::llround((jd - kUnixEpochJD) * 86400.0); }

CivilTime civil_time(double jd, int64_t offsetSeconds) { return from_seconds(unix_seconds(jd) + offsetSeconds); }

std::string iso_utc(double jd) { return iso_fields(civil_time(jd), "-", ":") + "Z"; }

namespace {

// "-07:00", "+05:30"
std::string offset_text(int64_t offsetSeconds) {
    const int64_t minutes = std::llabs(offsetSeconds) / 60;
    return std::string(offsetSeconds < 0 ? "-" : "+") + two(static_cast<int>(minutes / 60)) + ":" +
           two(static_cast<int>(minutes % 60));
}

}  // namespace

std::string iso_local(double jd, double zoneHours) {
    const int64_t offset = std::llround(zoneHours * 3600.0);
    return iso_fields(civil_time(jd, offset), "-", ":") + offset_text(offset);
}

std::string zone_label(double zoneHours) { return "UTC" + offset_text(std::llround(zoneHours * 3600.0)); }

std::string ical_utc(double jd) { return iso_fields(civil_time(jd), "", "") + "Z"; }

std::string ical_utc_seconds(int64_t seconds) { return iso_fields(from_seconds(seconds), "", "") + "Z"; }

std::string compass_point(double azDeg) {
    static const char* const kPoints[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                            "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    double a = std::fmod(azDeg, 360.0);
    if (a < 0) a += 360.0;
    return kPoints[static_cast<int>(std::floor(a / 22.5 + 0.5)) % 16];
}

std::string decimal(double value, int d) {
    const double scale = std::pow(10.0, d);
    if (std::llround(value * scale) == 0) value = 0.0;
    std::string s = format_f(value, 40, d);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void append_utf8_text(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // A run of printable ASCII, the whole of nearly every name, is copied as it is.
        std::size_t j = i;
        while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] < 0x7F) ++j;
        if (j > i) {
            out.append(bytes.substr(i, j - i));
            i = j;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool valid = n > 1 && i + n <= bytes.size() && !(n == 2 && b < 0xC2);
        for (std::size_t k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(bytes[i + k]) >> 6) == 0x2;
        if (valid && n >= 3) {  // no overlong forms, surrogates or code points beyond U+10FFFF
            const auto c = static_cast<unsigned char>(bytes[i + 1]);
            valid = !(b == 0xE0 && c < 0xA0) && !(b == 0xED && c >= 0xA0) && !(b == 0xF0 && c < 0x90) &&
                    !(b == 0xF4 && c >= 0x90) && b <= 0xF4;
        }
        if (!valid) {  // a control character or a byte that is not UTF-8
            out += '?';
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
}

std::string utf8_text(std::string_view bytes) {
    std::string out;
    append_utf8_text(out, bytes);
    return out;
}

std::string_view trimmed_name(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return name;
}

std::string name_text(std::string_view name) { return utf8_text(trimmed_name(name)); }
