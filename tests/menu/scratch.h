// A scratch folder of the test program for files the menus read and write; removed at exit.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../common/scratch.h"

namespace menutest {

// tests/menu runs as one program: one folder per process, named after the process.
inline std::filesystem::path scratch_dir() {
    static const std::filesystem::path dir = vsptest::process_scratch_dir("vspmenu");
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
