#include "sgp/elements.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "sgp/catalogue.h"
#include "state/constants.h"

std::string_view columns(std::string_view line, int first, int last) {
    const std::size_t from = static_cast<std::size_t>(first - 1);
    if (from >= line.size()) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(last - first + 1), line.size() - from);
    return line.substr(from, n);
}

namespace {

std::string_view trim_whitespace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The nearest double to [sign] digits [. digits], as strtod gives it. Up to 2^53 in the digits and
// up to 22 of them after the point, as element sets have, the digits' integer and the power of ten are
// exact doubles and their quotient, rounded once, is that double. Beyond, from_chars rounds the same
// way without a copy of the text, and what it does not take (a value out of range) goes to strtod.
double mantissa_value(std::string_view text) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool sign = text.front() == '+' || text.front() == '-';
    uint64_t digits = 0;
    std::size_t count = 0, after = 0;
    bool point = false;
    for (std::size_t i = sign ? 1 : 0; i < text.size() && count <= 19; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
        ++count;
        after += point ? 1 : 0;
    }
    if (count <= 19 && digits <= (uint64_t{1} << 53) && after <= 22) {
        const double v = static_cast<double>(digits) / kExact[after];
        return text.front() == '-' ? -v : v;
    }
    const std::string_view unsigned_text = text.front() == '+' ? text.substr(1) : text;
    double v = 0.0;
    const char* end = unsigned_text.data() + unsigned_text.size();
    const auto [stop, ec] = std::from_chars(unsigned_text.data(), end, v, std::chars_format::fixed);
    if (ec == std::errc() && stop == end) return v;
    return std::strtod(std::string(text).c_str(), nullptr);
}

// pow(10, n), from a table from 1e-22 to 1e22 made by pow itself.
double power_of_ten(int n) {
    static const auto kTable = [] {
        std::array<double, 45> t{};
        for (int k = -22; k <= 22; ++k) t[static_cast<std::size_t>(k + 22)] = std::pow(10.0, k);
        return t;
    }();
    return n >= -22 && n <= 22 ? kTable[static_cast<std::size_t>(n + 22)] : std::pow(10.0, n);
}

}  // namespace

bool read_int_field(std::string_view field, int32_t& value) {
    const std::string_view s = trim_whitespace(field);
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
    const std::string_view s = trim_whitespace(field);
    if (s.empty()) {
        value = 0.0;
        return true;
    }
    // [sign] digits [. digits] [E|D [sign] digits], at least one digit in the mantissa.
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i])) {
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    const std::string_view mantissa = s.substr(0, i);
    int exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'E' && s[i] != 'e' && s[i] != 'D' && s[i] != 'd') return false;
        int32_t e = 0;
        const std::string_view rest = s.substr(i + 1);
        if (rest.empty() || rest.front() == ' ' || !read_int_field(rest, e) || std::abs(e) > 400) return false;
        exponent = e;
    }
    double v = mantissa_value(mantissa);
    if (!point) v /= power_of_ten(impliedDecimals);
    if (exponent != 0) v *= power_of_ten(exponent);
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

namespace {

// The numeric fields of line 1 and line 2: name for messages, columns and implied decimals
// (-1: an integer field).
struct LineField {
    const char* name;
    int first, last, implied;
};
constexpr LineField kLine1[] = {
    {"epoch year", 19, 20, -1},
    {"epoch day", 21, 32, 0},
    {"first derivative of mean motion", 34, 43, 0},
    {"second derivative of mean motion", 45, 50, 5},
    {"exponent of the second derivative", 51, 52, -1},
    {"BSTAR", 54, 59, 5},
    {"exponent of BSTAR", 60, 61, -1},
    {"ephemeris type", 63, 63, -1},
};
constexpr LineField kLine2[] = {
    {"inclination", 9, 16, 0},   {"right ascension of the node", 18, 25, 0},
    {"eccentricity", 27, 33, 7}, {"argument of perigee", 35, 42, 0},
    {"mean anomaly", 44, 51, 0}, {"mean motion", 53, 63, 0},
};

// Reads the fields of a line into values (in table order); gives the first field that does not read,
// or nullptr.
template <std::size_t N>
const char* read_fields(std::string_view line, const LineField (&table)[N], double (&values)[N]) {
    for (std::size_t k = 0; k < N; ++k) {
        const LineField& t = table[k];
        const std::string_view field = columns(line, t.first, t.last);
        if (t.implied < 0) {
            int32_t v = 0;
            if (!read_int_field(field, v)) return t.name;
            values[k] = v;
        } else if (!read_real_field(field, t.implied, values[k])) {
            return t.name;
        }
    }
    return nullptr;
}

}  // namespace

