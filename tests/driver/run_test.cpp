// Runs the built program on a pseudo-terminal, as a user would from a shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

struct Outcome {
    bool ended = false;  // ended by itself before the deadline
    int status = -1;     // wait status
    double seconds = 0;
    std::string output;
    termios before{}, after{};
    bool saw_raw = false;  // the terminal was seen without line mode and echo while the program ran
};

// Keys typed after the given time since the start, one group at a time.
struct Typing {
    int after_ms;
    std::string bytes;
};

// Runs vespra in dir with args, its output on a fresh pseudo-terminal and its input either that
// terminal or /dev/null (end of input at once). Kills it at the deadline.
Outcome run(const fs::path& dir, const std::vector<std::string>& args, bool input_is_terminal,
            const std::vector<Typing>& typing = {}, int deadline_ms = 30000) {
    Outcome o;
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed";
        return o;
    }
    tcgetattr(slave, &o.before);
    const std::string exe = program().string();
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        int in = input_is_terminal ? slave : open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(master);
        if (chdir(dir.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execv(exe.c_str(), argv.data());
        _exit(127);
    }

    std::size_t typed = 0;
    for (;;) {
        const int elapsed = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        while (typed < typing.size() && elapsed >= typing[typed].after_ms) {
            [[maybe_unused]] ssize_t n = write(master, typing[typed].bytes.data(), typing[typed].bytes.size());
            ++typed;
        }
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 20) > 0) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) o.output.append(buf, static_cast<std::size_t>(n));
        }
        termios now{};
        if (tcgetattr(slave, &now) == 0 && !(now.c_lflag & (ICANON | ECHO))) o.saw_raw = true;
        if (waitpid(pid, &o.status, WNOHANG) == pid) {
            o.ended = true;
            break;
        }
        if (elapsed > deadline_ms) {
            kill(pid, SIGKILL);
            waitpid(pid, &o.status, 0);
            break;
        }
    }
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tcgetattr(slave, &o.after);
    close(master);
    close(slave);
    return o;
}

void expect_same_terminal(const termios& a, const termios& b) {
    EXPECT_EQ(a.c_iflag, b.c_iflag);
    EXPECT_EQ(a.c_oflag, b.c_oflag);
    EXPECT_EQ(a.c_lflag, b.c_lflag);
    EXPECT_EQ(a.c_cflag, b.c_cflag);
    EXPECT_EQ(a.c_cc[VMIN], b.c_cc[VMIN]);
    EXPECT_EQ(a.c_cc[VTIME], b.c_cc[VTIME]);
}

class ProgramRun : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vespra-run-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A configuration with a valid site and a rectangular map of Orion.
    void write_config(const std::string& name, const std::string& script) {
        std::ofstream f(dir / name);
        if (!script.empty()) f << "Script=" << script << "\n";
        f << "StarFile=MAG6.DAT\n"  // the shipped copy, found in the data folder
          << "SiteName=Test Site\nLat=37.3\nLong=-121.9\nAlt=100\nZone=-8\n"
          << "MapDate=12/21/1993\nMapTime=21:30:00\n"
          << "Projection=Rectangular\nRA=5.5\nDec=0\nRFOV=4.4\n";
    }
};

TEST_F(ProgramRun, HelpAndBadOptions) {
    Outcome help = run(dir, {"--help"}, false);
    ASSERT_TRUE(help.ended);
    EXPECT_EQ(WEXITSTATUS(help.status), 0);
    EXPECT_NE(help.output.find("Usage: vespra"), std::string::npos);

    Outcome bad = run(dir, {"--no-such-option"}, false);
    ASSERT_TRUE(bad.ended);
    EXPECT_EQ(WEXITSTATUS(bad.status), 2);
    EXPECT_NE(bad.output.find("--no-such-option"), std::string::npos);
}

// Input at its end from the start: the program ends by itself, with a map written when the script
// asks for one, and leaves the terminal as it was.
TEST_F(ProgramRun, EndsAtEndOfInput) {
    for (const char* script : {"F10", ""}) {
        fs::remove_all(dir / "png");
        write_config("run.cfg", script);
        Outcome o = run(dir, {"--headless", "--png", (dir / "png").string(), "run.cfg"}, false);
        ASSERT_TRUE(o.ended) << "script \"" << script << "\": still running after " << o.seconds << " s; output:\n"
                             << o.output;
        ASSERT_TRUE(WIFEXITED(o.status)) << script;
        EXPECT_EQ(WEXITSTATUS(o.status), 0) << script;
        EXPECT_LT(o.seconds, 20.0) << script;
        if (*script) {
            EXPECT_TRUE(fs::exists(dir / "png" / "map-001.png")) << o.output;
        } else {
            EXPECT_LT(o.seconds, 5.0) << "headless, the title screen (8 s) is not shown";
        }
        expect_same_terminal(o.before, o.after);
    }
}

