// A scratch folder for a whole test program, one per process.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace vsptest {

// Creates the folder <temp>/<prefix><process id> and returns it. Every folder made this way is removed at
// exit by the process that made it (not by a forked child that exits early), after leaving it for the
// temporary folder in case the program works inside it.
inline std::filesystem::path process_scratch_dir(const std::string& prefix) {
    static const pid_t owner = ::getpid();
    static std::vector<std::filesystem::path> made;
    auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (made.empty()) {
        std::atexit([] {
            if (::getpid() != owner) return;
            std::error_code ec;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
            for (const auto& d : made) std::filesystem::remove_all(d, ec);
        });
    }
    made.push_back(dir);
    return dir;
}

}  // namespace vsptest
