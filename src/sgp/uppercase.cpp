#include "sgp/uppercase.h"

#include <algorithm>

void UPPERCASE(std::string_view in, std::string& out) {
    const std::size_t len = out.size();
    std::size_t used = in.size();
    while (used > 0 && in[used - 1] == ' ') --used;
    out.assign(len, ' ');
    std::copy_n(in.begin(), std::min(len, in.size()), out.begin());
    for (std::size_t i = 0; i < std::min(used, len); ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
}
