#include "graphics/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "state/script.h"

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
        {" text", "\r\ntext"}, {"+text", "\rtext"}, {"&text", "text"}, {"", "\r\n"}, {" ", "\r\n"}, {"&", ""},
    };
    for (const Case& c : cases) {
        out.clear();
        write_con(c.record);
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
        {"CLEAREOP(23)", [] { CLEAREOP(23); }, "\r\x1b[25;1H\x1b[0K\r\x1b[24;1H\x1b[0K\r\x1b[23;1H\x1b[0K"},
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
        {"F3@y@ESC", {1061, 89, 27}}, {"F10", {1068}}, {"F1@f2@F9", {1059, 1060, 1067}},        {"Fx", {70}},
        {"F11@F1x", {70, 70}},        {"ENT", {13}},   {"escape@Entry@F10000", {27, 13, 1068}}, {"q@ 1", {81, 32}},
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
        {"DANGER", true},     {"DANGER  ", true}, {"HAL", true}, {"HAL9000", true}, {"danger", false},
        {"DANGEROUS", false}, {"HA", false},      {"", false},   {"OTHER", false},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        SPEAKER(c.name);
        std::string written = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(written.find('\a') != std::string::npos, c.rings) << "\"" << c.name << "\"";
    }
}

}  // namespace

namespace {

// Types the key codes, then reads a line of the given length from the keyboard.
std::string typed_line(const std::vector<int>& keys, std::size_t length, bool* answered = nullptr) {
    static int32_t t = 0;
    platform::set_clock_source([] { return t += 50; });  // the pause after ESC passes at once
    KEYSCRIPT.ScriptLeft = "";
    for (int k : keys) platform::inject_key(k);
    std::string out;
    std::string line;
    set_console_sink([&out](std::string_view b) { out.append(b); });
    const bool a = GETSTRING(line, length);
    set_console_sink(nullptr);
    if (answered) *answered = a;
    return line;
}

}  // namespace

// The line editor: printable characters within the length, Backspace, Delete, Left, Right, Home and
// End; function keys, Up and Down ignored; ESC gives a blank line and false.
TEST(LineEditor, EditingKeys) {
    constexpr int kLeft = 1075, kRight = 1077, kHome = 1071, kEnd = 1079, kDel = 1083, kUp = 1072;
    constexpr int kF1 = 1059, kF10 = 1068;
    struct Case {
        std::vector<int> keys;
        const char* line;
    } cases[] = {
        {{'a', 'b', 'c', 13}, "abc     "},
        {{'a', 'b', kF1, 'c', kUp, kF10, 13}, "abc     "},
        {{'a', 'b', 'c', 8, 8, 'x', 13}, "ax      "},
        {{'a', 'c', kLeft, 'b', kEnd, 'd', 13}, "abcd    "},
        {{'b', 'c', kHome, 'a', kRight, kRight, kRight, 'd', 13}, "abcd    "},
        {{'a', 'b', 'c', kHome, kDel, kRight, kDel, 13}, "b       "},
        {{kLeft, 8, kDel, 'a', kRight, 13}, "a       "},                  // nothing to the left or right
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9', 13}, "12345678"},  // no more than the length
        {{'Z', 0x81, 'r', 13}, "Z\x81r     "},                            // PC characters
    };
    for (const Case& c : cases) {
        bool answered = false;
        EXPECT_EQ(typed_line(c.keys, 8, &answered), c.line) << c.line;
        EXPECT_TRUE(answered) << c.line;
    }
    bool answered = true;
    EXPECT_EQ(typed_line({'N', 'e', 'w', 27}, 5, &answered), "     ");
    EXPECT_FALSE(answered);
    EXPECT_FALSE(platform::key_ready());  // nothing typed after ESC was read
}

// Keys typed ahead of a line stay queued for what comes next, in order.
TEST(LineEditor, KeysAfterReturnStayQueued) {
    EXPECT_EQ(typed_line({'3', '0', 13, '4', 13, 1059}, 4), "30  ");
    EXPECT_EQ(typed_line({}, 4), "4   ");
    ASSERT_TRUE(platform::key_ready());
    EXPECT_EQ(platform::key_wait(), 1059);
}

// A yes/no question takes one key: Y or N in either case, Return for the default, ESC for no; other
// keys sound the bell and are passed over. The answer is echoed.
TEST(LineEditor, YesNoQuestions) {
    struct Case {
        std::vector<int> keys;
        bool default_yes, yes;
        const char* echo;
    } cases[] = {
        {{'y'}, false, true, "Yes"}, {{'N'}, true, false, "No"}, {{13}, true, true, "Yes"},
        {{13}, false, false, "No"},  {{27}, true, false, "No"},  {{'x', 1059, 'Y'}, false, true, "\a\aYes"},
    };
    for (const Case& c : cases) {
        KEYSCRIPT.ScriptLeft = "";
        for (int k : c.keys) platform::inject_key(k);
        std::string out;
        set_console_sink([&out](std::string_view b) { out.append(b); });
        EXPECT_EQ(yes_no(c.default_yes), c.yes) << c.echo;
        set_console_sink(nullptr);
        EXPECT_EQ(out, c.echo);
        EXPECT_FALSE(platform::key_ready());
    }
}