// Standard output into a pipe whose reader has gone ("vespra ... | true"): the console writes fail and
// are dropped, the map is still drawn, its PNG and its plot file are written, and the run ends at the
// end of its input as usual.
TEST_F(ProgramRun, ClosedStandardOutputStillMakesTheMap) {
    write_config("run.cfg", "F10");
    {
        std::ofstream f(dir / "run.cfg", std::ios::app);
        f << "HPGL=Yes\nHPGLFile=map.plt\n";
    }
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    close(out[0]);  // no reader: every write to the pipe raises SIGPIPE
    const std::string exe = program().string(), png = (dir / "png").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(exe.c_str(), exe.c_str(), "--headless", "--png", png.c_str(), "run.cfg", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(dir / "png" / "map-001.png"));
    std::ifstream in(dir / "map.plt", std::ios::binary);
    const std::string plot((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(plot.size(), 3u);
    EXPECT_EQ(plot.substr(plot.size() - 3), "SP;");  // complete
}

// With the plot file on, the map's sequence shows in it: the frame in pen 2 at thickness 1.0, the
// grid in pen 1 at 0.3, the sky inside the frame's window at label size 0.10 x 0.16, then the window
// off, the captions and the closing commands. With it off no plot file is written.
TEST_F(ProgramRun, PlotFileFollowsTheDrawingSequence) {
    write_config("run.cfg", "F10");
    {
        std::ofstream f(dir / "run.cfg", std::ios::app);
        f << "HPGL=Yes\nHPGLFile=map.plt\n";
    }
    Outcome o = run(dir, {"--headless", "run.cfg"}, false);
    ASSERT_TRUE(o.ended) << o.output;
    std::ifstream in(dir / "map.plt", std::ios::binary);
    const std::string plot((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(plot.empty()) << o.output;
    const char* order[] = {"PT 1.0;", "SP2;PA0450,0200PD",     "PT 0.3;",    "SP1;",
                           "PD",      "IW0450,0200,9570,7325", "SI0.1,.16;", "CI"};
    std::size_t at = 0;
    for (const char* mark : order) {
        const std::size_t next = plot.find(mark, at);
        ASSERT_NE(next, std::string::npos) << "\"" << mark << "\" missing or out of order";
        at = next + 1;
    }
    const std::size_t off = plot.rfind("IW");
    ASSERT_GT(off, at);
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(plot[off + 2]))) << "the window is not switched off";
    EXPECT_NE(plot.find("Cfg: run.cfg", off), std::string::npos);
    EXPECT_EQ(plot.substr(plot.size() - 3), "SP;");

    fs::remove(dir / "map.plt");
    write_config("run.cfg", "F10");
    o = run(dir, {"--headless", "run.cfg"}, false);
    ASSERT_TRUE(o.ended) << o.output;
    EXPECT_FALSE(fs::exists(dir / "map.plt"));
    EXPECT_FALSE(fs::exists(dir / "VSP48.PLT"));
}

// Each scripted map goes straight back to the main menu; the key wait comes once the script is used up.
TEST_F(ProgramRun, ScriptedMapsSkipTheKeyWait) {
    write_config("run.cfg", "F10@F10");
    Outcome o = run(dir, {"--headless", "--png", (dir / "png").string(), "run.cfg"}, false);
    ASSERT_TRUE(o.ended) << o.output;
    EXPECT_EQ(WEXITSTATUS(o.status), 0);
    EXPECT_TRUE(fs::exists(dir / "png" / "map-002.png")) << o.output;
    EXPECT_FALSE(fs::exists(dir / "png" / "map-003.png"));
    const std::string prompt = "Use arrow keys to re-center";
    std::size_t first = o.output.find(prompt);
    ASSERT_NE(first, std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(prompt, first + 1), std::string::npos) << o.output;
}

// examples/satellites.cfg as run.cfg in dir, with its element file beside it and without its plot file
// and city list, the lines of extra added at its end.
void write_satellite_config(const fs::path& dir, const std::string& extra) {
    fs::copy_file(fs::path(VESPRA_SOURCE_DIR) / "examples" / "elements.txt", dir / "elements.txt");
    std::ifstream in(fs::path(VESPRA_SOURCE_DIR) / "examples" / "satellites.cfg");
    std::ofstream out(dir / "run.cfg");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("StarFile=", 0) == 0) line = "StarFile=MAG6.DAT";
        else if (line.rfind("EphemFile=", 0) == 0) line = "EphemFile=elements.txt";
        else if (line.rfind("CityFile=", 0) == 0 || line.rfind("HPGL", 0) == 0) continue;
        out << line << "\n";
    }
    out << extra;
}

