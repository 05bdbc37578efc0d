// An interactive run of the built program on an 80 x 25 pseudo-terminal: the test waits for text to
// appear on the screen and types as a user would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vsptest {

class PtySession {
public:
    // Starts program in dir with args, standard input and output on a terminal of the given size.
    PtySession(const std::filesystem::path& program, const std::filesystem::path& dir,
               const std::vector<std::string>& args, int columns = 80, int rows = 25) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
        const std::string exe = program.string();
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            dup2(slave, STDERR_FILENO);
            close(master_);
            if (chdir(dir.c_str()) != 0) _exit(126);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(slave);
    }
    ~PtySession() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        if (master_ >= 0) close(master_);
    }

    bool started() const { return master_ >= 0 && pid_ > 0; }

    // Waits until text appears in what the program wrote after the last text waited for; false at
    // the deadline or when the program ended first.
    bool wait_for(const std::string& text, int timeout_ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const std::size_t at = output_.find(text, mark_);
            if (at != std::string::npos) {
                mark_ = at + text.size();
                return true;
            }
            if (ended_ || std::chrono::steady_clock::now() > end) return false;
            pump(20);
        }
    }

    // Writes the bytes as typed keys, all at once.
    void type(const std::string& bytes) { [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size()); }

    // Waits for the program to end; its exit status, or -1 when it had to be killed.
    int finish(int timeout_ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!ended_ && std::chrono::steady_clock::now() < end) pump(20);
        if (!ended_) return -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    // The terminal window resized, as a user drags it.
    void resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &size);
    }

    const std::string& output() const { return output_; }

private:
    void pump(int timeout_ms) {
        pollfd pfd{master_, POLLIN, 0};
        if (poll(&pfd, 1, timeout_ms) > 0) {
            char buf[4096];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) output_.append(buf, static_cast<std::size_t>(n));
        }
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string output_;
    std::size_t mark_ = 0;
};

}  // namespace vsptest
