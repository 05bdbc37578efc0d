#include "state/freeread.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool separator(char ch) { return ch == ' ' || ch == ',' || ch == '\t'; }

// Splits off the next item: skips blanks, takes characters up to a blank, a comma or the end, and
// consumes one trailing comma. An item that is missing gives false.
bool next_item(std::string_view& text, std::string_view& item) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) return false;
    std::size_t j = i;
    while (j < text.size() && !separator(text[j])) ++j;
    item = text.substr(i, j - i);
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j < text.size() && text[j] == ',') ++j;
    text.remove_prefix(j);
    return !item.empty();
}

bool real_item(std::string_view item, double& value) {
    std::string s(item);
    bool digit = false;
    for (char& ch : s) {
        if (ch == 'd' || ch == 'D') ch = 'E';
        if (ch >= '0' && ch <= '9') digit = true;
        // strtod would also take hexadecimal, "inf" and "nan"; a configuration number never is one.
        if (ch == 'x' || ch == 'X' || ch == 'n' || ch == 'N' || ch == 'i' || ch == 'I') return false;
    }
    if (!digit) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// An optionally signed run of digits inside lo..hi.
bool integer_item(std::string_view item, long long lo, long long hi, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) negative = item[i++] == '-';
    if (i == item.size()) return false;
    long long v = 0;
    for (; i < item.size(); ++i) {
        if (item[i] < '0' || item[i] > '9') return false;
        v = v * 10 + (item[i] - '0');
        if (v > hi + 1) return false;
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    value = v;
    return true;
}

bool int_item(std::string_view item, int16_t& value) {
    long long v;
    if (!integer_item(item, -32768, 32767, v)) return false;
    value = static_cast<int16_t>(v);
    return true;
}

}  // namespace

bool free_read_real(std::string_view text, double& value) {
    std::string_view item;
    return next_item(text, item) && real_item(item, value);
}

bool free_read_int(std::string_view text, int16_t& value) {
    std::string_view item;
    return next_item(text, item) && int_item(item, value);
}

bool read_long(std::string_view text, int32_t& value) {
    std::string_view item;
    long long v;
    if (!next_item(text, item) || !integer_item(item, INT32_MIN, INT32_MAX, v)) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool read_int3(std::string_view text, int16_t& a, int16_t& b, int16_t& c) {
    std::string_view i1, i2, i3;
    int16_t x, y, z;
    if (!next_item(text, i1) || !int_item(i1, x)) return false;
    if (!next_item(text, i2) || !int_item(i2, y)) return false;
    if (!next_item(text, i3) || !int_item(i3, z)) return false;
    a = x;
    b = y;
    c = z;
    return true;
}
