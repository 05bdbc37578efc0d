// Keys from the queue and from standard input (escape sequences, end of input), lines, console output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics/display.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

constexpr int kF1 = 1059, kF5 = 1063, kF10 = 1068, kHome = 1071, kUp = 1072, kPgUp = 1073;
constexpr int kLeft = 1075, kCentre = 1076, kRight = 1077, kEnd = 1079, kDown = 1080, kPgDn = 1081;

TEST(DecodeEscape, KnownSequences) {
    struct Case {
        const char* seq;
        int code;
    };
    const Case cases[] = {
        {"\x1bOP", kF1},
        {"\x1bOQ", kF1 + 1},
        {"\x1bOR", kF1 + 2},
        {"\x1bOS", kF1 + 3},
        {"\x1b[11~", kF1},
        {"\x1b[12~", kF1 + 1},
        {"\x1b[13~", kF1 + 2},
        {"\x1b[14~", kF1 + 3},
        {"\x1b[15~", kF5},
        {"\x1b[17~", kF5 + 1},
        {"\x1b[18~", kF5 + 2},
        {"\x1b[19~", kF5 + 3},
        {"\x1b[20~", kF5 + 4},
        {"\x1b[21~", kF10},
        {"\x1b[[A", kF1},
        {"\x1b[[E", kF5},
        {"\x1b[A", kUp},
        {"\x1b[B", kDown},
        {"\x1b[C", kRight},
        {"\x1b[D", kLeft},
        {"\x1bOA", kUp},
        {"\x1bOB", kDown},
        {"\x1bOC", kRight},
        {"\x1bOD", kLeft},
        {"\x1b[H", kHome},
        {"\x1b[1~", kHome},
        {"\x1bOH", kHome},
        {"\x1b[7~", kHome},
        {"\x1b[F", kEnd},
        {"\x1b[4~", kEnd},
        {"\x1bOF", kEnd},
        {"\x1b[8~", kEnd},
        {"\x1b[5~", kPgUp},
        {"\x1b[6~", kPgDn},
        {"\x1b[E", kCentre},
        {"\x1bOE", kCentre},
        {"\x1b[2~", 1082},
        {"\x1b[3~", 1083},
        // Modifier forms count as the plain key.
        {"\x1b[1;2A", kUp},
        {"\x1b[1;5D", kLeft},
        {"\x1b[15;2~", kF5},
        {"\x1b[1;3P", kF1},
        {"\x1bO2Q", kF1 + 1},
        {"\x1b[5;5~", kPgUp},
        // Application keypad.
        {"\x1bOM", 13},
        {"\x1bOk", '+'},
        {"\x1bOm", '-'},
        {"\x1bOp", '0'},
        {"\x1bOy", '9'},
        // Not keys.
        {"\x1b[99~", -1},
        {"\x1b[16~", -1},
        {"\x1b[2A", -1},
        {"\x1b[Z", -1},
        {"\x1b[", -1},
        {"\x1b", -1},
        {"", -1},
        {"[A", -1},
        {"\x1bXA", -1},
        {"\x1b[1x~", -1},
        {"\x1bO", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::decode_escape(c.seq), c.code) << &c.seq[1];
}

// Standard input replaced by a pipe for one test; the write end stays with the test.
class Stdin : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = dup(STDIN_FILENO);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        writer_ = fds[1];
        platform::terminal_reset_input();
        platform::set_end_of_input_handler(nullptr);
        while (platform::key_queued()) platform::key_wait();
    }
    void TearDown() override {
        close_input();
        dup2(saved_, STDIN_FILENO);
        close(saved_);
        platform::terminal_reset_input();
        platform::set_end_of_input_handler(nullptr);
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void close_input() {
        if (writer_ >= 0) close(writer_);
        writer_ = -1;
    }
    std::vector<int> keys(size_t n) {
        std::vector<int> out;
        for (size_t i = 0; i < n; ++i) out.push_back(platform::key_wait());
        return out;
    }
    int saved_ = -1;
    int writer_ = -1;
};

TEST_F(Stdin, TerminalBytesBecomeKeyCodes) {
    send("a\x1b[A\x1bOP\x1b[15~\x1b[1;5C\r\n\n\x7f\x08\xc2\xb0\x1b[99~z\x1bx\x1b[[B\xe2\x95\x94\x1b");
    close_input();
    int ended = 0;
    platform::set_end_of_input_handler([&] { ++ended; });
    const std::vector<int> expected = {'a', kUp, kF1, kF5, kRight, 13, 13, 8, 8, 248, 'z', 27, 'x', kF1 + 1, 201, 27};
    EXPECT_EQ(keys(expected.size()), expected);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(platform::key_ready());  // at the end KEYREADY just says no
    EXPECT_EQ(platform::key_wait(), 27);  // the handler returned: the wait gives up with ESC
    EXPECT_EQ(ended, 1);
}

