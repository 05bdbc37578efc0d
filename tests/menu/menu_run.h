// Running a menu routine on a keystroke script with the console captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "screen.h"
#include "state/script.h"

namespace menutest {

// Runs fn with keys and lines from the script (which must be used up); the pauses pass at once. Keys
// that run out (the routine waits for the keyboard at the end of the test's input) end the test
// program with a failure instead of its silent, successful end.
inline Screen run(const std::string& script, const std::function<void()>& fn) {
    static int32_t t = 0;
    platform::set_clock_source([] { return t += 50; });
    platform::set_end_of_input_handler([] {
        std::fputs("menutest::run: the keys ran out before the routine returned\n", stderr);
        std::_Exit(1);
    });
    KEYSCRIPT.ScriptLeft = script;
    ScreenCapture cap;
    fn();
    platform::set_end_of_input_handler(nullptr);
    EXPECT_TRUE(KEYSCRIPT.ScriptLeft.blank()) << "script left over: " << KEYSCRIPT.ScriptLeft.str();
    return cap.screen;
}

// Occurrences of a text in what was written.
inline int count(const std::string& bytes, const std::string& what) {
    int n = 0;
    for (std::size_t p = bytes.find(what); p != std::string::npos; p = bytes.find(what, p + 1)) ++n;
    return n;
}

inline bool shows(const Screen& s, const std::string& text) { return s.bytes.find(text) != std::string::npos; }

}  // namespace menutest
