// Key input: a queue fed by tests and the window, then the terminal with its escape sequences.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "state/console.h"

namespace platform {
namespace {

constexpr int kSequenceWaitMs = 50;  // a lone ESC is one with nothing following within this
constexpr int kMaxSequence = 16;

std::deque<int> g_keys;
// A close request counts as a waiting key, so that a long drawing, which polls for ESC, lets the
// close button's question in; the key wait then gives it a key of no meaning (0).
bool g_close_key_promised = false;
std::function<void()> g_end_of_input;

// Key codes: the character, else 1000 + PC scan code.
constexpr int kF1 = 1059, kF11 = 1133, kF12 = 1134;
constexpr int kHome = 1071, kUp = 1072, kPgUp = 1073, kLeft = 1075, kCentre = 1076, kRight = 1077;
constexpr int kEnd = 1079, kDown = 1080, kPgDn = 1081, kIns = 1082, kDel = 1083;

// The number of "ESC [ n ~" sequences.
int tilde_key(int n) {
    switch (n) {
        case 1:
        case 7: return kHome;
        case 2: return kIns;
        case 3: return kDel;
        case 4:
        case 8: return kEnd;
        case 5: return kPgUp;
        case 6: return kPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return kF1 + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return kF1 + 5 + (n - 17);
        case 23: return kF11;
        case 24: return kF12;
        default: return -1;
    }
}

// The final letter of "ESC [ ... x" and "ESC O x".
int letter_key(char c) {
    switch (c) {
        case 'A': return kUp;
        case 'B': return kDown;
        case 'C': return kRight;
        case 'D': return kLeft;
        case 'E':
        case 'G': return kCentre;
        case 'F': return kEnd;
        case 'H': return kHome;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return kF1 + (c - 'P');
        default: return -1;
    }
}

// Reads the rest of an escape sequence after ESC and its second byte; empty when it breaks off.
std::string read_sequence(int second) {
    std::string seq{static_cast<char>(kEsc), static_cast<char>(second)};
    int c = terminal_read_byte(kSequenceWaitMs);
    if (second == '[' && c == '[') {  // Linux console F1..F5: ESC [ [ A..E
        seq += '[';
        c = terminal_read_byte(kSequenceWaitMs);
    }
    while (c >= 0x30 && c <= 0x3F && static_cast<int>(seq.size()) < kMaxSequence) {
        seq += static_cast<char>(c);
        c = terminal_read_byte(kSequenceWaitMs);
    }
    if (c < 0x40 || c > 0x7E) return {};
    seq += static_cast<char>(c);
    return seq;
}

// Reads one key from the terminal into the queue; false when no byte came within timeout_ms.
bool read_terminal_key(int timeout_ms) {
    const int b = terminal_read_byte(timeout_ms);
    if (b < 0) return false;
    if (b == kEsc) {
        const int next = terminal_read_byte(kSequenceWaitMs);
        if (next == '[' || next == 'O') {
            const std::string seq = read_sequence(next);
            const int code = seq.empty() ? -1 : decode_escape(seq);
            if (code >= 0) push_key(code);  // an unknown sequence is dropped whole
            return true;
        }
        push_key(kEsc);
        if (next >= 0) terminal_unread_byte(static_cast<uint8_t>(next));
        return true;
    }
    if (b == '\r' || b == '\n') {
        push_key(13);
        // CR LF (a file or pipe from another system) is one Return.
        if (b == '\r') {
            const int next = terminal_read_byte(0);
            if (next >= 0 && next != '\n') terminal_unread_byte(static_cast<uint8_t>(next));
        }
    } else if (b == 127 || b == 8) {
        push_key(8);
    } else if (b >= 0xC0 && b < 0xF8) {
        // UTF-8 character: its PC character-set code, dropped when it has none.
        const int extra = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        uint32_t cp = b & (0x3F >> extra);
        for (int k = 0; k < extra; ++k) {
            const int c = terminal_read_byte(kSequenceWaitMs);
            if (c < 0 || (c & 0xC0) != 0x80) {
                if (c >= 0) terminal_unread_byte(static_cast<uint8_t>(c));
                return true;
            }
            cp = cp << 6 | (c & 0x3F);
        }
        const int code = unicode_to_cp437(cp);
        if (code >= 0) push_key(code);
    } else {
        push_key(b);
    }
    return true;
}

void end_of_input() {
    if (g_end_of_input) {
        g_end_of_input();
        return;
    }
    terminal_end();
    std::exit(exit_status());
}

}  // namespace

// ESC [ n ~, ESC [ x, ESC O x and ESC [ [ x, with modifier parameters ("ESC [1;2A",
// "ESC [15;5~", "ESC O2P") ignored. Application keypad: ESC O M Return, ESC O k/m/j/o/n
// + - * / . and ESC O p..y the digits.
int decode_escape(std::string_view seq) {
    if (seq.size() < 3 || seq[0] != kEsc) return -1;
    const char kind = seq[1];
    const char final = seq.back();
    std::string_view params = seq.substr(2, seq.size() - 3);
    if (kind == 'O') {
        for (char c : params) {
            if (c < '0' || c > '9') return -1;
        }
        if (final == 'M') return 13;
        if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
        switch (final) {
            case 'k': return '+';
            case 'm': return '-';
            case 'j': return '*';
            case 'o': return '/';
            case 'n': return '.';
            default: return letter_key(final);
        }
    }
    if (kind != '[') return -1;
    if (!params.empty() && params[0] == '[') {  // Linux console F1..F5
        if (params.size() != 1 || final < 'A' || final > 'E') return -1;
        return kF1 + (final - 'A');
    }
    int first = -1;  // first parameter, -1 when absent
    int value = -1;
    int count = 0;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 999) return -1;
        } else if (c == ';') {
            if (count++ == 0) first = value;
            value = -1;
        } else {
            return -1;
        }
    }
    if (count == 0) first = value;
    if (final == '~') return first < 0 ? -1 : tilde_key(first);
    // Letter forms carry at most "1;modifier" before the letter.
    if (first > 1) return -1;
    return letter_key(final);
}

