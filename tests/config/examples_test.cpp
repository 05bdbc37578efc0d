#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cfg_helpers.h"
#include "config/getconfig.h"
#include "sky/catalog.h"
#include "state/settings.h"

using namespace cfgtest;

// Every shipped example reads without a message when run from the top of the source tree, and the
// files it names are there.
TEST(Examples, ReadCleanlyFromTheSourceTree) {
    scratch_dir();
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(VESPRA_SOURCE_DIR);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator("examples")) {
        if (entry.path().extension() != ".cfg") continue;
        ++seen;
        std::string name = "examples/" + entry.path().filename().string();
        SETTINGS.CfgFile = name;
        fast_clock();
        platform::inject_key(13);
        Capture cap;
        GETCONFIG();
        EXPECT_TRUE(platform::key_ready()) << name << " waited for a key";
        drain_keys();
        EXPECT_TRUE(cap.plain_lines().empty()) << name << ": " << cap.plain_lines()[0];
        EXPECT_NE(SETTINGS.SiteName, "Default Site, XX") << name;
        EXPECT_GT(star_count(), 0) << name;
        if (SETTINGS.PlotMode == PlotModeKind::Satellites) {
            EXPECT_TRUE(std::filesystem::exists(SETTINGS.EphemFile.str())) << name;
        }
        EXPECT_TRUE(std::filesystem::exists(SETTINGS.CityFile.str()) || SETTINGS.CityFile == "SITELIST.CTY") << name;
    }
    EXPECT_GE(seen, 4);
    std::filesystem::current_path(back);
}