// The saved picture is the finished map: the drawing's progress messages (deep-sky objects, the
// satellites' propagation) are not left on its message row.
TEST_F(ProgramRun, TheSavedMapKeepsNoProgressMessage) {
    write_satellite_config(dir, "DeepSky=On\n");
    Outcome o = run(dir, {"--headless", "--png", (dir / "png").string(), "run.cfg"}, false);
    ASSERT_TRUE(o.ended) << o.output;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "png" / "map-001.png").c_str())) << o.output;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    int lit_message = 0, lit_below = 0;  // the message row is text row 0, 16 pixels high
    for (size_t i = 0; i < grey.size(); ++i) (i < 640u * 16 ? lit_message : lit_below) += grey[i] != 0;
    EXPECT_EQ(lit_message, 0);
    EXPECT_GT(lit_below, 1000) << "a map was drawn";
}

// An error met while the keystroke script runs (the element file is missing): on the terminal it stays
// until a key is pressed; with no input to press one it goes to standard error at once. Either way the
// run stops when the script has ended, with status 1.
TEST_F(ProgramRun, ScriptedRunWithAnErrorEndsWithStatusOne) {
    write_config("run.cfg", "F10");
    std::ofstream(dir / "run.cfg", std::ios::app)
        << "PlotMode=Satellite\nEphemFile=NO_SUCH_SETS.TXT\nSatName( 1)=ISS\n";
    const std::string message = "Error: Ephemeris file NO_SUCH_SETS.TXT not found.";
    const std::string held = "Error in the keystroke script: press a key";

    Outcome o = run(dir, {"--headless", "run.cfg"}, false);
    ASSERT_TRUE(o.ended) << o.output;
    ASSERT_TRUE(WIFEXITED(o.status));
    EXPECT_EQ(WEXITSTATUS(o.status), 1);
    EXPECT_NE(o.output.find("vespra: " + message), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(held), std::string::npos);

    // On a terminal the message waits for the key (the Return typed at 3 s), then the run ends with
    // status 1.
    o = run(dir, {"--headless", "run.cfg"}, true, {{3000, "\r"}}, 20000);
    ASSERT_TRUE(o.ended) << o.output;
    ASSERT_TRUE(WIFEXITED(o.status));
    EXPECT_EQ(WEXITSTATUS(o.status), 1);
    EXPECT_GT(o.seconds, 2.9);
    const std::size_t at = o.output.find(held);
    ASSERT_NE(at, std::string::npos) << o.output;
    EXPECT_NE(o.output.rfind(message, at), std::string::npos);
    expect_same_terminal(o.before, o.after);
}

// --png-size draws the saved map at that size, anti-aliased (shades between the map's colours); PngSize=
// of the configuration does the same, the command line winning.
TEST_F(ProgramRun, PngMapsAtTheirOwnSize) {
    write_satellite_config(dir, "PngSize=800x600\n");
    struct Case {
        std::vector<std::string> size;
        int w, h;
    } cases[] = {{{"--png-size", "1920x1440"}, 1920, 1440}, {{}, 800, 600}};
    for (const Case& c : cases) {
        fs::remove_all(dir / "png");
        std::vector<std::string> args{"--headless", "--png", (dir / "png").string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.push_back("run.cfg");
        Outcome o = run(dir, args, false);
        ASSERT_TRUE(o.ended) << o.output;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "png" / "map-001.png").c_str())) << o.output;
        EXPECT_EQ(image.width, static_cast<unsigned>(c.w));
        EXPECT_EQ(image.height, static_cast<unsigned>(c.h));
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            colours.insert(uint32_t{rgb[i]} << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        EXPECT_GT(colours.size(), 200u) << "no shades of anti-aliasing";
    }
}

// A cursor key after the map starts re-centring; Return there draws the map again about the new
// centre without the menu. The next Return goes to the menu, which is then left.
TEST_F(ProgramRun, RecentringDrawsTheMapAgain) {
    write_config("run.cfg", "F10");
    Outcome o =
        run(dir, {"--headless", "--png", (dir / "png").string(), "run.cfg"}, true,
            {{2000, "\x1b[C"}, {2500, "\x1b[C"}, {3000, "\r"}, {4000, "\r"}, {5000, "\x1b"}, {6000, "n"}, {7000, "y"}});
    ASSERT_TRUE(o.ended) << "still running after " << o.seconds << " s; output:\n" << o.output;
    EXPECT_EQ(WEXITSTATUS(o.status), 0);
    const fs::path first = dir / "png" / "map-001.png", second = dir / "png" / "map-002.png";
    ASSERT_TRUE(fs::exists(second)) << o.output;
    EXPECT_FALSE(fs::exists(dir / "png" / "map-003.png"));
    std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
    std::string pa((std::istreambuf_iterator<char>(a)), {}), pb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_NE(pa, pb) << "the second map should have another centre";
    expect_same_terminal(o.before, o.after);
}

