// A scratch folder of the test program for files the menus read and write; removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace menutest {

// tests/menu runs as one program: one folder per process, named after the process.
inline std::filesystem::path scratch_dir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("vspmenu" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() != owner) return;
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("vspmenu" + std::to_string(owner)), ec);
        });
        return d;
    }();
    return dir;
}

// Absolute path of a file in the scratch folder.
inline std::string scratch_file(const std::string& name) { return (scratch_dir() / name).string(); }

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace menutest
