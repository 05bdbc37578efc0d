// PNG export: the file holds the framebuffer in its palette colours; maps are numbered.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "platform/platform.h"
#include "../common/png_pixels.h"

namespace {

namespace fs = std::filesystem;

// Compares a PNG with the framebuffer shown in the current palette; the number of differences.
int differences(const fs::path& path) {
    int w = 0, h = 0;
    const std::vector<uint32_t> rgb = vsptest::read_png_rgb(path, w, h);
    if (rgb.empty() || w != platform::kWidth || h != platform::kHeight) return -1;
    int bad = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const uint32_t want = platform::palette_rgb(platform::get_pixel(c, r));
            bad += rgb[static_cast<size_t>(r) * w + c] != want;
        }
    return bad;
}

class Png : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_headless(true);
        GRAPHON();
        for (int colour = 0; colour < 16; ++colour) {  // a band of every colour and some detail
            for (int r = colour * 30; r < colour * 30 + 30; ++r)
                for (int c = 0; c < platform::kWidth; ++c) platform::set_pixel(c, r, colour);
        }
        SCREENCOLOR(15);
        SCREENCIRCLE(5.5, 4.25, 1.0);
        SCREENTEXT(0, 0, "Vespra \xF8");
        dir_ = fs::temp_directory_path() / ("vespra-png-" + std::to_string(getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override {
        platform::set_png_dir("");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(Png, WrittenFileReadsBackAsTheFramebuffer) {
    fs::create_directories(dir_);
    ASSERT_TRUE(platform::write_png((dir_ / "a.png").string()));
    EXPECT_EQ(differences(dir_ / "a.png"), 0);
    set_palette(3, 63, 0, 63);  // the export follows the palette registers
    ASSERT_TRUE(platform::write_png((dir_ / "b.png").string()));
    EXPECT_EQ(differences(dir_ / "b.png"), 0);
    EXPECT_FALSE(platform::write_png((dir_ / "missing" / "c.png").string()));
}

TEST_F(Png, FinishedMapsAreNumberedInANewDirectory) {
    platform::map_finished();  // no directory: nothing written
    EXPECT_FALSE(fs::exists(dir_));
    platform::set_png_dir((dir_ / "maps").string());
    platform::map_finished();
    platform::set_pixel(1, 1, 9);
    platform::map_finished();
    EXPECT_EQ(differences(dir_ / "maps" / "map-002.png"), 0);
    EXPECT_GT(differences(dir_ / "maps" / "map-001.png"), 0);  // the earlier picture
    EXPECT_FALSE(fs::exists(dir_ / "maps" / "map-003.png"));
}

TEST_F(Png, UnwritableDirectoryIsReportedNotFatal) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "x";
    platform::set_png_dir((dir_ / "file" / "maps").string());
    ::testing::internal::CaptureStderr();
    const std::string message = platform::map_finished();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Cannot write " + (dir_ / "file" / "maps" / "map-001.png").string()), std::string::npos)
        << message;
    EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;  // the system's reason
    EXPECT_EQ(err, "vespra: " + message + "\n");
}

// The names in the PNG folder are the program's own: a symbolic link planted under one is replaced by
// the picture and the file it pointed to keeps its bytes; a FIFO, a link to a device or a folder under
// the name is refused at once (the run does not block) and stays.
TEST_F(Png, PlantedLinksAndSpecialFilesInTheFolder) {
    const fs::path maps = dir_ / "maps";
    fs::create_directories(maps);
    std::ofstream(dir_ / "victim") << "precious";
    fs::create_symlink(dir_ / "victim", maps / "map-001.png");
    ASSERT_EQ(mkfifo((maps / "map-002.png").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", maps / "map-003.png");
    fs::create_directories(maps / "map-004.png");
    platform::set_png_dir(maps.string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::map_finished(), "");
    const char* refused[] = {"the name is a FIFO", "the name is a device", "the name is a folder"};
    for (const char* why : refused) EXPECT_NE(platform::map_finished().find(why), std::string::npos) << why;
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::is_symlink(maps / "map-001.png"));
    EXPECT_EQ(differences(maps / "map-001.png"), 0);
    std::ifstream victim(dir_ / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    EXPECT_TRUE(fs::is_fifo(maps / "map-002.png"));
    EXPECT_TRUE(fs::is_symlink(maps / "map-003.png"));
    EXPECT_TRUE(fs::is_directory(maps / "map-004.png"));
    for (const auto& e : fs::directory_iterator(maps))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
