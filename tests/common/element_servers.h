// Element sources for the update tests: tests/update/serve.py run as an HTTP and an HTTPS server on
// 127.0.0.1 (free ports), with a certificate from a CA made for the test by openssl.
#pragma once

#include <poll.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace vsptest {

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class ElementServers {
public:
    // Makes the CA and the server's certificate in dir, then starts the servers on the files of
    // dir/files and waits until they listen. ok() tells whether all of it worked.
    explicit ElementServers(const std::filesystem::path& dir) : dir_(dir) {
        namespace fs = std::filesystem;
        // A proxy of the environment must not stand between the tests and their own servers.
        setenv("no_proxy", "127.0.0.1,::1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,::1,localhost", 1);
        fs::create_directories(dir / "files");
        const std::string d = dir.string();
        write_file(dir / "ext.cnf", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        const std::vector<std::vector<std::string>> steps = {
            {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", d + "/ca.key", "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=Vespra test CA"},
            {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             d + "/server.key", "-out", d + "/server.csr", "-subj", "/CN=127.0.0.1"},
            {"openssl", "x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
             "-CAcreateserial", "-out", d + "/server.pem", "-days", "2", "-extfile", d + "/ext.cnf"},
        };
        for (const auto& step : steps)
            if (run_program(step, d + "/openssl.log") != 0) return;
        int out[2];
        if (pipe(out) != 0) return;
        const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const std::vector<std::string> args = {python,   VESPRA_SOURCE_DIR "/tests/update/serve.py",
                                               "--dir",  d + "/files",
                                               "--log",  d + "/requests.log",
                                               "--cert", d + "/server.pem",
                                               "--key",  d + "/server.key"};
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        // The ports come on one line once both servers listen.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0) {
            char buf[128];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        std::istringstream words(line);
        std::string ready;
        words >> ready >> http_ >> https_;
        ok_ = ready == "READY" && http_ > 0 && https_ > 0;
    }
    ~ElementServers() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    ElementServers(const ElementServers&) = delete;
    ElementServers& operator=(const ElementServers&) = delete;

    bool ok() const { return ok_; }
    std::string http(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(http_) + path; }
    std::string https(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(https_) + path; }
    std::string ca_file() const { return (dir_ / "ca.pem").string(); }
    // Places a file the servers serve under /files/NAME (and the other paths naming a file).
    void serve(const std::string& name, const std::string& text) const { write_file(dir_ / "files" / name, text); }
    // The request log: "path<TAB>status<TAB>If-None-Match<TAB>If-Modified-Since" lines.
    std::string requests() const { return read_file(dir_ / "requests.log"); }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int http_ = 0, https_ = 0;
    bool ok_ = false;
};

}  // namespace vsptest
