#include "graphics/console.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "graphics/display.h"
#include "platform/platform.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "state/script.h"

namespace {

std::function<void(std::string_view)>& console_sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void emit(std::string_view bytes) {
    if (console_sink()) console_sink()(bytes);
    else platform::console_write(bytes);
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
namespace {

// The record less its colour and cursor sequences, and less surrounding blanks.
std::string plain_text(std::string_view record) {
    std::string text;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i] == '\x1b' && i + 1 < record.size() && record[i + 1] == '[') {
            for (i += 2; i < record.size() && !(record[i] >= '@' && record[i] <= '~');) ++i;
            continue;
        }
        if (record[i] != '\a') text += record[i];
    }
    return std::string(trim_blanks(text));
}

// An error (a message in red) met while the configuration's keystroke script runs: counted, so that the
// run ends with a non-zero status; without a window also written to standard error; and, when a key
// can be pressed, held on the screen until one is.
void script_error(std::string_view record) {
    ++SCRIPTRUN.Errors;
    platform::set_exit_status(1);
    const std::string text = plain_text(record.substr(1));
    if (!platform::window_is_open() && !text.empty()) std::fprintf(stderr, "vespra: %s\r\n", text.c_str());
    if (!platform::keys_possible()) return;
    emit("\x1b[25;1H\x1b[0K\x1b[33mError in the keystroke script: press a key\x1b[37m");
    platform::key_wait();
    emit("\x1b[25;1H\x1b[0K");
}

}  // namespace

void write_con(std::string_view record) {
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
    if (SCRIPTRUN.Active && record.find(ANSICODES.Red.view()) != std::string_view::npos) script_error(record);
}

// The menus need 80 x 25 characters. A smaller terminal (with no window, and no script running the
// menus) shows a request to enlarge it until it is large enough; keys typed meanwhile stay queued.
void check_console_size() {
    if (console_sink() || platform::window_is_open() || !KEYSCRIPT.ScriptLeft.blank()) return;
    int columns, rows, shown = -1;
    while (platform::console_size(columns, rows) && (columns < 80 || rows < 25)) {
        if (shown != columns * 1000 + rows) {
            emit("\x1b[2J\x1b[1;1HThe terminal has " + std::to_string(columns) + " x " + std::to_string(rows) +
                 " characters.\r\nPlease enlarge it to at least 80 x 25.");
            shown = columns * 1000 + rows;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void CLEARSCREEN() {
    check_console_size();
    write_con(" \x1b[2J");
}

void CURSORHOME() { write_con("+\x1b[1;1H"); }

// Blanks rows 25 up to row, bottom first, leaving the cursor at the start of row. Rows below 1 are
// taken as 1 (the console has no row 0).
void CLEAREOP(int16_t row) {
    int16_t top = row < 1 ? int16_t(1) : row;
    for (int16_t r = 25; r >= top; --r) write_con("+" + cursor_to(r) + "\x1b[0K");
}

void CURSORON(int16_t row) { write_con("+" + cursor_to(row) + std::string(ANSICODES.White.view())); }

void CURSOROFF() { HIDECURSOR(); }

// A script token stands for a key by its first three characters, upper-cased: "F1".."F10", "ESC",
// "ENT", else its first character ("F" followed by anything else is the letter F).
void GETKEY(int16_t& key) {
    if (KEYSCRIPT.ScriptLeft.blank()) {
        // The script has ended: a run whose script met an error stops here, with its status.
        if (SCRIPTRUN.Active) {
            SCRIPTRUN.Active = false;
            if (SCRIPTRUN.Errors > 0) {
                platform::terminal_end();
                std::exit(platform::exit_status());
            }
        }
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
        key = kEsc;
    } else if (token == "ENT") {
        key = 13;
    } else {
        key = static_cast<unsigned char>(token[0]);
    }
}

namespace {

constexpr int16_t kDeleteKey = 1083;

// One line from the keyboard, edited in place and echoed: printable characters, Backspace and Delete,
// Left, Right, Home and End; other function and cursor keys are ignored. The cursor is moved back
// with the backspace character. Keys typed ahead stay queued and are read in order. False after ESC.
bool edit_line(std::string& line, std::size_t length) {
    std::size_t pos = 0;
    auto back = [](std::size_t n) { return std::string(n, '\b'); };
    for (;;) {
        // Input that has ended gives the line typed so far; with nothing typed the key wait's
        // end-of-input handling applies (by default the program ends).
        if (!line.empty() && platform::keys_ended()) return true;
        const int16_t key = WAITKEY();
        std::string echo;
        if (key == 13) {
            return true;
        } else if (key == kEsc) {
            if (pos < line.size()) write_con("&" + line.substr(pos));  // what follows goes after the reply
            return false;
        } else if (key == 8 || key == 127) {
            if (pos == 0) continue;
            line.erase(--pos, 1);
            echo = "\b" + line.substr(pos) + " " + back(line.size() - pos + 1);
        } else if (key == kDeleteKey) {
            if (pos == line.size()) continue;
            line.erase(pos, 1);
            echo = line.substr(pos) + " " + back(line.size() - pos + 1);
        } else if (key == KEYCODES.LeftKey) {
            if (pos == 0) continue;
            --pos;
            echo = "\b";
        } else if (key == KEYCODES.RightKey) {
            if (pos == line.size()) continue;
            echo = line.substr(pos++, 1);
        } else if (key == KEYCODES.HomeKey) {
            echo = back(pos);
            pos = 0;
        } else if (key == KEYCODES.EndKey) {
            echo = line.substr(pos);
            pos = line.size();
        } else if ((key >= 32 && key < 127) || (key >= 128 && key < 256)) {
            if (line.size() >= length) continue;
            line.insert(pos, 1, static_cast<char>(key));
            echo = line.substr(pos) + back(line.size() - pos - 1);
            ++pos;
        } else {
            continue;  // a function key, Up, Down, Page Up or Down, a control character
        }
        if (!echo.empty()) write_con("&" + echo);
    }
}

}  // namespace

// A script token is the line itself, case kept; "ENT" stands for an empty line. Without a script
// the line comes from the line editor; ESC there gives a blank text, says so, and returns false.
// Either way the cursor then goes to the next line.
bool GETSTRING(std::string& text, std::size_t length) {
    std::string line;
    bool answered = true;
    if (KEYSCRIPT.ScriptLeft.blank()) {
        answered = edit_line(line, length);
        if (!answered) {
            line.clear();
            write_con("&" + std::string(ANSICODES.Yellow.view()) + " [ESC: nothing changed]" +
                      std::string(ANSICODES.White.view()));
            DELAY(1.0f);
        }
        write_con("");  // Return ends the line, as a terminal's own echo would
    } else {
        line = next_token();
        if (line.compare(0, 3, "ENT") == 0) line.clear();
    }
    line.resize(length, ' ');
    text = line;
    return answered;
}

std::string get_file_name(std::size_t length, bool& answered) {
    std::string line;
    answered = GETSTRING(line, length);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool yes_no(bool default_yes) {
    for (;;) {
        int16_t key;
        GETKEY(key);
        bool yes;
        if (key == 13) yes = default_yes;
        else if (key == 'Y' || key == 'y') yes = true;
        else if (key == 'N' || key == 'n' || key == kEsc) yes = false;
        else {
            write_con(std::string("&") + '\a');
            continue;
        }
        write_con(yes ? "&Yes" : "&No");
        return yes;
    }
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
