// The one way outputs are written: a temporary file beside the target, completed, then renamed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../common/scratch.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int entries(const fs::path& dir) { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }

// complete() puts the new bytes on the disk beside the target, which stays as it was until commit();
// a completed file that is discarded leaves nothing behind; the mode and owner of the file replaced
// are kept.
TEST(ReplacementFile, CompletedFileIsReadBackBeforeTheRename) {
    const fs::path dir = vsptest::process_scratch_dir("vsp_replace_") / "lifecycle";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "t.txt";
    std::ofstream(target) << "old\n";
    chmod(target.c_str(), 0640);
    const bool chowned = chown(target.c_str(), 4321, 8765) == 0;

    platform::ReplacementFile file(target.string(), platform::LinkPolicy::Follow, chowned);
    ASSERT_TRUE(file.ok()) << file.error();
    ASSERT_TRUE(file.write("new\n") && file.complete()) << file.error();
    EXPECT_EQ(text_of(target), "old\n");
    EXPECT_EQ(text_of(file.temp_path()), "new\n");
    EXPECT_EQ(file.temp_path().rfind(target.string(), 0), 0u) << "beside the target: " << file.temp_path();
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(text_of(target), "new\n");
    EXPECT_EQ(entries(dir), 1);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (chowned) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 8765u);
    }

    platform::ReplacementFile dropped(target.string(), platform::LinkPolicy::Follow);
    ASSERT_TRUE(dropped.write("dropped\n") && dropped.complete());
    dropped.discard();
    EXPECT_EQ(text_of(target), "new\n");
    EXPECT_EQ(entries(dir), 1);
    EXPECT_FALSE(dropped.commit());
    EXPECT_EQ(text_of(target), "new\n");
}

}  // namespace
