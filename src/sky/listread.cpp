// List-directed reading of the sky text files and their lookup.
#include "sky/listread.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "astro/julian.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "platform/datapath.h"
#include "sky/catalog.h"
#include "state/charset.h"
#include "state/colours.h"
#include "state/numfmt.h"

namespace {

struct ListValue {
    std::string text;
    bool quoted = false;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a record into at most `wanted` values. False on an unterminated quoted text.
bool split_values(std::string_view line, ListValue* values, int wanted, int& count) {
    count = 0;
    size_t i = 0;
    const size_t n = line.size();
    bool afterValue = false;  // a value was read and its separator is still to come
    while (count < wanted) {
        while (i < n && is_blank(line[i])) ++i;
        if (i >= n || line[i] == '/') break;
        if (line[i] == ',') {
            ++i;
            if (!afterValue) values[count++] = ListValue{};  // null value
            afterValue = false;
            continue;
        }
        if (afterValue) afterValue = false;  // blanks already separated the previous value
        ListValue v;
        if (line[i] == '\'' || line[i] == '"') {
            const char q = line[i++];
            v.quoted = true;
            bool closed = false;
            while (i < n) {
                if (line[i] == q) {
                    if (i + 1 < n && line[i + 1] == q) {
                        v.text.push_back(q);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v.text.push_back(line[i++]);
            }
            if (!closed) return false;
        } else {
            while (i < n && !is_blank(line[i]) && line[i] != ',' && line[i] != '/') v.text.push_back(line[i++]);
        }
        values[count++] = v;
        afterValue = true;
    }
    return true;
}

// A real written as list-directed input: a Fortran "D" exponent reads like "E".
bool to_real(const ListValue& v, double& out) {
    if (v.quoted || v.text.empty()) return false;
    std::string t = v.text;
    for (char& c : t) {
        if (c == 'D' || c == 'd') c = 'E';
    }
    errno = 0;
    char* end = nullptr;
    double x = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(x)) return false;
    out = x;
    return true;
}

bool file_exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

namespace {

// The lookup of sky_text_path with every path it tried.
platform::DataFile sky_text_file(std::string_view name) {
    const std::filesystem::path file{std::string(name)};
    platform::DataFile found = platform::find_data_file(name);
    if (found.found() && found.path == file.string()) return found;  // the current folder
    const std::string cat = star_file_path();
    if (cat.empty() || file.is_absolute()) return found;
    const auto beside = (std::filesystem::path(cat).parent_path() / file).lexically_normal();
    auto after = found.tried.begin() + (found.tried.empty() ? 0 : 1);
    if (std::find(found.tried.begin(), found.tried.end(), beside.string()) == found.tried.end())
        found.tried.insert(after, beside.string());
    if (file_exists(beside)) found.path = beside.string();
    return found;
}

}  // namespace

std::string sky_text_path(std::string_view name) { return sky_text_file(name).path; }

bool read_equinox_record(std::string_view line, double& year) {
    ListValue v[1];
    int count = 0;
    if (!split_values(line, v, 1, count) || count < 1) return false;
    return to_real(v[0], year);
}

bool open_sky_text(std::string_view name, std::ifstream& in, double& jd0) {
    const platform::DataFile file = sky_text_file(name);
    if (!file.found()) {
        const int16_t before = screen_colour();
        SCREENCOLOR(colour::LightRed);
        OUTPUT1(0, 0, std::string(name) + " not found" + platform::tried_suffix(file, name) + ".");
        DELAY(1.5f);
        SCREENCOLOR(before);
        return false;
    }
    in.open(file.path);
    if (!in) return false;
    std::string line;
    double year = 0.0;
    bool haveYear = false;
    while (!haveYear && std::getline(in, line)) haveYear = read_equinox_record(line, year);
    if (!haveYear) return false;
    jd0 = JULIAN(static_cast<int16_t>(nint(year)), 1, 1);
    return true;
}

bool read_object_record(std::string_view line, std::string& id, std::string& name, double& ra, double& dec,
                        double& mag) {
    ListValue v[5];
    int count = 0;
    // UTF-8 names become PC characters; a line of PC bytes is taken as it is.
    const std::string text = text_line_to_pc(line);
    if (!split_values(text, v, 5, count) || count < 5) return false;
    id = v[0].text;
    name = v[1].text;
    return to_real(v[2], ra) && to_real(v[3], dec) && to_real(v[4], mag);
}
