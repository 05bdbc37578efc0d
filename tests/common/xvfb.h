// A virtual X server for the window tests, and screenshots of it taken with xwd.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace vsptest {

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A virtual X server on a display number it picks itself (-displayfd: no two tests started at once can
// race for the same number), stopped when this goes out of scope (and killed with the test process
// should that die first).
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-br",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a newline once it accepts clients; up to 30 s on a
        // loaded machine.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 250) > 0) {
                char buf[16];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) break;  // the server ended without a display
                number.append(buf, static_cast<size_t>(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos || number.find_first_not_of("0123456789\n") != std::string::npos) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return;
        }
        number_ = std::stoi(number);
        ready_ = true;
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool ready() const { return ready_; }
    std::string display() const { return ":" + std::to_string(number_); }

private:
    int number_ = -1;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The X root window as 0xRRGGBB pixels, from an xwd dump (header fields are big-endian).
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

inline bool read_xwd(const std::filesystem::path& path, Screenshot& shot) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> d(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0);
    in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size()));
    auto field = [&](int i) {
        const size_t o = static_cast<size_t>(i) * 4;
        return static_cast<uint32_t>(d[o]) << 24 | d[o + 1] << 16 | d[o + 2] << 8 | d[o + 3];
    };
    if (!in || d.size() < 100) return false;
    const uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bytes = field(11) / 8, line = field(12);  // bits per pixel 24 or 32
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t ncolors = field(19);
    if (bytes < 3 || bytes > 4) return false;
    const size_t data = header + ncolors * 12;
    if (d.size() < data + static_cast<size_t>(line) * height) return false;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.resize(static_cast<size_t>(width) * height);
    int shift[3];
    for (int k = 0; k < 3; ++k) {
        shift[k] = 0;
        while (shift[k] < 32 && !((masks[k] >> shift[k]) & 1)) ++shift[k];
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &d[data + y * line + x * bytes];
            uint32_t v = 0;
            for (uint32_t b = 0; b < bytes; ++b)
                v |= static_cast<uint32_t>(p[byte_order == 0 ? b : bytes - 1 - b]) << (8 * b);
            uint32_t out = 0;
            for (int k = 0; k < 3; ++k) out = out << 8 | (((v & masks[k]) >> shift[k]) & 0xFF);
            shot.rgb[y * width + x] = out;
        }
    return true;
}

// The 640 x 480 picture the window shows in text mode, drawn here cell by cell from the font and the
// standard PC colours: the text screen in the middle, black above and below, no cursor.
inline std::vector<uint32_t> text_picture(const platform::TextScreen& screen) {
    static constexpr uint32_t kPc[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::vector<uint32_t> out(static_cast<size_t>(platform::kWidth) * platform::kHeight, 0);
    for (int r = 0; r < platform::kTextRows; ++r)
        for (int c = 0; c < platform::kTextColumns; ++c) {
            const platform::TextCell& cell = screen.cells[r][c];
            const uint8_t* glyph = platform::font_glyph(cell.code);
            for (int y = 0; y < platform::kCellHeight; ++y)
                for (int x = 0; x < platform::kCellWidth; ++x) {
                    const bool on = (glyph[y] << x) & 0x80;
                    out[static_cast<size_t>(platform::kTextTop + r * platform::kCellHeight + y) * platform::kWidth +
                        c * platform::kCellWidth + x] = kPc[on ? cell.foreground : cell.background];
                }
        }
    return out;
}

// Pixels of a 640 x 480 picture that differ in the screenshot, where it stands at (ox, oy) scaled by
// scale. skip(column, row) leaves a picture pixel out (the blinking cursor).
template <class Skip>
int mismatches(const Screenshot& shot, int ox, int oy, int scale, const std::vector<uint32_t>& want, Skip skip) {
    if (ox < 0 || oy < 0 || ox + platform::kWidth * scale > shot.width || oy + platform::kHeight * scale > shot.height)
        return -1;
    int bad = 0;
    for (int r = 0; r < platform::kHeight; ++r)
        for (int c = 0; c < platform::kWidth; ++c) {
            if (skip(c, r)) continue;
            const uint32_t w = want[static_cast<size_t>(r) * platform::kWidth + c];
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i) bad += shot.at(ox + c * scale + i, oy + r * scale + j) != w;
        }
    return bad;
}

// The pixels of the text cursor's underline, which blinks.
inline auto cursor_pixels(const platform::TextScreen& screen) {
    return [row = screen.row, column = screen.column, visible = screen.cursor_visible()](int c, int r) {
        const int cell_row = r - platform::kTextTop;
        return visible && c / platform::kCellWidth == column && cell_row >= 0 &&
               cell_row / platform::kCellHeight == row &&
               (cell_row % platform::kCellHeight == 13 || cell_row % platform::kCellHeight == 14);
    };
}

}  // namespace vsptest
