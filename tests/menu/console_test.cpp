#include "menu/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "state/menu.h"

namespace {

// Collects what the console primitives write.
class ConsoleOutput : public ::testing::Test {
protected:
    std::string out;
    void SetUp() override {
        set_console_sink([this](std::string_view b) { out.append(b); });
    }
    void TearDown() override { set_console_sink(nullptr); }
};

TEST_F(ConsoleOutput, RecordControlCharacters) {
    struct Case {
        const char* record;
        const char* bytes;
    } cases[] = {
        {" text", "\r\ntext"},
        {"+text", "\rtext"},
        {"&text", "text"},
        {"", "\r\n"},
        {" ", "\r\n"},
        {"&", ""},
    };
    for (const Case& c : cases) {
        out.clear();
        WRITECON(c.record);
        EXPECT_EQ(out, c.bytes) << "record \"" << c.record << "\"";
    }
}

TEST_F(ConsoleOutput, ScreenSequences) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string bytes;
    } cases[] = {
        {"CLEARSCREEN", [] { CLEARSCREEN(); }, "\r\n\x1b[2J"},
        {"CURSORHOME", [] { CURSORHOME(); }, "\r\x1b[1;1H"},
        {"CURSORON(3)", [] { CURSORON(3); }, "\r\x1b[ 3;1H\x1b[37m"},
        // Bottom row first; every row erased after the cursor is placed on it.
        {"CLEAREOP(23)", [] { CLEAREOP(23); },
         "\r\x1b[25;1H\x1b[0K\r\x1b[24;1H\x1b[0K\r\x1b[23;1H\x1b[0K"},
        {"CLEAREOP(25)", [] { CLEAREOP(25); }, "\r\x1b[25;1H\x1b[0K"},
        {"CLEAREOP(26)", [] { CLEAREOP(26); }, ""},
    };
    for (const Case& c : cases) {
        out.clear();
        c.call();
        EXPECT_EQ(out, c.bytes) << c.name;
    }
}

// Tokens read as keys: the first three characters upper-cased.
TEST(KeyScript, KeysFromTokens) {
    struct Case {
        const char* script;
        std::vector<int16_t> keys;
    } cases[] = {
        {"F3@y@ESC", {1061, 89, 27}},
        {"F10", {1068}},
        {"F1@f2@F9", {1059, 1060, 1067}},
        {"Fx", {70}},
        {"F11@F1x", {70, 70}},
        {"ENT", {13}},
        {"escape@Entry@F10000", {27, 13, 1068}},
        {"q@ 1", {81, 32}},
    };
    for (const Case& c : cases) {
        KEYSCRIPT.ScriptLeft = c.script;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            int16_t key = 0;
            GETKEY(key);
            EXPECT_EQ(key, c.keys[i]) << "script \"" << c.script << "\" key " << i;
        }
        EXPECT_TRUE(KEYSCRIPT.ScriptLeft.blank()) << c.script;
    }
}

TEST(KeyScript, KeyboardOnceScriptIsUsedUp) {
    KEYSCRIPT.ScriptLeft = "F3@y";
    platform::inject_key(1072);
    int16_t key = 0;
    GETKEY(key);
    EXPECT_EQ(key, 1061);
    GETKEY(key);
    EXPECT_EQ(key, 89);
    GETKEY(key);
    EXPECT_EQ(key, 1072);
}

// Tokens read as lines: whole, case kept, "ENT" an empty line; cut or padded to the length.
TEST(KeyScript, LinesAndKeysFromOneScript) {
    KEYSCRIPT.ScriptLeft = "F2@San Jose, CA@ENT@ENTER@Abcdefghij@ent";
    int16_t key = 0;
    std::string line;
    GETKEY(key);
    EXPECT_EQ(key, 1060);
    GETSTRING(line, 14);
    EXPECT_EQ(line, "San Jose, CA  ");
    GETSTRING(line, 5);
    EXPECT_EQ(line, "     ");
    GETKEY(key);  // "ENTER" as a key is Return
    EXPECT_EQ(key, 13);
    FixedText<4> cut;
    GETSTRING(cut);
    EXPECT_EQ(cut.view(), "Abcd");
    GETSTRING(line, 4);
    EXPECT_EQ(line, "ent ");
    EXPECT_TRUE(KEYSCRIPT.ScriptLeft.blank());
}

