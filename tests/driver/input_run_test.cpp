// The menus driven from a terminal as a user types: replies typed ahead, ESC at a prompt, function
// keys at a prompt, dates in their several forms, a long configuration path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../common/pty_session.h"

namespace fs = std::filesystem;

namespace {

const std::string kF1 = "\x1bOP", kF2 = "\x1bOQ", kF3 = "\x1bOR", kF4 = "\x1bOS", kF5 = "\x1b[15~", kF6 = "\x1b[17~";

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class TypedInput : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vespra-input-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write_config(const fs::path& path) {
        std::ofstream f(path);
        f << "StarFile=MAG6.DAT\nSiteName=Test Site\nLat=37.3\nLong=-121.9\nAlt=100\nZone=-8\n"
          << "MapDate=12/21/1993\nMapTime=21:30:00\nProjection=Rectangular\nRA=5.5\nDec=0\nRFOV=4.4\n";
    }

    // From the main menu: saves under the name offered and leaves the program.
    static void save_and_exit(vsptest::PtySession& s) {
        s.type("\x1b");
        ASSERT_TRUE(s.wait_for("Save current default parameters? [Yes] ")) << s.output();
        s.type("\r");
        ASSERT_TRUE(s.wait_for("Enter configuration filename [")) << s.output();
        s.type("\r");
        ASSERT_TRUE(s.wait_for("Exit VESPRA? [No] ")) << s.output();
        s.type("y");
        EXPECT_EQ(s.finish(), 0) << s.output();
    }
};

// A reply typed at once after a refused one, at the plot-width and the date questions: no key is lost
// and none changes place, whatever pause and redraw come between. A two-digit year is read as the
// program prints it (18 is 2018); an ISO date is taken as written.
TEST_F(TypedInput, RepliesTypedAheadDatesAndYears) {
    write_config(dir / "run.cfg");
    vsptest::PtySession s(program(), dir, {"--headless", "run.cfg"});
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();

    s.type(kF4);
    ASSERT_TRUE(s.wait_for("MAP ATTRIBUTES MENU")) << s.output();
    s.type(kF4);
    ASSERT_TRUE(s.wait_for("Enter RA width of plot in hours: ")) << s.output();
    s.type("30\r4\r");
    ASSERT_TRUE(s.wait_for("Plot width out of range.")) << s.output();
    ASSERT_TRUE(s.wait_for(" 4.000 hours")) << s.output();
    s.type("\r");
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();

    s.type(kF3);
    ASSERT_TRUE(s.wait_for("DATE/TIME MENU")) << s.output();
    s.type(kF1);
    ASSERT_TRUE(s.wait_for("Enter map date [12/21/1993]: ")) << s.output();
    s.type("2/30/2020\r1/21/18\r");
    ASSERT_TRUE(s.wait_for("There are only 29 days in that month.")) << s.output();
    ASSERT_TRUE(s.wait_for("F1  Map date: \x1b[36m 1/21/2018")) << s.output();
    s.type(kF1);
    ASSERT_TRUE(s.wait_for("Enter map date [ 1/21/2018]: ")) << s.output();
    s.type("2019-07-04\r");
    ASSERT_TRUE(s.wait_for("F1  Map date: \x1b[36m 7/ 4/2019")) << s.output();
    s.type("\r");
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();
    save_and_exit(s);

    EXPECT_EQ(s.output().find("Invalid numeric"), std::string::npos);
    const std::string saved = file_text(dir / "run.cfg");
    EXPECT_NE(saved.find("\nRFOV=  4.0000000\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nMapDate= 7/ 4/ 2019\n"), std::string::npos) << saved;
}

