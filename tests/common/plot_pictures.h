// Pictures of plot files compared with each other: a 1-bit picture read from a PBM file, turned by
// 180 degrees, its map frame found, and the share of its lit pixels inside the frame that have a lit
// neighbour at the same place of another picture's frame. hp2xx (an independent HP-GL interpreter)
// renders the HP-GL files; its log tells whether it read every command.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace vsptest {

inline std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The number after pattern in a log, or -1.
inline long count_of(const std::string& log, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex(pattern + R"(\s*(\d+))"))) return -1;
    return std::stol(m[1]);
}

// A 1-bit picture, lit = true.
struct Picture {
    int w = 0, h = 0;
    std::vector<bool> px;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[y * w + x]; }
};

inline Picture read_pbm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic >> p.w >> p.h;
    in.get();
    if (magic != "P4") return Picture{};
    p.px.assign(static_cast<std::size_t>(p.w) * p.h, false);
    const int stride = (p.w + 7) / 8;
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < p.h; ++y) {
        in.read(reinterpret_cast<char*>(row.data()), stride);
        for (int x = 0; x < p.w; ++x) p.px[y * p.w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return p;
}

inline Picture turned(const Picture& p) {
    Picture t = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) t.px[y * p.w + x] = p.at(p.w - 1 - x, p.h - 1 - y);
    return t;
}

// The frame: the outermost rows and columns that are lit along most of the picture's widest line.
struct Box {
    int left, top, right, bottom;
};
inline Box find_frame(const Picture& p) {
    std::vector<int> rows(p.h), cols(p.w);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.at(x, y)) ++rows[y], ++cols[x];
    const int rmax = *std::max_element(rows.begin(), rows.end());
    const int cmax = *std::max_element(cols.begin(), cols.end());
    Box b{p.w, p.h, -1, -1};
    for (int y = 0; y < p.h; ++y)
        if (rows[y] >= 0.8 * rmax) b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    for (int x = 0; x < p.w; ++x)
        if (cols[x] >= 0.8 * cmax) b.left = std::min(b.left, x), b.right = std::max(b.right, x);
    return b;
}

// Share of the lit pixels of a inside its frame (less a margin) that have a lit pixel of b within
// radius r at the corresponding place of b's frame.
inline double matched(const Picture& a, const Box& fa, const Picture& b, const Box& fb, int r) {
    long lit = 0, hit = 0;
    const int m = 4;
    for (int y = fa.top + m; y <= fa.bottom - m; ++y)
        for (int x = fa.left + m; x <= fa.right - m; ++x) {
            if (!a.at(x, y)) continue;
            ++lit;
            const int bx = fb.left + static_cast<int>(std::lround(
                                         (x - fa.left) * double(fb.right - fb.left) / (fa.right - fa.left)));
            const int by = fb.top + static_cast<int>(
                                        std::lround((y - fa.top) * double(fb.bottom - fb.top) / (fa.bottom - fa.top)));
            bool found = false;
            for (int dy = -r; dy <= r && !found; ++dy)
                for (int dx = -r; dx <= r && !found; ++dx) found = b.at(bx + dx, by + dy);
            hit += found;
        }
    return lit == 0 ? 0.0 : double(hit) / lit;
}

// hp2xx read the file without an error, an ignored command or an unexpected event.
inline bool read_cleanly_by_hp2xx(const std::string& plot, const std::string& pbm, const std::string& log) {
    if (run_program({"hp2xx", "-t", "-m", "pbm", "-d", "58", "-f", pbm, plot}, log) != 0) return false;
    const std::string text = file_text(log);
    return count_of(text, R"(HPGL commands read:)") > 0 && count_of(text, R"(HPGL command\(s\) ignored:)") == 0 &&
           count_of(text, R"(Unexpected event\(s\):)") == 0;
}

}  // namespace vsptest