void push_key(int code) { g_keys.push_back(code); }

bool key_queued() { return !g_keys.empty(); }

bool last_key_is(int code) { return !g_keys.empty() && g_keys.back() == code; }

void inject_keys(std::string_view keys) {
    for (char c : keys) g_keys.push_back(c == '\n' ? 13 : static_cast<uint8_t>(c));
}

void inject_key(int code) { g_keys.push_back(code); }

void set_end_of_input_handler(std::function<void()> handler) { g_end_of_input = std::move(handler); }

namespace {
int g_exit_status = 0;
}  // namespace

void set_exit_status(int status) { g_exit_status = status; }
int exit_status() { return g_exit_status; }

bool take_escape() {
    window_pump(0);
    while (read_terminal_key(0)) {
    }
    for (auto it = g_keys.begin(); it != g_keys.end(); ++it) {
        if (*it == kEsc) {
            g_keys.erase(it);
            return true;
        }
    }
    return false;
}

bool keys_ended() {
    if (!g_keys.empty() || window_is_open()) return false;
    while (g_keys.empty() && read_terminal_key(0)) {
    }
    return g_keys.empty() && terminal_at_eof();
}

bool key_ready() {
    if (!g_keys.empty()) return true;
    window_pump(0);
    if (close_requested()) return g_close_key_promised = true;
    while (g_keys.empty() && read_terminal_key(0)) {
    }
    return !g_keys.empty();
}

// Shows the picture, then waits on the window (in short slices, so that its key repeat and
// redraws run) and the terminal. With no window and the terminal at its end, the program ends.
int key_wait() {
    std::fflush(stdout);
    window_present(true);
    for (;;) {
        if (!g_keys.empty()) {
            const int code = g_keys.front();
            g_keys.pop_front();
            if (code >= kMouseLeft && code <= kMouseUp) mouse_taken();
            g_close_key_promised = false;
            return code;
        }
        if (run_close_request()) {
            window_present(true);
            if (g_close_key_promised) {
                g_close_key_promised = false;
                return 0;
            }
            continue;
        }
        if (window_is_open()) {
            window_pump(10);
            window_present(false);
            while (g_keys.empty() && read_terminal_key(0)) {
            }
        } else if (terminal_at_eof()) {
            end_of_input();
            if (g_keys.empty()) return kEsc;  // a handler that returned: leave the caller's wait
        } else {
            read_terminal_key(-1);
        }
    }
}

}  // namespace platform
