/*
 * Turns a tab-separated table of time zones into city records, one line at a time. zone_cities
 * passes each line to read_zone_city, which cuts out the coordinates and zone name and has
 * read_angle convert the two halves of the coordinates. Lines that are refused are skipped, so one
 * bad entry does not stop the rest.
 */
#include "astro/zonecities.h"

#include <fstream>

namespace {

// [+-]DDMM[SS] (digits degrees) as degrees; false when it does not read.
bool read_angle(std::string_view text, std::size_t degree_digits, double& value) {
    if (text.size() != 1 + degree_digits + 2 && text.size() != 1 + degree_digits + 4) return false;
    if (text[0] != '+' && text[0] != '-') return false;
    int parts[3] = {0, 0, 0};
    std::size_t pos = 1;
    for (std::size_t k = 0; pos < text.size(); ++k) {
        const std::size_t n = k == 0 ? degree_digits : 2;
        for (std::size_t i = 0; i < n; ++i, ++pos) {
            if (text[pos] < '0' || text[pos] > '9') return false;
            parts[k] = parts[k] * 10 + (text[pos] - '0');
        }
    }
    if (parts[1] >= 60 || parts[2] >= 60) return false;
    // The sign is applied last so that minutes and seconds count in the same direction as the
    // degrees: "-1045903" gives 104 + 59/60 + 3/3600, then -104.98417.
    value = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    if (text[0] == '-') value = -value;
    return true;
}

}  // namespace

bool read_zone_city(std::string_view line, ZoneCity& city) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') return false;
    std::string_view fields[3];
    for (int k = 0; k < 3; ++k) {
        const std::size_t tab = line.find('\t');
        // Only the third field may end the line, since the comments column is optional.
        if (tab == std::string_view::npos && k < 2) return false;
        fields[k] = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    const std::string_view coords = fields[1], zone = fields[2];
    // Starting at 1 passes over the latitude's own sign and finds the longitude's.
    std::size_t split = coords.find_first_of("+-", 1);
    if (split == std::string_view::npos || zone.empty()) return false;
    double lat, lon;
    if (!read_angle(coords.substr(0, split), 2, lat) || !read_angle(coords.substr(split), 3, lon)) return false;
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    std::string name(zone.substr(zone.rfind('/') + 1));
    for (char& c : name)
        if (c == '_') c = ' ';
    city = {name, std::string(zone), lat, lon};
    return true;
}

std::vector<ZoneCity> zone_cities(const std::string& path) {
    std::vector<ZoneCity> cities;
    std::ifstream in(path);
    ZoneCity c;
    for (std::string line; std::getline(in, line);)
        if (read_zone_city(line, c)) cities.push_back(c);
    return cities;
}
