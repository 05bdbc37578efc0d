// Running another program from a test: fixed arguments, no shell.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vsptest {

// Runs args[0] (looked up on PATH) with the arguments, input from /dev/null, its output and errors into
// log (created or emptied). Returns its exit status: 127 when it could not be started, 126 when the log
// or /dev/null did not open, -1 when it did not exit normally.
inline int run_program(const std::vector<std::string>& args, const std::string& log = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        if (fd < 0 || null < 0) _exit(126);
        dup2(null, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vsptest
