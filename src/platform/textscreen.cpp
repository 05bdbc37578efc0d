// The 80 x 25 text screen of the console and the small ANSI interpreter that writes it. Every byte
// the menus write goes through here, window or not, so the window's text mode always shows what
// the terminal shows.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "state/console.h"

namespace platform {
namespace {

constexpr uint8_t kDefaultForeground = 7;
// ANSI colour numbers 0..7 (black, red, green, yellow, blue, magenta, cyan, white) as PC colours.
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::size_t kMaxParams = 64;  // a longer sequence is dropped

TextScreen g_screen;

// Interpreter state between calls: a sequence may be split over two writes.
enum class Parse { Text, Escape, Csi };
Parse g_parse = Parse::Text;
std::string g_params;
int g_saved_row = 0, g_saved_column = 0;

TextCell blank_cell() { return TextCell{' ', g_screen.foreground(), g_screen.background}; }

void erase(int row, int first, int last) {
    for (int c = std::max(first, 0); c <= std::min(last, kTextColumns - 1); ++c) g_screen.cells[row][c] = blank_cell();
}

void scroll_up() {
    for (int r = 0; r + 1 < kTextRows; ++r) g_screen.cells[r] = g_screen.cells[r + 1];
    erase(kTextRows - 1, 0, kTextColumns - 1);
}

void line_feed() {
    g_screen.pending_wrap = false;
    if (g_screen.row >= kTextRows) g_screen.row = kTextRows - 1;  // from the hidden row
    if (g_screen.row == kTextRows - 1) scroll_up();
    else ++g_screen.row;
}

// A character at the cursor. Writing into the last column leaves the cursor there with the wrap
// pending, as terminals do, so that a full row followed by a line break makes one line, not two.
void put(uint8_t code) {
    if (g_screen.pending_wrap) {
        g_screen.column = 0;
        line_feed();
    }
    if (g_screen.row >= kTextRows) g_screen.row = kTextRows - 1;
    g_screen.cells[g_screen.row][g_screen.column] = TextCell{code, g_screen.foreground(), g_screen.background};
    if (g_screen.column == kTextColumns - 1) g_screen.pending_wrap = true;
    else ++g_screen.column;
}

// The numeric parameters of a control sequence; missing ones are -1.
std::vector<int> parameters() {
    std::vector<int> out{-1};
    for (char ch : g_params) {
        if (ch >= '0' && ch <= '9') out.back() = std::min((out.back() < 0 ? 0 : out.back() * 10) + (ch - '0'), 9999);
        else if (ch == ';') out.push_back(-1);
    }
    return out;
}

int param(const std::vector<int>& p, std::size_t i, int fallback) {
    return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

void select_graphic_rendition(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = std::max(p[i], 0);
        if (n == 0) {
            g_screen.base_foreground = kDefaultForeground;
            g_screen.background = 0;
            g_screen.bold = false;
        } else if (n == 1) {
            g_screen.bold = true;
        } else if (n == 22) {
            g_screen.bold = false;
        } else if (n >= 30 && n <= 37) {
            g_screen.base_foreground = kAnsiToPc[n - 30];
        } else if (n == 39) {
            g_screen.base_foreground = kDefaultForeground;
        } else if (n >= 40 && n <= 47) {
            g_screen.background = kAnsiToPc[n - 40];
        } else if (n == 49) {
            g_screen.background = 0;
        } else if (n >= 90 && n <= 97) {
            g_screen.base_foreground = static_cast<uint8_t>(kAnsiToPc[n - 90] | 8);
        } else if (n >= 100 && n <= 107) {
            g_screen.background = static_cast<uint8_t>(kAnsiToPc[n - 100] | 8);
        }
    }
}

// Cursor rows below the screen stand for the hidden cursor (the menus park it on row 26).
void control_sequence(char final) {
    const std::vector<int> p = parameters();
    TextScreen& s = g_screen;
    const int visible_row = std::min(s.row, kTextRows - 1);
    switch (final) {
        case 'H':
        case 'f':
            s.row = std::clamp(param(p, 0, 1), 1, kTextRows + 1) - 1;
            s.column = std::clamp(param(p, 1, 1), 1, kTextColumns) - 1;
            s.pending_wrap = false;
            break;
        case 'A':
            s.row = std::max(visible_row - std::max(param(p, 0, 1), 1), 0);
            s.pending_wrap = false;
            break;
        case 'B':
            s.row = std::min(visible_row + std::max(param(p, 0, 1), 1), kTextRows - 1);
            s.pending_wrap = false;
            break;
        case 'C':
            s.column = std::min(s.column + std::max(param(p, 0, 1), 1), kTextColumns - 1);
            s.pending_wrap = false;
            break;
        case 'D':
            s.column = std::max(s.column - std::max(param(p, 0, 1), 1), 0);
            s.pending_wrap = false;
            break;
        case 'G':
            s.column = std::clamp(param(p, 0, 1), 1, kTextColumns) - 1;
            s.pending_wrap = false;
            break;
        case 'J': {
            const int mode = param(p, 0, 0);
            if (mode == 2 || mode == 3) {
                for (int r = 0; r < kTextRows; ++r) erase(r, 0, kTextColumns - 1);
            } else if (mode == 0) {
                erase(visible_row, s.column, kTextColumns - 1);
                for (int r = visible_row + 1; r < kTextRows; ++r) erase(r, 0, kTextColumns - 1);
            } else if (mode == 1) {
                for (int r = 0; r < visible_row; ++r) erase(r, 0, kTextColumns - 1);
                erase(visible_row, 0, s.column);
            }
            break;
        }
        case 'K': {
            // From the hidden row the last row is erased, as a terminal clamps the cursor there.
            const int mode = param(p, 0, 0);
            if (mode == 0) erase(visible_row, s.column, kTextColumns - 1);
            else if (mode == 1) erase(visible_row, 0, s.column);
            else if (mode == 2) erase(visible_row, 0, kTextColumns - 1);
            break;
        }
        case 'm': select_graphic_rendition(p); break;
        case 's':
            g_saved_row = s.row;
            g_saved_column = s.column;
            break;
        case 'u':
            s.row = g_saved_row;
            s.column = g_saved_column;
            s.pending_wrap = false;
            break;
        default: break;  // other sequences change nothing on this screen
    }
}

void feed_byte(uint8_t b) {
    switch (g_parse) {
        case Parse::Escape:
            if (b == '[') {
                g_parse = Parse::Csi;
                g_params.clear();
            } else {
                g_parse = Parse::Text;  // a two-byte escape: nothing on this screen
            }
            return;
        case Parse::Csi:
            if (b >= 0x40 && b <= 0x7E) {
                g_parse = Parse::Text;
                control_sequence(static_cast<char>(b));
            } else if (b < 0x20 || b > 0x3F || g_params.size() >= kMaxParams) {
                g_parse = b == kEsc ? Parse::Escape : Parse::Text;
            } else {
                g_params += static_cast<char>(b);
            }
            return;
        case Parse::Text: break;
    }
    TextScreen& s = g_screen;
    switch (b) {
        case kEsc: g_parse = Parse::Escape; break;
        case '\r':
            s.column = 0;
            s.pending_wrap = false;
            break;
        case '\n':
            s.column = 0;
            line_feed();
            break;  // output translates a line feed to CR LF
        case '\b':
            if (s.column > 0 && !s.pending_wrap) --s.column;
            s.pending_wrap = false;
            break;
        case '\t': s.column = std::min((s.column / 8 + 1) * 8, kTextColumns - 1); break;
        default:
            if (b >= 32 && b != 127) put(b);  // other control characters show nothing
            break;
    }
}

}  // namespace

uint8_t TextScreen::foreground() const { return static_cast<uint8_t>(base_foreground | (bold ? 8 : 0)); }

const TextScreen& text_screen() { return g_screen; }

void text_feed(std::string_view bytes) {
    for (char ch : bytes) feed_byte(static_cast<uint8_t>(ch));
    mark_text_dirty();
}

void text_reset() {
    g_screen = TextScreen{};
    g_parse = Parse::Text;
    g_params.clear();
    mark_text_dirty();
}

void text_restore(const TextScreen& screen) {
    g_screen = screen;
    mark_text_dirty();
}

// Redraws the whole text screen with escape sequences, as its own console output would.
std::string text_repaint(const TextScreen& screen) {
    static constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
    std::string out = "\x1b[0m";
    int fg = -1, bg = -1;
    for (int r = 0; r < kTextRows; ++r) {
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        int last = kTextColumns;                          // a row's trailing cells are written too: they carry a colour
        if (r == kTextRows - 1) last = kTextColumns - 1;  // the very last cell would scroll some terminals
        for (int c = 0; c < last; ++c) {
            const TextCell& cell = screen.cells[r][c];
            if (cell.foreground != fg || cell.background != bg) {
                fg = cell.foreground;
                bg = cell.background;
                out += std::string("\x1b[0;") + (fg & 8 ? "1;" : "") + "3" + kPcToAnsi[fg & 7] + ";4" +
                       kPcToAnsi[bg & 7] + "m";
            }
            out += static_cast<char>(cell.code);
        }
    }
    out += std::string("\x1b[0") + (screen.bold ? ";1" : "") + ";3" + kPcToAnsi[screen.base_foreground & 7] + ";4" +
           kPcToAnsi[screen.background & 7] + "m";
    out += "\x1b[" + std::to_string(screen.row + 1) + ";" + std::to_string(screen.column + 1) + "H";
    return out;
}

// Glyphs in the cell's foreground on its background; the cursor is the underline of a VGA text
// screen (the cell's pixel rows 13 and 14) in the foreground of its cell.
void text_render(const TextScreen& screen, bool cursor_on, uint32_t* rgb) {
    for (int r = 0; r < kTextRows; ++r) {
        for (int c = 0; c < kTextColumns; ++c) {
            const TextCell& cell = screen.cells[r][c];
            const uint8_t* glyph = font_glyph(cell.code);
            const uint32_t fg = standard_rgb(cell.foreground), bg = standard_rgb(cell.background);
            const bool cursor = cursor_on && screen.cursor_visible() && r == screen.row && c == screen.column;
            for (int gy = 0; gy < kCellHeight; ++gy) {
                uint32_t* out = rgb + (r * kCellHeight + gy) * kWidth + c * kCellWidth;
                const bool line = cursor && (gy == 13 || gy == 14);
                for (int gx = 0; gx < kCellWidth; ++gx) out[gx] = line || ((glyph[gy] >> (7 - gx)) & 1) ? fg : bg;
            }
        }
    }
}

}  // namespace platform
