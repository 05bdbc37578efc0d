// The configuration read and saved when none is named: the current folder's, else the user's.
#include "config/cfgpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "cfg_helpers.h"
#include "config/saveconfig.h"
#include "state/settings.h"

using namespace cfgtest;
namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the lifetime of the object.
struct EnvVar {
    std::string name;
    std::optional<std::string> before;
    EnvVar(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) before = v;
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~EnvVar() {
        if (before) setenv(name.c_str(), before->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

TEST(UserConfig, FromXdgConfigHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/cfg", "/h", "/x/cfg/vespra/VESPRA.CFG"},
        {"", "/h", "/h/.config/vespra/VESPRA.CFG"},
        {nullptr, "/h", "/h/.config/vespra/VESPRA.CFG"},
        {"relative/cfg", "/h", "/h/.config/vespra/VESPRA.CFG"},  // a relative value is ignored
        {"/x/cfg", nullptr, "/x/cfg/vespra/VESPRA.CFG"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        const EnvVar xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(user_cfg_path(), c.path) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(UserConfig, CurrentFolderFirstThenTheUsersFileMadeOnFirstSave) {
    const fs::path dir = scratch_dir() / "userconfig";
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    const fs::path here = fs::current_path();
    fs::current_path(dir / "work");
    const EnvVar xdg("XDG_CONFIG_HOME", nullptr), home("HOME", dir.c_str());
    const fs::path user = dir / ".config" / "vespra" / "VESPRA.CFG";

    ASSERT_EQ(default_cfg_path(), user.string());
    set_cfg_path(default_cfg_path());
    EXPECT_EQ(SETTINGS.CfgFile, "~/.config/vespra/VESPRA.CFG");  // shown from the home folder
    EXPECT_EQ(cfg_file_path(), user.string());
    set_cfg_path("~/.config/vespra/VESPRA.CFG");  // typed as shown
    EXPECT_EQ(cfg_file_path(), user.string());

    // The folder does not exist yet: the first save makes it.
    read_config("SiteName=Saved Site\nLat=40\nLong=-105\n");
    set_cfg_path(user.string());
    ASSERT_TRUE(SAVECONFIG());
    ASSERT_TRUE(fs::is_regular_file(user));
    SETTINGS.SiteName = "Other";
    fast_clock();
    drain_keys();
    platform::inject_key(13);  // for a message's key wait, should there be one
    GETCONFIG();
    drain_keys();
    EXPECT_EQ(SETTINGS.SiteName, "Saved Site");

    // A VESPRA.CFG of the current folder comes first.
    write_file("VESPRA.CFG", "SiteName=Here\n");
    EXPECT_EQ(default_cfg_path(), "VESPRA.CFG");

    // A named file's missing folder is not made.
    set_cfg_path((dir / "nowhere" / "a.cfg").string());
    EXPECT_FALSE(SAVECONFIG());
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    fs::current_path(here);
}

}  // namespace
