// Outputs on a file system that has run out of room: each is written whole or not at all. A small
// tmpfs is mounted for the test (skipped, with a message, where that is not allowed).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/map_view.h"
#include "../common/scratch.h"
#include "config/getconfig.h"
#include "config/saveconfig.h"
#include "driver/vespra.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = vsptest::process_scratch_dir("vsp_full_disk_") / "mnt";
        fs::create_directories(dir_);
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=4m,nr_inodes=64") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): not tested";
        mounted_ = true;
        fs::current_path(dir_);
    }
    void TearDown() override {
        if (!mounted_) return;
        fs::current_path(dir_.parent_path());
        umount2(dir_.c_str(), MNT_DETACH);
    }

    // Fills the data blocks (blocks) or the inodes (otherwise) of the file system.
    void fill(bool blocks) {
        if (blocks) {
            std::FILE* f = std::fopen("filler", "wb");
            ASSERT_NE(f, nullptr);
            std::setvbuf(f, nullptr, _IONBF, 0);
            const std::vector<char> chunk(4096, 'x');
            while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) {
            }
            std::fclose(f);
        } else {
            for (int k = 0;; ++k) {
                std::FILE* f = std::fopen(("inode" + std::to_string(k)).c_str(), "wb");
                if (!f) break;
                std::fclose(f);
            }
        }
    }

    fs::path dir_;
    bool mounted_ = false;
};

void map_config() {
    std::ofstream("full.cfg") << "StarFile=" << VESPRA_SOURCE_DIR << "/data/MAG6.DAT\n"
                              << "SiteName=Test\nLat=37.3\nLong=-121.9\nAlt=100\nZone=-8\nMapDate=12/21/1993\n"
                              << "MapTime=21:30:00\nProjection=Rectangular\nRA=5.5\nDec=0\nRFOV=4.4\nHPGL=On\n";
}

// Draws the map with a plot file of each format and the PNG; returns what the console said.
std::string draw_all(const std::string& title) {
    std::string said;
    set_console_sink([&said](std::string_view b) { said += b; });
    MAPATTRIB.MapTitle = title;
    for (const char* plot : {"map.plt", "map.svg", "map.pdf"}) {
        PLOTFILE.HPGLFile = plot;
        platform::set_png_dir("png");
        draw_sky_map();
    }
    set_console_sink({});
    return said;
}

// On a full disk every plot format and the PNG fail with the system's reason, and the earlier files
// stay byte for byte; the configuration is not saved and stays as it was. Then with room again they
// are all written.
TEST_F(FullDisk, EveryOutputKeepsTheEarlierFile) {
    map_config();
    platform::set_headless(true);
    vsptest::program_page_frame();
    SETTINGS.CfgFile = "full.cfg";
    GETCONFIG();
    SGPINIT();
    ASSERT_TRUE(SAVECONFIG());
    draw_all("First");
    const char* outputs[] = {"map.plt", "map.svg", "map.pdf", "png/map-001.png", "full.cfg"};
    std::vector<std::string> before;
    for (const char* f : outputs) {
        before.push_back(file_text(f));
        ASSERT_FALSE(before.back().empty()) << f;
    }

    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "no free blocks" : "no free inodes");
        fill(blocks);
        ::testing::internal::CaptureStderr();
        const std::string said = draw_all("Second");
        const std::string err = ::testing::internal::GetCapturedStderr();
        for (const char* plot : {"map.plt", "map.svg", "map.pdf"})
            EXPECT_NE(said.find("plot file " + std::string(plot) + ": "), std::string::npos) << plot << said;
        EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
        EXPECT_NE(said.find("Cannot write png/map-00"), std::string::npos) << said;
        EXPECT_NE(err.find("vespra: Cannot write png/map-00"), std::string::npos) << err;

        platform::SaveResult r{};
        std::string why;
        MAPATTRIB.MapTitle = "Changed";
        EXPECT_FALSE(SAVECONFIG(&r, &why));
        EXPECT_EQ(r, platform::SaveResult::Failed);
        EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;

        for (std::size_t k = 0; k < std::size(outputs); ++k) EXPECT_EQ(file_text(outputs[k]), before[k]) << outputs[k];
        for (const auto& e : fs::recursive_directory_iterator("."))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().starts_with("inode") || e.path().filename() == "filler") fs::remove(e);
        fs::remove("png/map-002.png");  // not written, but the PNG numbering moved on
    }
    ASSERT_TRUE(SAVECONFIG());
    EXPECT_NE(file_text("full.cfg"), before[4]);
    platform::set_png_dir("");
}

}  // namespace
