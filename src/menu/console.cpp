#include "menu/console.h"

#include <chrono>
#include <thread>
#include <utility>

#include "graphics/display.h"
#include "platform/platform.h"
#include "state/menu.h"
#include "state/numfmt.h"

namespace {

std::function<void(std::string_view)>& console_sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void emit(std::string_view bytes) {
    if (console_sink())
        console_sink()(bytes);
    else
        platform::console_write(bytes);
}

std::string cursor_to(int16_t row) { return "\x1b[" + format_i(row, 2) + ";1H"; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes the next "@"-separated token off KEYSCRIPT.ScriptLeft (which must not be blank).
std::string next_token() {
    std::string left(KEYSCRIPT.ScriptLeft.view());
    std::size_t p = left.find('@');
    std::string token;
    if (p == std::string::npos) {
        token = left;
        KEYSCRIPT.ScriptLeft = "";
    } else {
        token = left.substr(0, p);
        KEYSCRIPT.ScriptLeft = std::string_view(left).substr(p + 1);
    }
    return token;
}

}  // namespace

void set_console_sink(std::function<void(std::string_view)> sink) { console_sink() = std::move(sink); }

// A record's first character says where its text goes: ' ' on a new line, '+' back at the start of
// the current line, '&' where the last record ended. Any other first character is taken as ' '.
// A new line is CR LF, so it starts at column 1 whether or not the terminal translates LF.
void WRITECON(std::string_view record) {
    if (record.empty()) {
        emit("\r\n");
        return;
    }
    std::string bytes;
    switch (record[0]) {
        case '+': bytes = "\r"; break;
        case '&': break;
        default: bytes = "\r\n"; break;
    }
    bytes.append(record.substr(1));
    emit(bytes);
}

void CLEARSCREEN() { WRITECON(" \x1b[2J"); }

void CURSORHOME() { WRITECON("+\x1b[1;1H"); }

// Blanks rows 25 up to row, bottom first, leaving the cursor at the start of row. Rows below 1 are
// taken as 1 (the console has no row 0).
void CLEAREOP(int16_t row) {
    int16_t top = row < 1 ? int16_t(1) : row;
    for (int16_t r = 25; r >= top; --r) WRITECON("+" + cursor_to(r) + "\x1b[0K");
}

void CURSORON(int16_t row) { WRITECON("+" + cursor_to(row) + std::string(ANSICODES.White.view())); }

void CURSOROFF() { HIDECURSOR(); }

// A script token stands for a key by its first three characters, upper-cased: "F1".."F10", "ESC",
// "ENT", else its first character ("F" followed by anything else is the letter F).
void GETKEY(int16_t& key) {
    if (KEYSCRIPT.ScriptLeft.blank()) {
        key = WAITKEY();
        return;
    }
    FixedText<3> token = next_token();
    for (std::size_t i = 0; i < 3; ++i) token[i] = upper(token[i]);
    if (token[0] == 'F') {
        constexpr std::string_view numbers = "1 2 3 4 5 6 7 8 9 10";
        std::size_t q = numbers.find(token.view().substr(1, 2));
        key = (q == std::string_view::npos) ? int16_t('F') : static_cast<int16_t>(1059 + q / 2);
    } else if (token == "ESC") {
        key = 27;
    } else if (token == "ENT") {
        key = 13;
    } else {
        key = static_cast<unsigned char>(token[0]);
    }
}

// A script token is the line itself, case kept; "ENT" stands for an empty line. Without a script
// the line comes from the terminal.
void GETSTRING(std::string& text, std::size_t length) {
    std::string line;
    if (KEYSCRIPT.ScriptLeft.blank()) {
        if (!platform::console_read_line(line)) {
            // End of input: the key wait's end-of-input handling applies (by default the program
            // ends); should it come back, the line is empty.
            platform::key_wait();
            line.clear();
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    } else {
        line = next_token();
        if (line.compare(0, 3, "ENT") == 0) line.clear();
    }
    line.resize(length, ' ');
    text = line;
}

// Waits by the clock of hundredths since midnight. A target past midnight shows as a wait of almost
// a day once the clock has wrapped; the start is then moved back by a day. The clock is local time,
// so it can also step back (the end of summer time): the start follows such a step, so that the
// wait does not grow by an hour.
void DELAY(float seconds) {
    double start = platform::clock_hundredths() / 100.0;
    double last = start;
    for (;;) {
        double now = platform::clock_hundredths() / 100.0;
        if (start + seconds - now > 86000.0) start -= 86400.0;
        else if (now < last) start -= last - now;
        last = now;
        if (now >= start + seconds) return;
        if (platform::window_is_open()) platform::window_present(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The alerts sound the terminal or window bell; no outside program is run.
void SPEAKER(std::string_view name) {
    std::string_view trimmed = name;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    if (trimmed != "DANGER" && name.substr(0, 3) != "HAL") return;
    REFRESH(1);
    platform::bell();
    REFRESH(0);
}

void REFRESH(int16_t n) { DISPLAYREFRESH(n != 1); }
