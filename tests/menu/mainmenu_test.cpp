#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/scratch.h"
#include "config/getconfig.h"
#include "graphics/console.h"
#include "menu/mainmenu.h"
#include "menu/timemenu.h"
#include "platform/platform.h"
#include "screen.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"

namespace {

using menutest::Screen;
using menutest::ScreenCapture;

std::filesystem::path scratch() {
    static const std::filesystem::path dir = [] {
        auto d = vsptest::process_scratch_dir("vsp_mainmenu_test_");
        std::filesystem::current_path(d);
        return d;
    }();
    return dir;
}

// Fresh settings from a small configuration, the pauses sped up, no keys left over.
void fresh_settings(const std::string& extra = "") {
    scratch();
    static int32_t t = 0;
    platform::set_clock_source([] { return t += 50; });
    std::ofstream("menu.cfg") << "Lat=34.0\nLong=-118.0\nSiteName=Test Site\nZone=-8\nMapDate=6/21/1993\n"
                                 "MapTime=21:30:00\n"
                              << extra;
    SETTINGS.CfgFile = "menu.cfg";
    GETCONFIG();
    while (platform::key_ready()) platform::key_wait();
}

// Runs the menu with a keystroke script; returns the screen it left.
Screen run_menu(const std::string& script) {
    KEYSCRIPT.ScriptLeft = script;
    ScreenCapture cap;
    MAINMENU();
    return cap.screen;
}

bool file_exists(const std::string& name) { return std::filesystem::exists(name); }

}  // namespace

TEST(MainMenu, ScreenOfEachPlotMode) {
    fresh_settings("PlotMode=Star\nProjection=Rectangular\nRFOV=4\n");
    Screen s = run_menu("F10");
    EXPECT_EQ(s.text(4), std::string(31, ' ') + "VESPRA MAIN MENU");
    EXPECT_EQ(s.text(6).substr(0, 30), "    F1  Star catalogue/epoch: ");
    EXPECT_NE(s.text(6).find(" stars]"), std::string::npos);
    EXPECT_EQ(s.text(7), "    F2  Observer site: Test Site [ -8]");
    EXPECT_EQ(s.text(8), "    F3  Date/time:  6/21/1993 21:30:00 Local");
    EXPECT_NE(s.text(9).find("  FOV:  4.000 hrs"), std::string::npos) << s.text(9);
    EXPECT_EQ(s.text(10), "    F5  Plot mode: Star Map Only");
    EXPECT_EQ(s.text(11), "    F6  Plot file (HP-GL, SVG or PDF):  [None]");
    EXPECT_EQ(s.text(12), "    F9  Display sun/moon/planet coordinates");
    EXPECT_EQ(s.text(13), "    F10 Plot star map");
    EXPECT_EQ(s.text(14), "     D  Deep Sky Menu");
    EXPECT_EQ(s.text(15), "    ESC Save configuration/Exit");

    fresh_settings("PlotMode=Satellite\nSatName(1)=ISS\nSatName(4)=HST\nZone=0\nLocalStart=Off\n");
    SATLIST.SatStatus[4] = SlotStatus::Loaded;
    SATLIST.SatStatus[1] = SlotStatus::NotFound;  // not found: no load is tried again
    s = run_menu("F10");
    EXPECT_EQ(s.text(7), "    F2  Observer site: Test Site [ +0]");
    EXPECT_EQ(s.text(8), "    F3  Date/time:  6/21/1993 21:30:00 UTC");
    EXPECT_EQ(s.text(10), "    F5  Plot mode: Satellite Trajectory");
    EXPECT_EQ(s.text(12), "    F7  Satellite/rocket info  [ 1/ 2 loaded]");
    EXPECT_EQ(s.text(13), "    F8  Set lighting constraints");
    EXPECT_EQ(s.text(14), "    F9  Display sun/moon/planet coordinates");
    EXPECT_EQ(s.text(17), "    ESC Save configuration/Exit");

    fresh_settings("PlotMode=Satellite\nAllSats=On\nEphemFile=elements.txt\n");
    std::ofstream("elements.txt") << "\n";
    s = run_menu("F10");
    EXPECT_EQ(s.text(12), "    F7  Satellite/rocket info  [All satellites in elements.txt]");

    fresh_settings("PlotMode=Rocket\nProjection=Polar\nPFOV=75\n");
    s = run_menu("F10");
    EXPECT_EQ(s.text(10), "    F5  Plot mode: Rocket Trajectory");
    EXPECT_EQ(s.text(12), "    F7  Satellite/rocket info");
    EXPECT_NE(s.text(9).find("  FOV:  75.00\xf8"), std::string::npos) << s.text(9);
}

