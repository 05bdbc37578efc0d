#include "state/numfmt.h"

#include <cstdio>

namespace {

std::string raw_f(double value, int d) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%#.*f", d, value);
    std::string s = buf;
    // A value that rounds to zero prints without its sign, as "0.00" rather than "-0.00".
    bool all_zero = true;
    for (char ch : s)
        if (ch >= '1' && ch <= '9') all_zero = false;
    if (all_zero && !s.empty() && s[0] == '-') s.erase(0, 1);
    return s;
}

std::string pad_left(const std::string& s, int w) {
    if (static_cast<int>(s.size()) > w) return std::string(w > 0 ? w : 0, '*');
    return std::string(w - s.size(), ' ') + s;
}

// The zero before the decimal point is optional: a formatted write leaves it out when the field is
// too narrow for it (F3.2 of 0.21 is ".21").
std::string drop_optional_zero(std::string s, int w) {
    if (static_cast<int>(s.size()) > w) {
        std::size_t z = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
    }
    return s;
}

}  // namespace

bool fits_f(double value, int w, int d) {
    if (!std::isfinite(value)) return false;
    return static_cast<int>(drop_optional_zero(raw_f(value, d), w).size()) <= w;
}

std::string format_f(double value, int w, int d) {
    if (!std::isfinite(value)) return std::string(w > 0 ? w : 0, '*');
    return pad_left(drop_optional_zero(raw_f(value, d), w), w);
}

bool fits_i(long long value, int w) { return static_cast<int>(std::to_string(value).size()) <= w; }

std::string format_i(long long value, int w) { return pad_left(std::to_string(value), w); }

std::string format_z(long long value, int w) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (value < 0 || static_cast<int>(s.size()) > w) return std::string(w > 0 ? w : 0, '*');
    return std::string(w - s.size(), '0') + s;
}

std::string format_date(int month, int day, int year) {
    return format_i(month, 2) + "/" + format_i(day, 2) + "/" + format_i(year, 4);
}

std::string format_sf(double value, int w, int d) {
    if (!std::isfinite(value)) return std::string(w > 0 ? w : 0, '*');
    std::string s = raw_f(value, d);
    if (s[0] != '-') s.insert(0, 1, '+');
    return pad_left(drop_optional_zero(s, w), w);
}

std::string format_si(long long value, int w) { return pad_left((value < 0 ? "" : "+") + std::to_string(value), w); }

std::string TIMEMSG(int16_t hours, int16_t minutes, int16_t seconds) {
    std::string t = format_i(hours, 3) + ":" + format_z(minutes, 2) + ":" + format_z(seconds, 2);
    return hours < 100 ? t.substr(1) + " " : t;
}
