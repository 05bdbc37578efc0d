/*
 * Locates shipped files relative to the running executable and turns the result into text for
 * messages. find_data_file tries the name as given, then under data_dir, and records each path it
 * tests in the DataFile it returns. That record is what tried_text and tried_suffix word for the
 * user. The folder search behind data_dir runs once, and its result is shared by later lookups.
 * Failures show up as empty strings, not as exceptions from the file system calls.
 */
#include "platform/datapath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string find_data_dir() {
    const std::string exe = executable_dir();
    if (exe.empty()) return {};
    for (const fs::path& candidate : {fs::path(exe) / ".." / "share" / "vespra", fs::path(exe) / "share" / "vespra"}) {
        // Folds "bin/.." away by text alone, without resolving symbolic links.
        const fs::path dir = candidate.lexically_normal();
        if (is_dir(dir)) return dir.string();
    }
    return {};
}

}  // namespace

std::string executable_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

const std::string& data_dir() {
    // Initialised on the first call and kept, even when empty, so a folder created later is not
    // noticed.
    static const std::string dir = find_data_dir();
    return dir;
}

DataFile find_data_file(std::string_view name) {
    DataFile file;
    if (name.empty()) return file;
    const fs::path given{std::string(name)};
    std::error_code ec;
    const fs::path here = given.is_absolute() ? given : fs::absolute(given, ec);
    file.tried.push_back(ec ? given.string() : here.lexically_normal().string());
    // Tests the name as given, not its absolute form, so a relative name stays relative in path.
    if (is_file(given)) {
        file.path = given.string();
        return file;
    }
    if (given.is_absolute() || data_dir().empty()) return file;
    const fs::path shipped = (fs::path(data_dir()) / given).lexically_normal();
    file.tried.push_back(shipped.string());
    if (is_file(shipped)) file.path = shipped.string();
    return file;
}

std::string tried_text(const DataFile& file) {
    std::string text;
    for (std::size_t i = 0; i < file.tried.size(); ++i) {
        if (i > 0) text += i + 1 == file.tried.size() ? " or " : ", ";
        text += file.tried[i];
    }
    return text;
}

std::string tried_suffix(const DataFile& file, std::string_view name) {
    if (file.tried.empty() || (file.tried.size() == 1 && file.tried[0] == name)) return {};
    return " in " + tried_text(file);
}

std::string shortened_path(std::string_view path, std::size_t width) {
    if (path.size() <= width) return std::string(path);
    // Too narrow for the dots and any text: only the end is kept. This also keeps width - 3 below
    // from wrapping around, as it is unsigned.
    if (width <= 3) return std::string(path.substr(path.size() - width));
    // With width 10, "/usr/share/x" (12 characters) keeps its last 7 and becomes "...share/x".
    return "..." + std::string(path.substr(path.size() - (width - 3)));
}

}  // namespace platform
