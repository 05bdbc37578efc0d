#include "sgp/uppercase.h"

#include <algorithm>
#include <array>

namespace {

// Each byte's upper-case form: a table look-up rather than a range test per character, as every line
// of a configuration or element file is upper-cased.
constexpr std::array<char, 256> kUpper = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return table;
}();

}  // namespace

void UPPERCASE(std::string_view in, std::string& out) {
    const std::size_t len = out.size();
    std::size_t used = in.size();
    while (used > 0 && in[used - 1] == ' ') --used;
    out.assign(len, ' ');
    std::copy_n(in.begin(), std::min(len, in.size()), out.begin());
    const std::size_t n = std::min(used, len);
    for (std::size_t i = 0; i < n; ++i) out[i] = kUpper[static_cast<unsigned char>(out[i])];
}
