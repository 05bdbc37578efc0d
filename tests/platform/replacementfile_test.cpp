// The one way outputs are written: a temporary file beside the target, completed, then renamed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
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

// A long file is synced in the background while it is written: its bytes arrive whole, in order, and a
// long file dropped part way (its sync perhaps under way) leaves the target as it was.
TEST(ReplacementFile, LongFileSyncedWhileWrittenArrivesWhole) {
    const fs::path dir = vsptest::process_scratch_dir("vsp_replace_") / "long";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "long.txt";
    std::string expected;
    {
        platform::ReplacementFile file(target.string(), platform::LinkPolicy::Follow);
        for (int k = 0; expected.size() < (std::size_t{20} << 20); ++k) {
            const std::string record = "record " + std::to_string(k) + std::string(k % 97, '.') + "\n";
            expected += record;
            ASSERT_TRUE(file.write(record)) << file.error();
        }
        ASSERT_TRUE(file.commit()) << file.error();
    }
    EXPECT_TRUE(text_of(target) == expected) << "the file differs from what was written";

    platform::ReplacementFile dropped(target.string(), platform::LinkPolicy::Follow);
    for (int k = 0; k < 200; ++k) ASSERT_TRUE(dropped.write(std::string(64 * 1024, 'x')));
    dropped.discard();
    EXPECT_TRUE(text_of(target) == expected);
    EXPECT_EQ(entries(dir), 1);
}

// Big buffers in huge pages or small ones from the heap: every byte of the room asked for can be
// written and read back, and the room moves with its owner.
TEST(LargeBuffer, HoldsTheRoomAskedForAndMoves) {
    for (const std::size_t bytes :
         {std::size_t{1}, std::size_t{4096}, std::size_t{3} << 20, (std::size_t{4} << 20) + 5}) {
        platform::LargeBuffer buffer(bytes);
        ASSERT_NE(buffer.data(), nullptr);
        ASSERT_EQ(buffer.size(), bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % 64, 0u);
        for (std::size_t k = 0; k < bytes; ++k) buffer.data()[k] = static_cast<char>(k * 7);
        platform::LargeBuffer moved(std::move(buffer));
        EXPECT_EQ(buffer.data(), nullptr);
        std::size_t wrong = 0;
        for (std::size_t k = 0; k < bytes; ++k) wrong += moved.data()[k] != static_cast<char>(k * 7);
        EXPECT_EQ(wrong, 0u) << bytes << " bytes";
    }
}

}  // namespace
