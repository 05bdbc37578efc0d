// Raw terminal mode on a pseudo-terminal: on while the program runs, restored however it ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

bool raw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    return (t.c_lflag & (ICANON | ECHO)) == 0;
}

// A child process whose standard input is the slave side of a fresh pseudo-terminal. The test
// keeps its own descriptor of the slave to look at the terminal's mode.
class Pty : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_FALSE(raw(slave_));
    }
    void TearDown() override {
        close(slave_);
        close(master_);
    }
    // Starts the child: terminal_begin, tells the test, waits for a byte, then runs ending().
    template <class F>
    pid_t start(F ending) {
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // A group of its own whose parent (this test) stays in the session: a stop signal is not
            // discarded as it would be in an orphaned group (a test run started in the background).
            setpgid(0, 0);
            dup2(slave_, STDIN_FILENO);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);  // the abort case leaves no core file
            platform::terminal_begin();
            char c = 1;
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
            ending();
            _exit(4);
        }
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        go_ = go[1];
        close(ready[0]);
        close(ready[1]);
        close(go[0]);
        return pid;
    }
    int finish(pid_t pid) {
        char c = 1;
        EXPECT_EQ(write(go_, &c, 1), 1);
        close(go_);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }
    int master_ = -1, slave_ = -1, go_ = -1;
};

TEST_F(Pty, RawWhileRunningAndRestoredOnEveryExit) {
    struct Case {
        const char* name;
        void (*ending)();
        int signal;  // 0: exits with status 0
    };
    const Case cases[] = {
        {"exit", [] { std::exit(0); }, 0},
        {"terminal_end",
         [] {
             platform::terminal_end();
             _exit(0);
         },
         0},
        {"SIGINT", [] { std::raise(SIGINT); }, SIGINT},
        {"SIGTERM", [] { std::raise(SIGTERM); }, SIGTERM},
        {"SIGHUP", [] { std::raise(SIGHUP); }, SIGHUP},
        {"SIGPIPE, then exit",
         [] {
             std::raise(SIGPIPE);
             std::exit(0);
         },
         0},  // a gone reader ends nothing
        {"abort", [] { std::abort(); }, SIGABRT},
    };
    for (const Case& c : cases) {
        const pid_t pid = start(c.ending);
        EXPECT_TRUE(raw(slave_)) << c.name;
        const int status = finish(pid);
        if (c.signal == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
        }
        EXPECT_FALSE(raw(slave_)) << c.name;
    }
}

// Started with its standard streams closed: they are opened on /dev/null, so a file opened later
// gets a number of its own and is neither read as keys nor written as console text.
TEST(StandardStreams, ClosedOnesAreOpenedOnDevNull) {
    const pid_t pid = fork();
    if (pid == 0) {
        close(STDIN_FILENO);
        close(STDOUT_FILENO);
        platform::terminal_begin();
        std::FILE* f = std::tmpfile();
        if (f == nullptr || fileno(f) <= STDERR_FILENO) _exit(1);
        if (std::fputs("data", f) < 0 || std::fflush(f) != 0) _exit(2);
        std::rewind(f);
        platform::console_write("console text");
        char c = 0;
        if (read(STDIN_FILENO, &c, 1) != 0) _exit(3);  // end of input, not the file
        if (std::fgetc(f) != 'd') _exit(4);
        if (std::fseek(f, 0, SEEK_END) != 0 || std::ftell(f) != 4) _exit(5);  // no console text in it
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Pty, SuspendRestoresAndContinueReturnsToRaw) {
    const pid_t pid = start([] {
        std::raise(SIGTSTP);
        std::exit(raw(STDIN_FILENO) ? 0 : 1);
    });
    char c = 1;
    ASSERT_EQ(write(go_, &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_FALSE(raw(slave_));
    kill(pid, SIGCONT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // raw again after continuing
    EXPECT_FALSE(raw(slave_));
    close(go_);
}

}  // namespace
