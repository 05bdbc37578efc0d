// The text console: raw terminal mode for the run (restored on every way out), console output in
// UTF-8 from the PC character set, and byte input from standard input.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "state/charset.h"

namespace platform {
namespace {

termios g_saved{};                  // the terminal as we found it
volatile sig_atomic_t g_raw = 0;    // raw mode is on
volatile sig_atomic_t g_begun = 0;  // terminal_begin ran on a terminal
std::vector<uint8_t> g_pushback;
bool g_eof = false;

void set_raw() {
    termios t = g_saved;
    t.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    t.c_lflag &= ~(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl-C still interrupts
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &t) == 0) g_raw = 1;
}

// Async-signal-safe: only tcsetattr and write.
void restore_terminal() {
    if (!g_raw) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved);
    g_raw = 0;
    if (isatty(STDOUT_FILENO)) {
        const char reset[] = "\x1b[0m";
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, reset, sizeof reset - 1);
    }
}

void on_fatal_signal(int sig) {
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_stop_signal(int sig) {
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // stops once this handler returns
}

void on_continue(int) {
    if (g_begun && !g_raw) set_raw();
    std::signal(SIGTSTP, on_stop_signal);
}

void install_handlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
        std::signal(sig, on_fatal_signal);
    }
    std::signal(SIGTSTP, on_stop_signal);
    std::signal(SIGCONT, on_continue);
}

}  // namespace

int unicode_to_cp437(uint32_t codepoint) { return unicode_to_pc(codepoint); }

// Raw mode (no echo, no line buffering, Return as 13) on a terminal; nothing when standard input
// is not one. Restored by terminal_end, at exit and on fatal signals; Ctrl-Z restores it while
// the program is stopped.
void terminal_begin() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(terminal_end);
        // Console output to a pipe whose reader has gone ("vespra ... | head") must not end the run:
        // the map, its PNG and its plot file are still made. The writes to it then fail and are dropped.
        std::signal(SIGPIPE, SIG_IGN);
        // A standard stream the program was started without is opened on /dev/null, so that no
        // file opened later takes its number: keys would be read from it and console text written
        // into it.
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
                const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
                if (opened >= 0 && opened != fd) {
                    dup2(opened, fd);
                    close(opened);
                }
            }
        }
    }
    if (g_begun || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
    install_handlers();
    g_begun = 1;
    set_raw();
}

bool keys_possible() { return window_is_open() || isatty(STDIN_FILENO); }

void terminal_end() {
    std::fflush(stdout);
    restore_terminal();
    g_begun = 0;
}

void console_write(std::string_view bytes) {
    text_feed(bytes);
    terminal_write(bytes);
}

namespace {
bool g_quiet = false;
}  // namespace

void set_terminal_quiet(bool quiet) { g_quiet = quiet; }

void terminal_write(std::string_view bytes) {
    if (g_quiet) return;
    const std::string out = pc_to_utf8(bytes);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

int terminal_read_byte(int timeout_ms) {
    if (!g_pushback.empty()) {
        const uint8_t b = g_pushback.back();
        g_pushback.pop_back();
        return b;
    }
    if (g_eof) return -2;
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&pfd, 1, timeout_ms < 0 ? -1 : timeout_ms);
    if (ready <= 0) return -1;  // timeout or interrupted
    unsigned char b = 0;
    const ssize_t n = read(STDIN_FILENO, &b, 1);
    if (n == 1) return b;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return -1;
    g_eof = true;
    return -2;
}

void terminal_unread_byte(uint8_t byte) { g_pushback.push_back(byte); }

bool terminal_at_eof() { return g_pushback.empty() && g_eof; }

void terminal_reset_input() {
    g_pushback.clear();
    g_eof = false;
}

bool console_size(int& columns, int& rows) {
    winsize w{};
    if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_col == 0) return false;
    columns = w.ws_col;
    rows = w.ws_row;
    return true;
}

void bell() { console_write("\a"); }

}  // namespace platform
