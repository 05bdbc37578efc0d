// The console's text screen: what the ANSI interpreter makes of the bytes the menus write.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

using platform::TextCell;

std::string row_text(int row) {
    std::string s;
    for (const TextCell& c : platform::text_screen().cells[row]) s += static_cast<char>(c.code);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const TextCell& cell(int row, int column) { return platform::text_screen().cells[row][column]; }

TEST(TextScreen, CursorColoursAndErasing) {
    struct Case {
        const char* name;
        std::string bytes, more;  // written in two parts
        int row, column;          // a cell to look at
        char code;
        int foreground, background;
    };
    const Case cases[] = {
        // The menus' screen: bright white on blue, and the clear fills the screen with the blue.
        {"menu clear", "\x1b[1;44;37m\x1b[2J", "", 24, 79, ' ', 15, 1},
        {"position from 1", "\x1b[3;5Hab", "", 2, 5, 'b', 7, 0},
        {"red", "\x1b[31mX", "", 0, 0, 'X', 4, 0},
        {"bold red is light red", "\x1b[1;44;37m\x1b[31mX", "", 0, 0, 'X', 12, 1},
        {"yellow, then reset", "\x1b[33m\x1b[0mY", "", 0, 0, 'Y', 7, 0},
        {"black background", "\x1b[1;44;37m\x1b[40mZ", "", 0, 0, 'Z', 15, 0},
        {"degree sign kept as its PC code", "\xF8", "", 0, 0, '\xF8', 7, 0},
        // Erase to the end of the line takes the current background.
        {"erase to end of line", "abcdef\x1b[1;3H\x1b[44m\x1b[0K", "", 0, 4, ' ', 7, 1},
        {"erase keeps what is before", "abcdef\x1b[1;3H\x1b[0K", "", 0, 1, 'b', 7, 0},
        {"carriage return", "abc\rX", "", 0, 0, 'X', 7, 0},
        {"line break", "abc\r\nX", "", 1, 0, 'X', 7, 0},
        {"backspace", "ab\b\bX", "", 0, 0, 'X', 7, 0},
        {"sequence split over two writes", "\x1b[", "2;2HQ", 1, 1, 'Q', 7, 0},
        {"unknown sequence ignored", "\x1b[?25lA\x1b[5nB", "", 0, 1, 'B', 7, 0},
        {"bell shows nothing", "A\aB", "", 0, 1, 'B', 7, 0},
    };
    for (const Case& c : cases) {
        platform::text_reset();
        platform::text_feed(c.bytes);
        platform::text_feed(c.more);
        const TextCell& got = cell(c.row, c.column);
        EXPECT_EQ(got.code, static_cast<uint8_t>(c.code)) << c.name;
        EXPECT_EQ(got.foreground, c.foreground) << c.name;
        EXPECT_EQ(got.background, c.background) << c.name;
    }
}

TEST(TextScreen, WrapScrollAndTheHiddenCursor) {
    // A full row followed by a line break is one line, as on a terminal.
    platform::text_reset();
    platform::text_feed(std::string(80, 'x') + "\r\nnext");
    EXPECT_EQ(row_text(0), std::string(80, 'x'));
    EXPECT_EQ(row_text(1), "next");
    // An 81st character wraps.
    platform::text_reset();
    platform::text_feed(std::string(81, 'y'));
    EXPECT_EQ(row_text(1), "y");

    // A line break on the last row scrolls the screen up with the current background.
    platform::text_reset();
    platform::text_feed("top\x1b[25;1Hbottom\x1b[44m\r\nnew");
    EXPECT_EQ(row_text(0), "");
    EXPECT_EQ(row_text(23), "bottom");
    EXPECT_EQ(row_text(24), "new");
    EXPECT_EQ(cell(24, 10).background, 1);

    // Row 26 parks the cursor below the screen; the next position brings it back.
    platform::text_reset();
    platform::text_feed("\x1b[26;1H");
    EXPECT_FALSE(platform::text_screen().cursor_visible());
    platform::text_feed("\x1b[20;10HReply: ");
    EXPECT_TRUE(platform::text_screen().cursor_visible());
    EXPECT_EQ(platform::text_screen().row, 19);
    EXPECT_EQ(platform::text_screen().column, 16);
}

// The repaint of a screen, fed to a blank one, gives the same cells and cursor.
TEST(TextScreen, RepaintRedrawsTheSameScreen) {
    platform::text_reset();
    platform::text_feed("\x1b[1;44;37m\x1b[2J\x1b[3;10HMAIN \xF8\x1b[32m green\x1b[0m\x1b[40m\x1b[25;70Hend\x1b[12;4H");
    const platform::TextScreen before = platform::text_screen();
    const std::string repaint = platform::text_repaint(before);
    platform::text_reset();
    platform::text_feed(repaint);
    const platform::TextScreen& after = platform::text_screen();
    for (int r = 0; r < platform::kTextRows; ++r)
        for (int c = 0; c < platform::kTextColumns - (r == platform::kTextRows - 1 ? 1 : 0); ++c) {
            EXPECT_EQ(after.cells[r][c].code, before.cells[r][c].code) << r << "," << c;
            EXPECT_EQ(after.cells[r][c].foreground, before.cells[r][c].foreground) << r << "," << c;
            EXPECT_EQ(after.cells[r][c].background, before.cells[r][c].background) << r << "," << c;
        }
    EXPECT_EQ(after.row, 11);
    EXPECT_EQ(after.column, 3);
    EXPECT_EQ(after.foreground(), before.foreground());
    EXPECT_EQ(after.background, before.background);
}

}  // namespace
