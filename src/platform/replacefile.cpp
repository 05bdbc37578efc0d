// A file replaced whole: its new contents go to a temporary file beside it, which is renamed over it
// only once complete and on the disk; and the stop signals held off while such a file is written.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

std::string system_reason(int err) { return std::strerror(err != 0 ? err : EIO); }

// What a name that is not a regular file leads to, in words.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leaf_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ReplacedFile::~ReplacedFile() { discard(); }

bool ReplacedFile::open(const std::string& path) {
    discard();
    reason_.clear();
    if (path.empty()) return fail("no file name");
    // The file replaced is the one the name leads to; a link stays a link.
    target_ = path;
    struct stat st{};
    bool exists = lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(system_reason(errno));
    if (exists && S_ISLNK(st.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) return fail("a link that leads to no file");
        target_ = real;
        std::free(real);
        exists = stat(target_.c_str(), &st) == 0;
        if (!exists) return fail(system_reason(errno));
    }
    // Never opened, so a FIFO or a device cannot block: refused by what the name holds.
    if (exists && !S_ISREG(st.st_mode)) return fail(std::string("the name is ") + kind_of(st.st_mode));
    if (exists && access(target_.c_str(), W_OK) != 0) return fail(system_reason(errno));

    const std::string base = folder_of(target_) + "/." + leaf_of(target_) + ".";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = base + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();
        return fail(system_reason(err));
    }
    // The replacement keeps the mode and, where it may, the owner of the file it replaces.
    if (exists) {
        [[maybe_unused]] const int m = fchmod(fd_, st.st_mode & 07777);
        if (st.st_uid != geteuid() || st.st_gid != getegid()) {
            [[maybe_unused]] const int o = fchown(fd_, st.st_uid, st.st_gid);
        }
    }
    return true;
}

bool ReplacedFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            discard();
            return fail(system_reason(err));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacedFile::commit() {
    if (fd_ < 0) return false;
    int err = 0;
    if (fsync(fd_) != 0) err = errno;
    if (::close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    if (err == 0 && rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(temp_.c_str());
        temp_.clear();
        return fail(system_reason(err));
    }
    temp_.clear();
    return true;
}

void ReplacedFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool ReplacedFile::fail(std::string reason) {
    reason_ = std::move(reason);
    return false;
}

// --- stop signals held off ---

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
    struct sigaction hold{};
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
