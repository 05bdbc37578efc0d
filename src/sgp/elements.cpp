#include "sgp/elements.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "state/astro.h"

std::string_view columns(std::string_view line, int first, int last) {
    const std::size_t from = static_cast<std::size_t>(first - 1);
    if (from >= line.size()) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(last - first + 1), line.size() - from);
    return line.substr(from, n);
}

namespace {

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool read_int_field(std::string_view field, int32_t& value) {
    const std::string_view s = trim_blanks(field);
    if (s.empty()) {
        value = 0;
        return true;
    }
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483647LL) return false;
    }
    value = static_cast<int32_t>(neg ? -v : v);
    return true;
}

bool read_real_field(std::string_view field, int impliedDecimals, double& value) {
    const std::string_view s = trim_blanks(field);
    if (s.empty()) {
        value = 0.0;
        return true;
    }
    // [sign] digits [. digits] [E|D [sign] digits], at least one digit in the mantissa.
    std::size_t i = 0;
    std::string text;
    if (s[i] == '+' || s[i] == '-') text += s[i++];
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i])) {
            text += s[i];
            ++digits;
        } else if (s[i] == '.' && !point) {
            text += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    int exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'E' && s[i] != 'e' && s[i] != 'D' && s[i] != 'd') return false;
        int32_t e = 0;
        const std::string_view rest = s.substr(i + 1);
        if (rest.empty() || rest.front() == ' ' || !read_int_field(rest, e) || std::abs(e) > 400) return false;
        exponent = e;
    }
    double v = std::strtod(text.c_str(), nullptr);
    if (!point) v /= std::pow(10.0, impliedDecimals);
    if (exponent != 0) v *= std::pow(10.0, exponent);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool is_line1(std::string_view line) {
    if (line.size() > 80) line = line.substr(0, 80);
    if (line.size() < 69 || line[0] != '1' || line[1] != ' ') return false;
    for (std::size_t i = 69; i < line.size(); ++i)
        if (line[i] != ' ') return false;
    return static_cast<unsigned char>(line[68]) >= static_cast<unsigned char>('0');
}

bool decode_line1(std::string_view line, ElementFields& f) {
    int32_t year = 0, nddExp = 0, bExp = 0, type = 0;
    double nddMant = 0.0, bMant = 0.0;
    if (!read_int_field(columns(line, 19, 20), year) || !read_real_field(columns(line, 21, 32), 0, f.EpochDay) ||
        !read_real_field(columns(line, 34, 43), 0, f.NDot2) || !read_real_field(columns(line, 45, 50), 5, nddMant) ||
        !read_int_field(columns(line, 51, 52), nddExp) || !read_real_field(columns(line, 54, 59), 5, bMant) ||
        !read_int_field(columns(line, 60, 61), bExp) || !read_int_field(columns(line, 63, 63), type))
        return false;
    f.Year = static_cast<int16_t>(year);
    f.NDDot6 = nddMant * std::pow(10.0, nddExp);
    f.BStar = bMant * std::pow(10.0, bExp);
    f.EphemType = static_cast<int16_t>(type);
    return true;
}

bool decode_line2(std::string_view line, ElementFields& f) {
    return read_int_field(columns(line, 3, 7), f.Norad) && read_real_field(columns(line, 9, 16), 0, f.Incl) &&
           read_real_field(columns(line, 18, 25), 0, f.Node) && read_real_field(columns(line, 27, 33), 7, f.Ecc) &&
           read_real_field(columns(line, 35, 42), 0, f.ArgPerigee) &&
           read_real_field(columns(line, 44, 51), 0, f.MeanAnomaly) &&
           read_real_field(columns(line, 53, 63), 0, f.MeanMotion);
}

bool decode_coefline(std::string_view line, ElementFields& f) {
    // Columns 1-6 ignored, then nine (mantissa, exponent digit) pairs: five of (6 columns, 5 implied
    // decimals), one of (5 columns, 4 implied decimals), three of (6 columns, 5 implied decimals).
    int col = 7;
    for (int k = 1; k <= 9; ++k) {
        const int width = k == 6 ? 5 : 6;
        const int implied = k == 6 ? 4 : 5;
        double mant = 0.0;
        int32_t digit = 0;
        if (!read_real_field(columns(line, col, col + width - 1), implied, mant) ||
            !read_int_field(columns(line, col + width, col + width), digit))
            return false;
        f.Coef[k] = mant * std::pow(10.0, -digit);
        col += width + 1;
    }
    return true;
}

int16_t EPOCHYEAR(int16_t twoDigitYear) {
    return static_cast<int16_t>(twoDigitYear < 57 ? 2000 + twoDigitYear : 1900 + twoDigitYear);
}

ElementSet convert_elements(const ElementFields& f) {
    const double deg = ANGLECONST.DegToRad;
    const double twopi = ANGLECONST.TwoPi;
    const double m1 = 1440.0, m2 = m1 * m1, m3 = m2 * m1, m4 = m3 * m1, m5 = m4 * m1;
    ElementSet s;
    s.EpochYear = EPOCHYEAR(f.Year);
    s.EpochDay = f.EpochDay;
    s.Incl = f.Incl * deg;
    s.Node = f.Node * deg;
    s.Ecc = f.Ecc;
    s.ArgPerigee = f.ArgPerigee * deg;
    s.MeanAnomaly = f.MeanAnomaly * deg;
    s.MeanMotion = f.MeanMotion * 0.004363323129985824;
    s.NDot2 = f.NDot2 * 3.0300855069346e-06;
    s.NDDot6 = f.NDDot6 * 2.104226046482361e-09;
    s.BStar = f.BStar;
    s.HandeCoef[1] = f.Coef[1] * twopi / m4;
    s.HandeCoef[2] = f.Coef[2] * twopi / m5;
    s.HandeCoef[3] = f.Coef[3] / m1;
    s.HandeCoef[4] = f.Coef[4] / m2;
    s.HandeCoef[5] = f.Coef[5] / m3;
    for (int k = 6; k <= 9; ++k) s.HandeCoef[k] = f.Coef[k] * twopi / m1;
    s.EphemType = f.EphemType;
    return s;
}
