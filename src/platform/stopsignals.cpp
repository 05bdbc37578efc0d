// The stop signals held off while an output is written, and the messages of failures on standard error.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

volatile sig_atomic_t g_caught = 0;
std::atomic<int> g_holds{0};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];

void on_stop_signal(int sig) { g_caught = sig; }

}  // namespace

StopSignalHold::StopSignalHold() {
    if (g_holds++ != 0) return;
    g_caught = 0;
    struct sigaction hold {};
    hold.sa_handler = on_stop_signal;
    hold.sa_flags = SA_RESTART;  // reads and writes under way go on
    sigemptyset(&hold.sa_mask);
    for (int k = 0; k < 3; ++k) {
        sigaction(kStopSignals[k], &hold, &g_previous[k]);
        // A signal the program ignores stays ignored.
        if (g_previous[k].sa_handler == SIG_IGN) sigaction(kStopSignals[k], &g_previous[k], nullptr);
    }
}

StopSignalHold::~StopSignalHold() {
    if (--g_holds != 0) return;
    for (int k = 0; k < 3; ++k) sigaction(kStopSignals[k], &g_previous[k], nullptr);
    // The signal held off now takes its course: the handler that was there before, or the default.
    if (g_caught != 0) raise(g_caught);
}

int StopSignalHold::caught() { return g_caught; }

void error_line(std::string_view text) {
    // On a terminal the console shows the message already: standard error is written only when it
    // goes elsewhere (a log, a pipe), as in a headless or scripted run.
    if (isatty(STDERR_FILENO) && isatty(STDOUT_FILENO)) return;
    std::string line = "vespra: " + std::string(text) + "\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

std::string signal_name(int sig) {
    const char* text = strsignal(sig);
    return text != nullptr ? text : "signal " + std::to_string(sig);
}

}  // namespace platform
