// Helpers of the configuration tests: a scratch directory, the console captured as lines, a fast clock
// for the pauses, and one GETCONFIG run over a file's text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/scratch.h"
#include "config/getconfig.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "state/settings.h"

namespace cfgtest {

// The tests run inside a scratch directory, so that file names stay within the 30 characters of
// SETTINGS.CfgFile.
inline std::filesystem::path scratch_dir() {
    static const std::filesystem::path dir = [] {
        auto d = vsptest::process_scratch_dir("vsp_config_test_");
        std::filesystem::current_path(d);
        return d;
    }();
    return dir;
}

inline std::string write_file(const std::string& name, std::string_view text) {
    scratch_dir();
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

// Drops the ANSI escape sequences (ESC "[" ... letter) of a console line.
inline std::string plain(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
            i += 2;
            while (i < s.size() && !((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Collects the console bytes while alive; lines() splits them at the line breaks.
struct Capture {
    std::string bytes;
    Capture() {
        set_console_sink([this](std::string_view b) { bytes += b; });
    }
    ~Capture() { set_console_sink({}); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::string cur;
        for (char ch : bytes) {
            if (ch == '\n') {
                out.push_back(cur);
                cur.clear();
            } else if (ch != '\r') {
                cur += ch;
            }
        }
        if (!cur.empty()) out.push_back(cur);
        // The first record starts with a line break of its own.
        if (!out.empty() && out.front().empty()) out.erase(out.begin());
        return out;
    }
    std::vector<std::string> plain_lines() const {
        std::vector<std::string> out;
        for (const auto& l : lines()) out.push_back(plain(l));
        return out;
    }
};

// A clock that runs 100 times faster than real time, so that the pauses of the messages are short.
inline void fast_clock() {
    static int32_t t = 0;
    platform::set_clock_source([] { return t += 50; });
}

// The whole content of a file.
inline std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Removes keys left in the injected queue.
inline void drain_keys() {
    while (platform::key_ready()) platform::key_wait();
}

struct Outcome {
    std::vector<std::string> lines;  // without colour codes
    std::vector<std::string> raw;    // as written
    bool waited = false;             // a key was taken by the final wait
};

// GETCONFIG over a file holding text (or over a missing file when text is null).
inline Outcome read_config(const char* text, const std::string& name = "test.cfg") {
    fast_clock();
    scratch_dir();
    const std::string& path = name;
    if (text) write_file(name, text);
    else std::filesystem::remove_all(path);
    SETTINGS.CfgFile = path;
    drain_keys();
    platform::inject_key(13);
    Outcome run;
    {
        Capture cap;
        GETCONFIG();
        run.lines = cap.plain_lines();
        run.raw = cap.lines();
    }
    run.waited = !platform::key_ready();
    drain_keys();
    return run;
}

// The configuration messages are indented by ten blanks.
inline std::string msg(const std::string& text) { return std::string(10, ' ') + text; }

}  // namespace cfgtest
