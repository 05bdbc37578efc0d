// The data folder found from the executable and the lookup of data file names.
#include "platform/datapath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/scratch.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder made the current one for the test.
struct InScratch {
    // Members are initialised in this order, before the constructor body runs, so home holds the
    // old current folder.
    fs::path home = fs::current_path();
    fs::path dir = vsptest::process_scratch_dir("vsp_datapath_") / "cwd";
    InScratch() {
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    ~InScratch() {
        // Leaves the folder before deleting it, so that the process does not stay in a current
        // folder that is gone.
        fs::current_path(home);
        fs::remove_all(dir);
    }
};

TEST(DataFolder, BesideTheBuiltExecutable) {
    // The test programs are built beside the program, so they see the build tree's data folder.
    const std::string exe = platform::executable_dir();
    ASSERT_FALSE(exe.empty());
    // The link /proc/self/exe names the running program; equivalent compares the folders
    // themselves, however their paths are spelled.
    EXPECT_TRUE(fs::equivalent(exe, fs::read_symlink("/proc/self/exe").parent_path()));
    EXPECT_EQ(platform::data_dir(), (fs::path(exe) / "share" / "vespra").string());
    for (const char* shipped : {"MAG6.DAT", "STARNAME.TXT", "DEEPSKY.TXT", "SITELIST.CTY", "examples/orion.cfg"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(platform::data_dir()) / shipped)) << shipped;
}

TEST(DataFolder, CurrentFolderFirstThenDataFolder) {
    // Must come before the files below, whose relative names would otherwise land in the folder
    // the tests were started from.
    const InScratch scratch;
    const std::string here = scratch.dir.string();
    const std::string data = platform::data_dir();
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before any lookup.
    std::ofstream("MAG6.DAT") << "own copy";
    fs::create_directories("sub");
    std::ofstream("sub/own.txt") << "x";
    const std::string absent = here + "/absent.dat";

    struct Case {
        std::string name, path;
        // The absolute paths looked at, in order, ending with the one that matched. A name found
        // in the current folder lists one path, a relative name found nowhere lists two, and an
        // empty name none.
        std::vector<std::string> tried;
    } cases[] = {
        {"MAG6.DAT", "MAG6.DAT", {here + "/MAG6.DAT"}},  // the current folder wins
        {"sub/own.txt", "sub/own.txt", {here + "/sub/own.txt"}},
        {"STARNAME.TXT", data + "/STARNAME.TXT", {here + "/STARNAME.TXT", data + "/STARNAME.TXT"}},
        {"examples/orion.cfg",
         data + "/examples/orion.cfg",
         {here + "/examples/orion.cfg", data + "/examples/orion.cfg"}},
        {"./sub/../STARNAME.TXT", data + "/STARNAME.TXT", {here + "/STARNAME.TXT", data + "/STARNAME.TXT"}},
        {"NOSUCH.DAT", "", {here + "/NOSUCH.DAT", data + "/NOSUCH.DAT"}},
        {"sub", "", {here + "/sub", data + "/sub"}},  // a folder is no file
        {here + "/MAG6.DAT", here + "/MAG6.DAT", {here + "/MAG6.DAT"}},
        {absent, "", {absent}},  // absolute: never the data folder
        {data + "/MAG6.DAT", data + "/MAG6.DAT", {data + "/MAG6.DAT"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const platform::DataFile f = platform::find_data_file(c.name);
        EXPECT_EQ(f.path, c.path) << c.name;
        EXPECT_EQ(f.found(), !c.path.empty()) << c.name;
        // The tried paths are normalised: "./sub/../STARNAME.TXT" is listed without its detour.
        EXPECT_EQ(f.tried, c.tried) << c.name;
    }
}

TEST(DataFolder, MessagesAndShortenedPaths) {
    // With nothing tried both texts are empty, so a message can append them unconditionally.
    platform::DataFile f;
    EXPECT_EQ(platform::tried_text(f), "");
    EXPECT_EQ(platform::tried_suffix(f, "X"), "");
    f.tried = {"/a/X"};
    EXPECT_EQ(platform::tried_text(f), "/a/X");
    EXPECT_EQ(platform::tried_suffix(f, "/a/X"), "");  // an absolute name is not repeated
    EXPECT_EQ(platform::tried_suffix(f, "X"), " in /a/X");
    f.tried = {"/a/X", "/b/X"};
    EXPECT_EQ(platform::tried_suffix(f, "X"), " in /a/X or /b/X");
    f.tried.push_back("/c/X");
    // With three paths a comma joins the earlier ones and "or" stands before the last alone.
    EXPECT_EQ(platform::tried_text(f), "/a/X, /b/X or /c/X");

    // The path is exactly 26 characters long, so it fits and stays whole.
    EXPECT_EQ(platform::shortened_path("/usr/share/vespra/MAG6.DAT", 26), "/usr/share/vespra/MAG6.DAT");
    // The end is kept because it holds the file name: three dots and the last 17 characters make
    // 20.
    EXPECT_EQ(platform::shortened_path("/usr/share/vespra/MAG6.DAT", 20), "...e/vespra/MAG6.DAT");
    EXPECT_EQ(platform::shortened_path("/usr/share/vespra/MAG6.DAT", 20).size(), 20u);
    // A width of 2 has no room for the dots, so the last two characters stand alone.
    EXPECT_EQ(platform::shortened_path("abcdef", 2), "ef");
}

}  // namespace