TEST(MainMenu, F5CyclesThePlotModeAndClearsOnlyOnReachingStarMode) {
    fresh_settings("PlotMode=Star\n");
    Screen s = run_menu("F5@F5@F5@F10");
    EXPECT_EQ(SETTINGS.PlotMode, PlotModeKind::StarMap);
    EXPECT_EQ(s.clears, 2);  // on entry and on reaching star mode
    EXPECT_EQ(s.text(10), "    F5  Plot mode: Star Map Only");
    EXPECT_EQ(s.text(16), "");  // no rows left over from the longer satellite screen

    fresh_settings("PlotMode=Star\n");
    s = run_menu("F5@F10");
    EXPECT_EQ(SETTINGS.PlotMode, PlotModeKind::Satellites);
    EXPECT_EQ(s.clears, 1);
    EXPECT_EQ(s.text(10), "    F5  Plot mode: Satellite Trajectory");
    // The rows moved down two are whole: nothing of the star screen's rows stands beside them.
    EXPECT_EQ(s.text(13), "    F8  Set lighting constraints");
    EXPECT_EQ(s.text(15), "    F10 Plot star map");
    EXPECT_EQ(s.text(16), "     D  Deep Sky Menu");
    EXPECT_EQ(s.text(17), "    ESC Save configuration/Exit");
}

TEST(MainMenu, InjectedKeysDriveTheMenuLikeTheScript) {
    fresh_settings("PlotMode=Star\n");
    KEYSCRIPT.ScriptLeft = "";
    platform::inject_key(1063);  // F5
    platform::inject_key(1063);
    platform::inject_key(1068);  // F10
    ScreenCapture cap;
    MAINMENU();
    EXPECT_EQ(SETTINGS.PlotMode, PlotModeKind::Rocket);
    EXPECT_EQ(cap.screen.text(10), "    F5  Plot mode: Rocket Trajectory");
}

// Return too: the main menu is left only by F10 and the exit question.
TEST(MainMenu, KeysWithoutMeaningRingTheBell) {
    fresh_settings("PlotMode=Star\n");
    Screen s = run_menu("F7@F8@x@ENT@F10");
    EXPECT_EQ(s.bells, 4);
    EXPECT_EQ(s.clears, 1);
}