TEST_F(Stdin, EscapeAloneIsTheEscKey) {
    std::thread late([this] {
        send("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        send("[B");  // too late to be part of a sequence
        send("\x1b");
        send("[B");  // in time: a second write, well within the wait even on a loaded machine
    });
    const std::vector<int> expected = {27, '[', 'B', kDown};
    EXPECT_EQ(keys(expected.size()), expected);
    late.join();
}

TEST_F(Stdin, KeyReadyDoesNotConsume) {
    EXPECT_FALSE(platform::key_ready());
    platform::inject_keys("ab\n");
    platform::inject_key(kPgDn);
    EXPECT_TRUE(platform::key_ready());
    EXPECT_EQ(KEYREADY(), 1);
    EXPECT_EQ(keys(4), (std::vector<int>{'a', 'b', 13, kPgDn}));
    send("q");
    EXPECT_TRUE(platform::key_ready());
    EXPECT_TRUE(platform::key_ready());
    EXPECT_EQ(WAITKEY(), 'q');
    EXPECT_EQ(KEYREADY(), 0);
}

TEST_F(Stdin, EndOfInputEndsTheProgramCleanly) {
    close_input();
    EXPECT_EXIT(platform::key_wait(), ::testing::ExitedWithCode(0), "");
}

// Return from a terminal is CR, from a file LF, from another system CR LF: each is one Return.
TEST_F(Stdin, LineEndsAreOneReturnEach) {
    send("a\rb\nc\r\nd");
    close_input();
    const int expected[] = {'a', 13, 'b', 13, 'c', 13, 'd'};
    for (int want : expected) EXPECT_EQ(platform::key_wait(), want);
    EXPECT_TRUE(platform::keys_ended());
}

// The abort check while drawing takes only the ESC; keys typed before and after it stay, in order.
TEST_F(Stdin, EscapeIsTakenAndTheOtherKeysStay) {
    platform::inject_keys("4");
    send("\x1bx");  // ESC then a letter: not a key sequence
    EXPECT_TRUE(esc_pressed());
    EXPECT_FALSE(esc_pressed());
    EXPECT_EQ(WAITKEY(), '4');
    EXPECT_EQ(WAITKEY(), 'x');
}

// What a call writes to standard output.
template <class F>
std::string stdout_of(F&& f) {
    std::fflush(stdout);
    std::FILE* tmp = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(tmp), STDOUT_FILENO);
    f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string out;
    std::rewind(tmp);
    for (int c; (c = std::fgetc(tmp)) != EOF;) out += static_cast<char>(c);
    std::fclose(tmp);
    return out;
}

TEST(Console, PcCharactersBecomeUtf8AndSequencesPass) {
    EXPECT_EQ(stdout_of([] { platform::console_write("A\x1b[31mB\xF8 \xC9\xB0\x1b[0K\n"); }),
              "A\x1b[31mB\xC2\xB0 \xE2\x95\x94\xE2\x96\x91\x1b[0K\n");
    EXPECT_EQ(stdout_of([] { platform::bell(); }), "\a");
    EXPECT_EQ(stdout_of([] { HIDECURSOR(); }), "\x1b[26;1H");
}

TEST(Console, EveryHighCharacterIsADistinctNonAsciiCodePoint) {
    std::string all;
    for (int c = 128; c < 256; ++c) all += static_cast<char>(c);
    const std::string out = stdout_of([&] { platform::console_write(all); });
    std::set<uint32_t> seen;
    for (size_t i = 0; i < out.size();) {
        const auto b = static_cast<uint8_t>(out[i]);
        const int extra = b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        ASSERT_GT(extra, 0) << "byte " << i;
        uint32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<uint8_t>(out[i + k]) & 0x3F);
        EXPECT_GE(cp, 0xA0u);
        seen.insert(cp);
        i += 1 + extra;
    }
    EXPECT_EQ(seen.size(), 128u);
}

TEST(Clock, TestSourceDrivesTheTimeOfDay) {
    platform::set_clock_source([] { return int32_t{8639950}; });  // 23:59:59.50
    int h = 0, m = 0, s = 0, hs = 0;
    platform::clock_time_of_day(h, m, s, hs);
    EXPECT_EQ(platform::clock_hundredths(), 8639950);
    EXPECT_EQ((std::vector<int>{h, m, s, hs}), (std::vector<int>{23, 59, 59, 50}));
    platform::set_clock_source(nullptr);
    const int32_t now = platform::clock_hundredths();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 8640000);
    int y = 0, mo = 0, d = 0;
    platform::clock_today(y, mo, d);
    EXPECT_GE(y, 2024);
    EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31);
}

}  // namespace