// Keys from the terminal: raw mode while the program runs, the terminal as it was afterwards. The
// keys go from the first screen to the exit question of the main menu and answer it.
TEST_F(ProgramRun, RestoresTheTerminalAfterAnInteractiveRun) {
    write_config("run.cfg", "");
    Outcome o = run(dir, {"--headless", "--png", (dir / "png").string(), "run.cfg"}, true,
                    {{3000, "\r"}, {4000, "\x1b"}, {5000, "n"}, {6000, "y"}});
    ASSERT_TRUE(o.ended) << "still running after " << o.seconds << " s; output:\n" << o.output;
    ASSERT_TRUE(WIFEXITED(o.status));
    EXPECT_EQ(WEXITSTATUS(o.status), 0);
    EXPECT_TRUE(o.saw_raw);
    expect_same_terminal(o.before, o.after);
}

// ESC during an all-satellite report on four threads: a month of 25,000 sets (the real sets of the
// benchmark, renumbered), stopped a second after it starts. The search ends soon after the key, the menu
// comes back, the report holds what was found up to then, and the terminal is as it was.
TEST_F(ProgramRun, EscapeStopsAParallelReport) {
    {
        std::ifstream in(std::string(VESPRA_SOURCE_DIR) + "/bench/data/sgp4_sets.txt");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_GE(lines.size(), 3u);
        std::ofstream out(dir / "cat.txt");
        for (int i = 0; i < 25000; ++i) {
            const std::size_t k = (i * 3) % (lines.size() / 3 * 3);
            std::string a = lines[k + 1], b = lines[k + 2];
            a.replace(2, 5, std::to_string(10000 + i));
            b.replace(2, 5, std::to_string(10000 + i));
            out << lines[k] << "\n" << a << "\n" << b << "\n";
        }
    }
    write_config("esc.cfg", "");
    {
        std::ofstream f(dir / "esc.cfg", std::ios::app);
        f << "EphemFile=cat.txt\nPlotMode=Satellite\nSatJD( 0)=2458139.500000\nSatDur( 0)=43200.0\n"
          << "Report=esc.rep\n";
    }
    const std::string f7 = "\x1b[18~", f9 = "\x1b[20~";
    Outcome o = run(dir, {"--headless", "--threads", "4", "esc.cfg"}, true,
                    {{1500, f7},
                     {2500, f9},
                     {3500, f9},
                     {4500, "\x1b"},
                     {8000, "\r"},
                     {9000, "\r"},
                     {10000, "\r"},
                     {11000, "\x1b"},
                     {12000, "n"},
                     {13000, "y"}});
    ASSERT_TRUE(o.ended) << "still running after " << o.seconds << " s; output:\n" << o.output;
    EXPECT_EQ(WEXITSTATUS(o.status), 0);
    expect_same_terminal(o.before, o.after);
    // The menu was drawn again after the report began, and the report stops short of the last set.
    const std::size_t began = o.output.find("% ");
    ASSERT_NE(began, std::string::npos) << o.output;
    EXPECT_NE(o.output.find("ALL SATELLITE SEARCH MENU", began), std::string::npos);
    EXPECT_NE(o.output.find("Hit any key to continue...", began), std::string::npos);  // the search's answer
    // The report ends saying it was cut, and its passes stop short of the month's end: the sets are
    // searched a stretch of days at a time, every set over one stretch before the next.
    std::ifstream rep(dir / "esc.rep");
    int records = 0, latest = 0;  // month x 100 + day of the latest pass
    std::string last;
    for (std::string l; std::getline(rep, l); last = l) {
        int month = 0, day = 0, year = 0;
        if (l.size() > 9 && l[14] == ':' && std::sscanf(l.c_str(), "%d/%d/%d", &month, &day, &year) == 3) {
            ++records;
            latest = std::max(latest, month * 100 + day);
        }
    }
    EXPECT_GT(records, 0);
    EXPECT_TRUE(last.starts_with("Report incomplete: stopped by ESC after ")) << last;
    EXPECT_LT(latest, 214) << "the search ran on to the last days of the month";
}

}  // namespace
