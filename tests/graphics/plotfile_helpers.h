// Shared helpers of the plot-file tests: a plot file in the temporary folder and its contents, and
// running a piece of drawing in a fresh process (the pen layer's pair counter runs on across plots, so
// a byte-exact file needs a run that starts with it at 0).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>


// The initialisation line every plot file starts with.
inline const std::string kInitRecord = "\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;SC;PU;SP1;FT3,1,0;LT;";

// A plot file of this test in a temporary folder of this test program: test programs of other build
// trees and other tests running at the same time use other names. The name stays within the 40
// characters of the plot-file name.
inline std::string plot_path(const std::string& name) {
    char buf[16];
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::snprintf(buf, sizeof buf, "vsp%08zx", std::hash<std::string>{}(exe)&0xffffffffu);
    const auto dir = std::filesystem::temp_directory_path() / buf;
    std::filesystem::create_directories(dir, ec);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string key = std::string(info ? info->test_suite_name() : "") + "." + (info ? info->name() : "") + "/" +
                            name;
    std::snprintf(buf, sizeof buf, "%08zx", std::hash<std::string>{}(key)&0xffffffffu);
    return (dir / (std::string(buf) + ".plt")).string();
}

inline std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs body in a re-executed copy of the test program, which starts with fresh state.
#define IN_FRESH_PROCESS(body)                                    \
    do {                                                          \
        GTEST_FLAG_SET(death_test_style, "threadsafe");           \
        EXPECT_EXIT(                                              \
            {                                                     \
                body;                                             \
                std::exit(::testing::Test::HasFailure() ? 1 : 0); \
            },                                                    \
            ::testing::ExitedWithCode(0), "");                    \
    } while (0)