// ESC at the site-name question keeps the name and says nothing changed; a function key typed in the
// middle of a title is ignored, so the title is the letters typed.
TEST_F(TypedInput, EscCancelsAndFunctionKeysAreIgnored) {
    write_config(dir / "run.cfg");
    vsptest::PtySession s(program(), dir, {"--headless", "run.cfg"});
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();

    s.type(kF2);
    ASSERT_TRUE(s.wait_for("OBSERVER SITE INFORMATION")) << s.output();
    s.type(kF2);
    ASSERT_TRUE(s.wait_for("Enter ground site name: ")) << s.output();
    s.type("Elsewhere");
    ASSERT_TRUE(s.wait_for("Elsewhere")) << s.output();
    s.type("\x1b");
    ASSERT_TRUE(s.wait_for("nothing changed")) << s.output();
    s.type("\r");
    ASSERT_TRUE(s.wait_for("F2  Observer site: \x1b[36mTest Site [ -8]")) << s.output();

    s.type(kF4);
    ASSERT_TRUE(s.wait_for("MAP ATTRIBUTES MENU")) << s.output();
    s.type(kF5);
    ASSERT_TRUE(s.wait_for("Enter title: ")) << s.output();
    s.type("ab" + kF1 + "c\x1b[A\r");
    ASSERT_TRUE(s.wait_for("F5  Star Map Title: \x1b[36mabc\x1b")) << s.output();
    s.type("\r");
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();
    save_and_exit(s);

    const std::string saved = file_text(dir / "run.cfg");
    EXPECT_NE(saved.find("\nSiteName=Test Site\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nMapTitle=abc\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('\x1b'), std::string::npos) << saved;
}

// A configuration path longer than the 30 characters of the name field is read and saved where it
// is; the menus show it shortened to its last characters.
TEST_F(TypedInput, LongConfigurationPath) {
    const fs::path sub = dir / "a folder with a rather long name";
    fs::create_directories(sub);
    const std::string path = (sub / "observing-site.cfg").string();
    ASSERT_GT(path.size(), 30u);
    write_config(path);
    vsptest::PtySession s(program(), dir, {"--headless", path});
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("F2  Observer site: \x1b[36mTest Site")) << s.output();
    s.type(kF2);
    ASSERT_TRUE(s.wait_for("OBSERVER SITE INFORMATION")) << s.output();
    s.type(kF6);
    ASSERT_TRUE(s.wait_for("Enter timezone hours or zone name [ -8]: ")) << s.output();
    s.type("5.5\r");
    ASSERT_TRUE(s.wait_for("Local Timezone Hour: \x1b[36m+5.5")) << s.output();
    s.type("\r");
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();
    s.type("\x1b");
    ASSERT_TRUE(s.wait_for("Save current default parameters? [Yes] ")) << s.output();
    s.type("y");
    ASSERT_TRUE(s.wait_for("Enter configuration filename [..." + path.substr(path.size() - 27) + "]: ")) << s.output();
    s.type("\r");
    ASSERT_TRUE(s.wait_for("Exit VESPRA? [No] ")) << s.output();
    s.type("y");
    EXPECT_EQ(s.finish(), 0) << s.output();
    const std::string saved = file_text(path);
    EXPECT_NE(saved.find("\nZone= 5.50\n"), std::string::npos) << saved;
}

// A terminal smaller than 80 x 25 gets a request to enlarge it instead of a garbled menu; the menu
// comes once it is large enough, and a key typed meanwhile is kept for it.
TEST_F(TypedInput, SmallTerminalAsksToBeEnlarged) {
    write_config(dir / "run.cfg");
    vsptest::PtySession s(program(), dir, {"--headless", "run.cfg"}, 70, 20);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("The terminal has 70 x 20 characters.")) << s.output();
    ASSERT_TRUE(s.wait_for("Please enlarge it to at least 80 x 25.")) << s.output();
    EXPECT_EQ(s.output().find("VESPRA MAIN MENU"), std::string::npos);
    s.type("\x1b");
    s.resize(80, 25);
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();
    ASSERT_TRUE(s.wait_for("Save current default parameters? [Yes] ")) << s.output();
    s.type("n");
    ASSERT_TRUE(s.wait_for("Exit VESPRA? [No] ")) << s.output();
    s.type("y");
    EXPECT_EQ(s.finish(), 0) << s.output();
}

}  // namespace