TEST(MainMenu, PlotFileSubMenu) {
    fresh_settings("HPGL=Off\nHPGLFile=there.plt\n");
    std::ofstream("there.plt") << "IN;";
    std::filesystem::remove("fresh.plt");

    Screen s = run_menu("F6@F1@x@ENT@F10");
    EXPECT_TRUE(PENSTATE.HPGL);
    EXPECT_EQ(s.bells, 1);
    EXPECT_NE(s.bytes.find("F1  Plot file: \x1b[36mOff"), std::string::npos);
    EXPECT_NE(s.bytes.find("F1  Plot file: \x1b[36mOn "), std::string::npos);
    EXPECT_NE(s.bytes.find("there.plt [Exists]"), std::string::npos);
    EXPECT_NE(s.bytes.find("The name chooses the format: .svg SVG, .pdf PDF, any other HP-GL"), std::string::npos);
    EXPECT_EQ(s.text(11), "    F6  Plot file (HP-GL, SVG or PDF): there.plt [Warning: will overwrite]");
    EXPECT_EQ(s.text(19), "");  // the sub-menu rows are cleared on Return
    EXPECT_EQ(s.text(21), "");
    EXPECT_EQ(s.text(22), "");

    // A new name, then an empty answer that keeps it.
    s = run_menu("F6@F2@fresh.plt@F2@ENT@ENT@F10");
    EXPECT_EQ(PLOTFILE.HPGLFile, "fresh.plt");
    EXPECT_NE(s.bytes.find("Enter plot file name: "), std::string::npos);
    EXPECT_NE(s.bytes.find("fresh.plt [New]"), std::string::npos);
    EXPECT_EQ(s.text(11), "    F6  Plot file (HP-GL, SVG or PDF): fresh.plt [New]");
    EXPECT_EQ(s.text(23), "");
}

TEST(MainMenu, ExitDialogueSavesUnderTheCurrentNameAndStays) {
    fresh_settings("SiteName=Saved Site\n");
    std::filesystem::remove("menu.cfg");
    Screen s = run_menu("ESC@ENT@ENT@ENT@F10");
    ASSERT_TRUE(file_exists("menu.cfg"));
    std::ifstream in("menu.cfg");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("SiteName=Saved Site\n"), std::string::npos);
    EXPECT_NE(s.bytes.find("Save current default parameters? [Yes] "), std::string::npos);
    EXPECT_NE(s.bytes.find("Enter configuration filename [menu.cfg]: "), std::string::npos);
    EXPECT_NE(s.bytes.find("Exit VESPRA? [No] "), std::string::npos);
    EXPECT_EQ(s.text(20), "");  // the dialogue rows are cleared again
    EXPECT_EQ(s.text(4), std::string(31, ' ') + "VESPRA MAIN MENU");
}