bool decode_line1(std::string_view line, ElementFields& f) {
    double v[std::size(kLine1)] = {};
    if (read_fields(line, kLine1, v)) return false;
    // The number of line 1 only cross-checks line 2's: one that does not read is kept as -1.
    if (!read_catalogue(columns(line, 3, 7), f.NoradLine1, true)) f.NoradLine1 = -1;
    f.Year = static_cast<int16_t>(v[0]);
    f.EpochDay = v[1];
    f.NDot2 = v[2];
    // The exponents are whole numbers (integer fields).
    f.NDDot6 = v[3] * power_of_ten(static_cast<int>(v[4]));
    f.BStar = v[5] * power_of_ten(static_cast<int>(v[6]));
    f.EphemType = static_cast<int16_t>(v[7]);
    return true;
}

bool decode_line2(std::string_view line, ElementFields& f) {
    double v[std::size(kLine2)] = {};
    if (!read_catalogue(columns(line, 3, 7), f.Norad, true) || read_fields(line, kLine2, v)) return false;
    f.Incl = v[0];
    f.Node = v[1];
    f.Ecc = v[2];
    f.ArgPerigee = v[3];
    f.MeanAnomaly = v[4];
    f.MeanMotion = v[5];
    return true;
}

std::string unreadable_line1_field(std::string_view line) {
    double v[std::size(kLine1)] = {};
    const char* bad = read_fields(line, kLine1, v);
    return bad ? bad : "";
}

std::string unreadable_line2_field(std::string_view line) {
    int32_t n = 0;
    if (!read_catalogue(columns(line, 3, 7), n, true)) return "catalogue number";
    double v[std::size(kLine2)] = {};
    const char* bad = read_fields(line, kLine2, v);
    return bad ? bad : "";
}

int line_checksum(std::string_view line) {
    // What each byte counts: a digit its value, a minus sign 1, anything else nothing.
    static constexpr auto kWeight = [] {
        std::array<uint8_t, 256> w{};
        for (int d = 0; d <= 9; ++d) w['0' + d] = static_cast<uint8_t>(d);
        w['-'] = 1;
        return w;
    }();
    int sum = 0;
    for (char c : columns(line, 1, 68)) sum += kWeight[static_cast<unsigned char>(c)];
    return sum % 10;
}

bool checksum_matches(std::string_view line) {
    const std::string_view digit = columns(line, 69, 69);
    if (digit.empty() || !is_digit(digit[0])) return true;
    return digit[0] - '0' == line_checksum(line);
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

int16_t epoch_year(int16_t twoDigitYear) {
    return static_cast<int16_t>(twoDigitYear < 57 ? 2000 + twoDigitYear : 1900 + twoDigitYear);
}

ElementSet convert_elements(const ElementFields& f) {
    const double deg = ANGLECONST.DegToRad;
    const double twopi = ANGLECONST.TwoPi;
    const double m1 = 1440.0, m2 = m1 * m1, m3 = m2 * m1, m4 = m3 * m1, m5 = m4 * m1;
    ElementSet s;
    s.EpochYear = epoch_year(f.Year);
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
