#include "config/replies.h"

#include <cmath>
#include <limits>
#include <vector>

#include "sgp/elements.h"
#include "state/fixedtext.h"
#include "state/freeread.h"

namespace replies {

int16_t reply_year(int16_t year) { return year >= 0 && year < 100 ? epoch_year(year) : year; }

bool read_iso_date(std::string_view text, int16_t& year, int16_t& month, int16_t& day) {
    text = trim_blanks(text);
    if (text.empty()) return false;
    int values[3] = {0, 0, 0};
    const std::size_t widths[3] = {4, 2, 2};
    std::size_t part = 0, digits = 0;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9' && digits < widths[part]) {
            values[part] = values[part] * 10 + (ch - '0');
            ++digits;
        } else if (ch == '-' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            return false;
        }
    }
    if (part != 2 || digits == 0) return false;
    year = static_cast<int16_t>(values[0]);
    month = static_cast<int16_t>(values[1]);
    day = static_cast<int16_t>(values[2]);
    return true;
}

bool read_zone(std::string_view text, double& zone) {
    double v;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        if (!read_real(text, v)) return false;
    } else {
        int16_t h, m;
        const std::string_view hours = text.substr(0, colon);
        if (!free_read_int(hours, h) || !free_read_int(text.substr(colon + 1), m) || m < 0 || m >= 60) return false;
        const bool west = hours.find('-') != std::string_view::npos;
        v = std::abs(h) + m / 60.0;
        if (west) v = -v;
    }
    if (v < -12.0 || v > 14.0 || v * 4.0 != std::floor(v * 4.0)) return false;
    zone = v;
    return true;
}

bool read_reals(std::string_view text, double* out, std::size_t n) {
    std::vector<double> values;
    std::size_t i = 0;
    while (values.size() < n) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) return false;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != ',') ++j;
        double v;
        if (j == i || !free_read_real(text.substr(i, j - i), v) || !std::isfinite(v)) return false;
        values.push_back(v);
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (j < text.size() && text[j] == ',') ++j;
        i = j;
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = values[k];
    return true;
}

bool read_real(std::string_view text, double& value) { return read_reals(text, &value, 1); }

bool read_real(std::string_view text, float& value) {
    double v;
    if (!read_real(text, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(v);
    return true;
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace replies
