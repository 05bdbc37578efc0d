#include "tracks/setfilter.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "state/fixedtext.h"
#include "state/settings.h"

namespace {

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view no_leading_zeros(std::string_view s) {
    s = trim_blanks(s);
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return s;
}

}  // namespace

bool set_selected(std::string_view name, std::string_view catalogue) {
    const std::vector<std::string>& filter = SEARCHRUN.SetFilter;
    if (filter.empty()) return true;
    const std::string n = upper(name);
    for (const std::string& f : filter) {
        const std::string_view want = trim_blanks(f);
        if (want.empty()) continue;
        if (all_digits(want) && no_leading_zeros(want) == no_leading_zeros(catalogue)) return true;
        if (n.find(upper(want)) != std::string::npos) return true;
    }
    return false;
}