TEST(MainMenu, ExitDialogueEndsTheProgram) {
    fresh_settings();
    std::filesystem::remove("other.cfg");
    std::filesystem::remove("menu.cfg");
    // "n": nothing saved; "y": the program ends.
    EXPECT_EXIT(run_menu("ESC@n@y"), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(file_exists("menu.cfg"));
    // Saved under a new name first.
    EXPECT_EXIT(run_menu("ESC@y@other.cfg@y"), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(file_exists("other.cfg"));
    EXPECT_FALSE(file_exists("menu.cfg"));
}

TEST(MainMenu, AFailedSaveIsReportedAndKeepsTheName) {
    fresh_settings();
    Screen s = run_menu("ESC@y@no/such/dir/x.cfg@ENT@F10");
    // With the system's reason.
    EXPECT_NE(s.bytes.find("Cannot save configuration file no/such/dir/x.cfg: no temporary file can be made in "
                           "no/such/dir: No such file or directory. Not saved."),
              std::string::npos);
    EXPECT_EQ(SETTINGS.CfgFile, "menu.cfg");

    // The exit question is asked below the message, which stays readable on the screen.
    fresh_settings();
    KEYSCRIPT.ScriptLeft = "ESC@y@no/such/dir/x.cfg@ENT@F10";
    Screen live, asked;
    set_console_sink([&](std::string_view b) {
        live.feed(b);
        if (b.find("Exit VESPRA? [No] ") != std::string_view::npos) asked = live;
    });
    MAINMENU();
    set_console_sink({});
    int message_row = 0, question_row = 0;
    for (int r = 1; r <= 25; ++r) {
        if (asked.text(r).starts_with("         Cannot save configuration file no/such/dir/x.cfg:")) message_row = r;
        if (asked.text(r) == "         Exit VESPRA? [No]") question_row = r;
    }
    EXPECT_GT(message_row, 20);
    EXPECT_GT(question_row, message_row);
}

TEST(MainMenu, MissingElementFileInAllSatelliteModeKeepsTheMenu) {
    fresh_settings("PlotMode=Satellite\nAllSats=On\nEphemFile=nothere.txt\n");
    std::filesystem::remove("nothere.txt");
    Screen s = run_menu("F10@F5@F10");
    EXPECT_NE(s.bytes.find("Current ephemeris file \"nothere.txt\" not found."), std::string::npos);
    EXPECT_EQ(SETTINGS.PlotMode, PlotModeKind::Rocket);  // the second F10 came from rocket mode, which needs no file
    EXPECT_EQ(s.text(21), "");
}

TEST(MainMenu, F9ListingHeader) {
    fresh_settings("LocalStart=Off\n");
    Screen s = run_menu("F9@ENT@F10");
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : s.bytes) {
        if (ch == '\n') lines.push_back(cur), cur.clear();
        else if (ch != '\r') cur += ch;
    }
    auto find = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(find(std::string(22, ' ') + "Date/Time:  6/21/1993 21:30:00 UTC"));
    EXPECT_TRUE(find(std::string(16, ' ') + "Object        RA" + std::string(13, ' ') + "Decl       Ang Size"));
    EXPECT_TRUE(find(std::string(16, ' ') + "------- --------------  --------------  --------"));
    EXPECT_EQ(s.clears, 3);  // entry, listing, menu rebuilt after it
    // The listing starts at the top: its clear is followed by the cursor going home.
    EXPECT_NE(s.bytes.find("\x1b[2J\r\x1b[1;1H\r\n\r\n\r\n" + std::string(22, ' ') + "Date/Time:"), std::string::npos);
}

// A map time still read from the computer's clock at start-up says so, whatever the computer's own
// zone; once changed it does not.
TEST(MainMenu, ClockTimeLabelledAsTheComputersClock) {
    fresh_settings();
    CLOCKDEFAULT.Time = true;
    CLOCKDEFAULT.MapTime = TRACKTIME.MapTime;
    Screen s = run_menu("F10");
    EXPECT_EQ(s.text(8), "    F3  Date/time:  6/21/1993 21:30:00 Local [computer's clock]");
    TRACKTIME.MapTime.Minutes = 31;
    s = run_menu("F10");
    EXPECT_EQ(s.text(8), "    F3  Date/time:  6/21/1993 21:31:00 Local");
    CLOCKDEFAULT = ClockDefaultRec{};
}

TEST(MainMenu, F10LoadsWaitingSlotsBeforeTheMap) {
    fresh_settings("PlotMode=Satellite\nEphemFile=sats.txt\nSatName(2)=STR3\n");
    std::filesystem::copy_file(std::string(VESPRA_SOURCE_DIR) + "/examples/elements.txt", "sats.txt",
                               std::filesystem::copy_options::overwrite_existing);
    Screen s = run_menu("F10");
    EXPECT_NE(s.bytes.find("Loading ephemeris for satellite # 2"), std::string::npos);
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_EQ(SATLIST.NORAD[2].trimmed(), "88888");

    // Without the element file the load fails: the menu is rebuilt and no map is asked for until the
    // plot mode no longer needs the file.
    fresh_settings("PlotMode=Satellite\nEphemFile=gone.txt\nSatName(2)=STR3\n");
    std::filesystem::remove("gone.txt");
    s = run_menu("F10@F5@F5@F10");
    EXPECT_EQ(SETTINGS.PlotMode, PlotModeKind::StarMap);
    EXPECT_NE(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_GE(s.clears, 3);
}

TEST(MainMenu, TimeText) {
    struct Case {
        int16_t h, m, s;
        const char* text;
    } cases[] = {{21, 30, 5, "21:30:05 "}, {5, 0, 0, " 5:00:00 "}, {123, 0, 0, "123:00:00"}, {0, 9, 59, " 0:09:59 "}};
    for (const Case& c : cases) EXPECT_EQ(TIMEMSG(c.h, c.m, c.s), c.text);
}
