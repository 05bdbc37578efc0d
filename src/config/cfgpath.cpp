#include "config/cfgpath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/datapath.h"
#include "state/settings.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string shortened(std::string_view path) {
    const std::string home = environment("HOME");
    std::string shown(path);
    if (home.size() > 1 && shown.size() > home.size() && shown.compare(0, home.size(), home) == 0 &&
        shown[home.size()] == '/')
        shown = "~" + shown.substr(home.size());
    return platform::shortened_path(shown, 30);
}

}  // namespace

void set_cfg_path(std::string_view path) {
    // "~/" as the menus show it stands for the home folder.
    const std::string home = environment("HOME");
    if (path.substr(0, 2) == "~/" && !home.empty()) CFGPATH = home + std::string(path.substr(1));
    else CFGPATH = path;
    SETTINGS.CfgFile = shortened(CFGPATH);
}

std::string cfg_file_path() {
    if (SETTINGS.CfgFile == shortened(CFGPATH)) return CFGPATH;
    return SETTINGS.CfgFile.str();
}

std::string user_cfg_path() {
    namespace fs = std::filesystem;
    const std::string xdg = environment("XDG_CONFIG_HOME");
    fs::path base;
    if (!xdg.empty() && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const std::string home = environment("HOME");
        if (home.empty()) return {};
        base = fs::path(home) / ".config";
    }
    return (base / "vespra" / "VESPRA.CFG").string();
}

std::string default_cfg_path() {
    std::error_code ec;
    if (std::filesystem::exists("VESPRA.CFG", ec)) return "VESPRA.CFG";
    const std::string user = user_cfg_path();
    return user.empty() ? "VESPRA.CFG" : user;
}

bool make_cfg_folder() {
    const std::string user = user_cfg_path();
    if (user.empty() || cfg_file_path() != user) return true;
    std::error_code ec;
    const auto folder = std::filesystem::path(user).parent_path();
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}