TEST(KeyScript, LineFromKeyboardOnceScriptIsUsedUp) {
    KEYSCRIPT.ScriptLeft = "";
    platform::inject_keys("Paris\n");
    std::string line;
    GETSTRING(line, 8);
    EXPECT_EQ(line, "Paris   ");
}

TEST(KeyScriptDeathTest, EndOfInputEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KEYSCRIPT.ScriptLeft = "";
    EXPECT_EXIT(
        {
            int fd = open("/dev/null", O_RDONLY);
            dup2(fd, STDIN_FILENO);
            std::string line;
            GETSTRING(line, 10);
            std::_Exit(3);  // not reached when end of input ends the program
        },
        ::testing::ExitedWithCode(0), "");
    // A handler that comes back: the line is empty and the program goes on.
    EXPECT_EXIT(
        {
            int fd = open("/dev/null", O_RDONLY);
            dup2(fd, STDIN_FILENO);
            bool called = false;
            platform::set_end_of_input_handler([&called] { called = true; });
            std::string line = "old";
            GETSTRING(line, 3);
            std::_Exit(called && line == "   " ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

// A clock that advances by a fixed step at every reading and wraps at midnight; once it reaches
// jump_at it is set back by jump (local time at the end of summer time).
struct SteppingClock {
    int32_t now;
    int32_t step;
    int32_t jump_at = -1;
    int32_t jump = 0;
    int32_t last = -1;
    int32_t operator()() {
        last = now;
        now = (now + step) % 8640000;
        if (jump_at >= 0 && now >= jump_at) {
            now -= jump;
            jump_at = -1;
        }
        return last;
    }
};

TEST(Delay, WaitsByTheClockAcrossMidnight) {
    struct Case {
        const char* what;
        int32_t start;  // hundredths since midnight
        int32_t step;
        float seconds;
        int32_t lo, hi;  // the last reading lies in [lo, hi]
        int32_t jump_at = -1, jump = 0;
    } cases[] = {
        {"23:59:59.50 plus 1 s", 8639950, 7, 1.0f, 50, 56},
        {"noon plus 2.5 s", 4320000, 9, 2.5f, 4320250, 4320258},
        {"zero wait", 1000, 5, 0.0f, 1000, 1005},
        // 01:59:59.50 plus 1.5 s, the clock set back to 01:00:00 on the way: 1.5 s more, not an hour.
        {"clock set back an hour", 7199950, 50, 1.5f, 6840150, 6840200, 7200000, 360000},
    };
    for (const Case& c : cases) {
        auto clock = std::make_shared<SteppingClock>(SteppingClock{c.start, c.step, c.jump_at, c.jump});
        platform::set_clock_source([clock] { return (*clock)(); });
        DELAY(c.seconds);
        platform::set_clock_source(nullptr);
        EXPECT_GE(clock->last, c.lo) << c.what;
        EXPECT_LE(clock->last, c.hi) << c.what;
    }
}

TEST(Speaker, AlertOnlyForDangerAndHal) {
    struct Case {
        const char* name;
        bool rings;
    } cases[] = {
        {"DANGER", true}, {"DANGER  ", true}, {"HAL", true}, {"HAL9000", true},
        {"danger", false}, {"DANGEROUS", false}, {"HA", false}, {"", false}, {"OTHER", false},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        SPEAKER(c.name);
        std::string written = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(written.find('\a') != std::string::npos, c.rings) << "\"" << c.name << "\"";
    }
}

}  // namespace
