// Shared helpers of the plot-file tests: a plot file in the temporary folder and its contents, and
// running a piece of drawing in a fresh process (the pen layer's pair counter runs on across plots, so
// a byte-exact file needs a run that starts with it at 0).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "state/graphics.h"

// The initialisation line every plot file starts with.
inline const std::string kInitRecord = "\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;SC;PU;SP1;FT3,1,0;LT;";

inline std::string plot_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("vsp_" + name + ".plt")).string();
}

inline std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs body in a re-executed copy of the test program, which starts with fresh state.
#define IN_FRESH_PROCESS(body)                                                             \
    do {                                                                                   \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                    \
        EXPECT_EXIT(                                                                       \
            {                                                                              \
                body;                                                                      \
                std::exit(::testing::Test::HasFailure() ? 1 : 0);                          \
            },                                                                             \
            ::testing::ExitedWithCode(0), "");                                             \
    } while (0)
