// The program in its own window under a virtual X server, started as from a desktop launcher: no
// terminal, standard input /dev/null. Keys and mouse come from xdotool; the window is checked
// against the text screen its console output describes and against the map it saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../common/png_pixels.h"
#include "../common/run_program.h"
#include "../common/xvfb.h"
#include "close_button.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "menu/objectlookup.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "state/settings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

// Runs a tool (xdotool, xwd) and returns its standard output.
std::string tool_output(const std::vector<std::string>& args, int* status = nullptr) {
    const fs::path log = fs::temp_directory_path() / ("vespra-tool-" + std::to_string(getpid()) + ".txt");
    const int rc = vsptest::run_program(args, log.string());
    if (status) *status = rc;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(log);
    return ss.str();
}

// The message row (text row 0) of a graphics screen showing text at column in colour, over black,
// as RGB pixels; the rest of the picture is taken from base.
std::vector<uint32_t> with_message(std::vector<uint32_t> base, int16_t column, const std::string& text) {
    platform::set_headless(true);
    GRAPHON();
    SCREENCOLOR(10);
    OUTPUT1(0, column, text);
    for (int i = 0; i < platform::kWidth * platform::kCellHeight; ++i)
        base[i] = platform::palette_rgb(platform::pixels()[i]);
    return base;
}

// A map saved at whole multiple scale of the page with the message row of with_message, its pixels scaled up
// as the window shows text cells.
std::vector<uint32_t> scaled_with_message(std::vector<uint32_t> map, int scale, int16_t column,
                                          const std::string& text) {
    const std::vector<uint32_t> row = with_message(std::vector<uint32_t>(platform::kWidth * platform::kHeight, 0),
                                                   column, text);
    const int w = platform::kWidth * scale;
    for (int y = 0; y < platform::kCellHeight * scale; ++y)
        for (int x = 0; x < w; ++x)
            map[static_cast<size_t>(y) * w + x] = row[static_cast<size_t>(y / scale) * platform::kWidth + x / scale];
    return map;
}

bool message_row_blank(const std::vector<uint32_t>& picture) {
    for (int i = 0; i < platform::kWidth * platform::kCellHeight; ++i)
        if (picture[i] != 0) return false;
    return true;
}

// The longest any step waits for the program (a window, a picture, a file): a ceiling, never a pause.
constexpr std::chrono::milliseconds kPatience = 60s;

// One run of vespra on the X server: its console output (a pipe) is read back into this process's
// text screen, so the test knows what the window's text mode must show.
class WindowedRun {
public:
    WindowedRun(const fs::path& dir, const std::vector<std::string>& args) {
        platform::text_reset();
        int out[2];
        if (pipe(out) != 0) return;
        const std::string exe = program().string();
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();  // no controlling terminal, as from a launcher
            const int null = open("/dev/null", O_RDONLY);
            const int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(null, STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            close(out[0]);
            if (chdir(dir.c_str()) != 0) _exit(126);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~WindowedRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // Reads what the program has written, for up to wait; the PC character set back from UTF-8.
    void drain(std::chrono::milliseconds wait = 0ms) {
        const auto end = std::chrono::steady_clock::now() + wait;
        do {
            pollfd pfd{out_, POLLIN, 0};
            if (poll(&pfd, 1, 20) > 0) {
                char buf[4096];
                const ssize_t n = read(out_, buf, sizeof buf);
                if (n > 0) feed(std::string_view(buf, static_cast<size_t>(n)));
            }
        } while (std::chrono::steady_clock::now() < end);
    }

    // Finds the program's window and waits until it has the keyboard focus, so that no key typed
    // after this goes elsewhere (on a loaded machine the window may be slow to take it). The window is
    // looked for again each time: one found before it was shown may be replaced by the one shown.
    bool find_window() {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < end) {
            drain(50ms);
            const std::string found = tool_output({"xdotool", "search", "--onlyvisible", "--name", "^Vespra"});
            if (found.find('\n') == std::string::npos) continue;
            window_ = found.substr(0, found.find('\n'));
            if (tool_output({"xdotool", "getwindowfocus"}) == window_ + "\n") return true;
            vsptest::run_program({"xdotool", "windowfocus", window_});
        }
        return false;
    }

    void keys(const std::vector<std::string>& names) {
        for (const std::string& k : names) {
            vsptest::run_program({"xdotool", "key", k});
            drain(150ms);
        }
    }

    // A mouse action at a pixel of the 640 x 480 picture (the window shows it scaled, from its top left).
    void mouse(int button, int column, int row, int scale) {
        vsptest::run_program({"xdotool", "mousemove", "--window", window_, std::to_string(column * scale + scale / 2),
                              std::to_string(row * scale + scale / 2)});
        vsptest::run_program({"xdotool", "click", std::to_string(button)});
        drain(300ms);
    }

    // A left-button drag from one pixel to another, through a point halfway.
    void drag(int c0, int r0, int c1, int r1, int scale) {
        auto at = [&](int c, int r) {
            vsptest::run_program({"xdotool", "mousemove", "--window", window_, std::to_string(c * scale + scale / 2),
                                  std::to_string(r * scale + scale / 2)});
        };
        at(c0, r0);
        vsptest::run_program({"xdotool", "mousedown", "1"});
        drain(100ms);
        at((c0 + c1) / 2, (r0 + r1) / 2);
        drain(100ms);
        at(c1, r1);
        drain(100ms);
        vsptest::run_program({"xdotool", "mouseup", "1"});
        drain(300ms);
    }

    void double_click(int column, int row, int scale) {
        vsptest::run_program({"xdotool", "mousemove", "--window", window_, std::to_string(column * scale + scale / 2),
                              std::to_string(row * scale + scale / 2)});
        vsptest::run_program({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
        drain(300ms);
    }

    bool screenshot(vsptest::Screenshot& shot) {
        const fs::path dump = fs::temp_directory_path() / ("vespra-shot-" + std::to_string(getpid()) + ".xwd");
        const bool ok = vsptest::run_program({"xwd", "-id", window_, "-silent", "-out", dump.string()}) == 0 &&
                        vsptest::read_xwd(dump, shot);
        fs::remove(dump);
        return ok;
    }

    // Waits until done() holds, reading the program's output meanwhile; false after limit. The
    // ceilings are generous: under the sanitizers on a machine loaded beyond its cores a map with its
    // PNG can take many seconds, and nothing here waits longer than what it waits for.
    template <class Done>
    bool wait_for(Done done, std::chrono::milliseconds limit = kPatience) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            drain(50ms);
        }
        return true;
    }

    // Mismatching pixels between the window and a 640 x 480 picture, retried while the program
    // catches up; also gives the window's scale.
    template <class Want, class Skip>
    int settle(Want want, Skip skip, int& scale) {
        int bad = -1;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (bad != 0 && std::chrono::steady_clock::now() < end) {
            drain(200ms);
            vsptest::Screenshot shot;
            if (!screenshot(shot)) continue;
            scale = shot.width / platform::kWidth;
            bad = vsptest::mismatches(shot, 0, 0, scale, want(), skip);
        }
        return bad;
    }

    // Mismatching pixels between the whole window and a picture of its size.
    int settle_pixels(const std::vector<uint32_t>& want) {
        int bad = -1;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (bad != 0 && std::chrono::steady_clock::now() < end) {
            drain(200ms);
            vsptest::Screenshot shot;
            if (!screenshot(shot)) continue;
            if (shot.rgb.size() != want.size()) continue;
            bad = 0;
            mismatches_.clear();
            for (size_t i = 0; i < want.size(); ++i) {
                if (shot.rgb[i] == want[i]) continue;
                if (++bad <= 8)  // where the last look differed, for the message of a failure
                    mismatches_ += " (" + std::to_string(i % shot.width) + "," + std::to_string(i / shot.width) + ")";
            }
        }
        return bad;
    }
    // The first pixels (x,y) at which settle_pixels last saw the window differ.
    const std::string& mismatches() const { return mismatches_; }

    int settle_text(int& scale) {
        return settle([] { return vsptest::text_picture(platform::text_screen()); },
                      [](int c, int r) { return vsptest::cursor_pixels(platform::text_screen())(c, r); }, scale);
    }

    // Waits until text row `row` of the program's text screen holds text; false after limit.
    bool wait_row(int row, const std::string& text, std::chrono::milliseconds limit = kPatience) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            drain(50ms);
            if (row_text_of(row).find(text) != std::string::npos) return true;
        }
        return false;
    }

    bool wait_exit(std::chrono::milliseconds limit, int& status) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            drain(50ms);
            if (waitpid(pid_, &status, WNOHANG) == pid_) return ended_ = true;
        }
        return false;
    }

    const std::string& window() const { return window_; }

private:
    static std::string row_text_of(int row) {
        std::string s;
        for (const platform::TextCell& c : platform::text_screen().cells[row]) s += static_cast<char>(c.code);
        return s;
    }

    void feed(std::string_view utf8) {
        std::string pc;
        for (char ch : utf8) {
            const auto b = static_cast<uint8_t>(ch);
            if (pending_ == 0) {
                if (b < 0x80) {
                    pc += ch;
                    continue;
                }
                pending_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
                cp_ = b & (0x3F >> pending_);
                continue;
            }
            cp_ = cp_ << 6 | (b & 0x3F);
            if (--pending_ == 0) {
                const int code = platform::unicode_to_cp437(cp_);
                pc += static_cast<char>(code >= 0 ? code : '?');
            }
        }
        platform::text_feed(pc);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    std::string window_, mismatches_;
    int pending_ = 0;
    uint32_t cp_ = 0;
};

std::string row_text(int row) {
    std::string s;
    for (const platform::TextCell& c : platform::text_screen().cells[row]) s += static_cast<char>(c.code);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class WindowRun : public ::testing::Test {
protected:
    fs::path dir;
    std::string old_display;
    bool had_display = false;
    vsptest::Xvfb* server = nullptr;

    void SetUp() override {
        if (!vsptest::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(vsptest::on_path("xdotool")) << "xdotool is needed to type into the window";
        ASSERT_TRUE(vsptest::on_path("xwd")) << "xwd (x11-apps) is needed for the screenshots";
        server = new vsptest::Xvfb;
        ASSERT_TRUE(server->ready()) << "Xvfb did not start";
        had_display = std::getenv("DISPLAY") != nullptr;
        if (had_display) old_display = std::getenv("DISPLAY");
        setenv("DISPLAY", server->display().c_str(), 1);
        dir = fs::temp_directory_path() / ("vespra-window-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream f(dir / "run.cfg");
        f << "StarFile=MAG6.DAT\nHDMS=Yes\n"
          << "SiteName=Test Site\nLat=37.3\nLong=-121.9\nAlt=100\nZone=-8\n"
          << "MapDate=12/21/1993\nMapTime=21:30:00\nMapTitle=Window test\n"
          << "Projection=Rectangular\nRA=5.5\nDec=0\nRFOV=4.4\n";
    }
    void TearDown() override {
        delete server;
        if (had_display) setenv("DISPLAY", old_display.c_str(), 1);
        else unsetenv("DISPLAY");
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string errors() const {
        std::ifstream in(dir / "stderr.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The values of the saved configuration.
    std::map<std::string, std::string> saved() const {
        std::map<std::string, std::string> out;
        std::ifstream in(dir / "run.cfg");
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return out;
    }

    // ESC, save the settings under the same name, and leave: the program ends by itself.
    void save_and_exit(WindowedRun& run) {
        run.keys({"Escape", "Return", "Return", "y"});
        int status = -1;
        ASSERT_TRUE(run.wait_exit(kPatience, status)) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << errors();
    }
};

// The message row of a drawn map: the time step, then the prompt.
constexpr const char* kPrompt = "Step 1 min  Use arrow keys to re-center or Return to goto Main Menu";

TEST_F(WindowRun, MenusAndAMapInTheWindowWithoutATerminal) {
    WindowedRun run(dir, {"--png", (dir / "png").string(), "--png-size", "1280x960", "run.cfg"});
    ASSERT_TRUE(run.find_window()) << "no window with the focus: " << errors();
    // The title follows once the configuration is read.
    std::string name;
    for (int i = 0; i < 200 && name != "Vespra - run.cfg - Window test\n"; ++i) {
        run.drain(50ms);
        name = tool_output({"xdotool", "getwindowname", run.window()});
    }
    EXPECT_EQ(name, "Vespra - run.cfg - Window test\n");

    // The title screen, then any key: the main menu in bright white on blue (once drawn: the screen
    // cleared before it matches its text screen too).
    run.keys({"Return"});
    ASSERT_TRUE(run.wait_for([] {
        for (int r = 0; r < platform::kTextRows; ++r)
            if (row_text(r).find("F10 Plot star map") != std::string::npos) return true;
        return false;
    })) << "no main menu";
    int scale = 0;
    EXPECT_EQ(run.settle_text(scale), 0) << "the main menu in the window differs from its text screen";
    EXPECT_EQ(scale, 2);
    const platform::TextScreen& screen = platform::text_screen();
    std::string title;
    for (int c = 0; c < platform::kTextColumns; ++c) title += static_cast<char>(screen.cells[3][c].code);
    EXPECT_NE(title.find("MAIN MENU"), std::string::npos) << title;
    EXPECT_EQ(screen.cells[12][70].background, 1);
    EXPECT_EQ(screen.cells[12][70].foreground, 15);

    // F4: the map menu, with its reply prompt and the cursor at the reply.
    run.keys({"F4"});
    EXPECT_EQ(run.settle_text(scale), 0) << "the map menu in the window differs from its text screen";
    run.keys({"Return"});
    EXPECT_EQ(run.settle_text(scale), 0) << "back in the main menu";

    // F10: the map. The window shows the saved picture with the prompt on its message row; the
    // saved picture's message row is blank.
    run.keys({"F10"});
    const fs::path png = dir / "png" / "map-001.png";
    ASSERT_TRUE(run.wait_for([&] { return fs::exists(png); })) << "no map";
    run.drain(300ms);
    // The window (twice the page) draws the map at its own pixels, as the PNG of that size has it.
    const std::vector<uint32_t> map = vsptest::read_png_rgb(png);
    ASSERT_EQ(map.size(), static_cast<size_t>(4 * platform::kWidth * platform::kHeight));
    EXPECT_TRUE(message_row_blank(map));
    EXPECT_EQ(run.settle_pixels(scaled_with_message(map, 2, 0, kPrompt)), 0)
        << "the window does not show the map with its prompt, at" << run.mismatches();

    // Return: the main menu again.
    run.keys({"Return"});
    EXPECT_EQ(run.settle_text(scale), 0) << "the main menu after the map";

    // A reply typed into the window, corrected with Backspace: the settings saved under that name.
    run.keys({"Escape", "Return", "n", "e", "x", "BackSpace", "w", "period", "c", "f", "g"});
    EXPECT_TRUE(run.wait_row(20, "]: new.cfg")) << row_text(20);
    EXPECT_EQ(run.settle_text(scale), 0) << "the reply in the window";
    run.keys({"Return", "y"});
    int status = -1;
    ASSERT_TRUE(run.wait_exit(kPatience, status)) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << errors();
    EXPECT_TRUE(fs::exists(dir / "new.cfg"));
}

// Keys typed with no gap at all (as a paste or a fast typist gives them), right after a reply: each is
// acted on, though the display server takes a release and a press of the same time stamp for the key's
// own repeat. The time is set, the date/time menu left, and the map drawn.
TEST_F(WindowRun, KeysTypedWithNoGapAreAllKept) {
    WindowedRun run(dir, {"--png", (dir / "png").string(), "run.cfg"});
    ASSERT_TRUE(run.find_window()) << "no window with the focus: " << errors();
    run.keys({"Return"});
    int scale = 0;
    ASSERT_EQ(run.settle_text(scale), 0) << "the main menu";
    vsptest::run_program(
        {"xdotool", "key", "--delay", "0", "Return", "F3", "F2", "6", "colon", "3", "0", "Return", "Return", "F10"});
    const fs::path png = dir / "png" / "map-001.png";
    ASSERT_TRUE(run.wait_for([&] { return fs::exists(png); })) << "no map: " << row_text(20);
    run.drain(300ms);
    run.keys({"Return"});
    ASSERT_EQ(run.settle_text(scale), 0) << "the main menu after the map";
    save_and_exit(run);
    EXPECT_EQ(saved()["MapTime"], " 6:30: 0");
}

// The sky under pixel (column, row) of a Rectangular map about ra, dec (hours, degrees) rfov hours
// wide, by the cursor tool's pixel formulas.
void sky_under(int column, int row, double ra, double dec, double rfov, double& ra_out, double& dec_out) {
    const double ix = 10500 - std::lround(17.214397 * column), iy = std::lround(17.745302 * row) - 600;
    ra_out = (ix - 5010) * rfov / 9120 + ra;
    dec_out = (3762 - iy) * 15 * rfov / 9120 + dec;
}

// A click shows the read-out of the clicked pixel; a drag pans the map by the drag; a wheel notch
// zooms about the pointer, keeping the sky under it; a double click re-centres there.
TEST_F(WindowRun, TheMouseReadsOutPansZoomsAndRecentresTheMap) {
    WindowedRun run(dir, {"--png", (dir / "png").string(), "run.cfg"});
    ASSERT_TRUE(run.find_window()) << "no window with the focus: " << errors();
    run.keys({"Return"});
    int scale = 0;
    ASSERT_EQ(run.settle_text(scale), 0);
    // The maps saved so far (a PNG being written has a temporary name until it is complete).
    auto count_maps = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir / "png")) n += e.path().extension() == ".png";
        return n;
    };
    int maps = 0;
    // F10 from the main menu, and the map it draws saved: only then do the mouse actions go to it.
    auto draw = [&] {
        const int before = fs::exists(dir / "png") ? count_maps() : 0;
        run.keys({"F10"});
        ASSERT_TRUE(run.wait_for([&] { return fs::exists(dir / "png") && count_maps() > before; })) << "no map";
        run.drain(300ms);
    };
    // Each change is read back from the settings saved from the main menu.
    auto save_and_stay = [&] {
        const auto before = fs::last_write_time(dir / "run.cfg");
        run.keys({"Return", "Escape", "Return", "Return", "Return"});
        EXPECT_TRUE(run.wait_for([&] { return fs::last_write_time(dir / "run.cfg") != before; })) << "not saved";
        return saved();
    };
    draw();
    maps = count_maps();
    // The read-out of the tool for pixel (200, 150) of this map (RA 5.5 h, Dec 0, RFOV 4.4 h).
    double ra = 0, dec = 0;
    sky_under(200, 150, 5.5, 0.0, 4.4, ra, dec);
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    MAPFLAGS.HDMS = true;
    MAPATTRIB.RA = ra;
    MAPATTRIB.Dec = dec;
    std::string label;
    COORDSLABEL(label);
    run.mouse(1, 200, 150, scale);
    const auto readout = with_message(std::vector<uint32_t>(platform::kWidth * platform::kHeight, 0), 20, label);
    const auto message_row_only = [](int, int r) { return r >= platform::kCellHeight; };
    EXPECT_EQ(run.settle([&] { return readout; }, message_row_only, scale), 0) << "the read-out of " << label;
    EXPECT_EQ(count_maps(), maps) << "a click alone draws nothing";

    // A drag of 60 columns right and 30 rows down: the sky moves with it.
    run.drag(300, 250, 360, 280, scale);
    EXPECT_TRUE(run.wait_for([&] { return count_maps() > maps; })) << "the drag drew the map again";
    auto values = save_and_stay();
    const double hours_per_column = 17.214397 * 4.4 / 9120, degrees_per_row = 17.745302 * 15 * 4.4 / 9120;
    EXPECT_NEAR(std::stod(values.at("RA")), 5.5 + 60 * hours_per_column, 1e-6);
    EXPECT_NEAR(std::stod(values.at("Dec")), 30 * degrees_per_row, 1e-5);

    // One wheel notch up at pixel (200, 150): a quarter narrower, the sky under the pixel kept.
    draw();
    maps = count_maps();
    const double ra0 = std::stod(values.at("RA")), dec0 = std::stod(values.at("Dec"));
    double before_ra = 0, before_dec = 0;
    sky_under(200, 150, ra0, dec0, 4.4, before_ra, before_dec);
    run.mouse(4, 200, 150, scale);
    EXPECT_TRUE(run.wait_for([&] { return count_maps() > maps; })) << "the wheel drew the map again at once";
    values = save_and_stay();
    const double rfov = std::stod(values.at("RFOV"));
    EXPECT_NEAR(rfov, 4.4 / 1.25, 1e-6);
    double after_ra = 0, after_dec = 0;
    sky_under(200, 150, std::stod(values.at("RA")), std::stod(values.at("Dec")), rfov, after_ra, after_dec);
    EXPECT_NEAR(after_ra, before_ra, 17.214397 * rfov / 9120) << "within one pixel";
    EXPECT_NEAR(after_dec, before_dec, 17.745302 * 15 * rfov / 9120) << "within one pixel";

    // A double click at pixel (400, 300) re-centres there.
    draw();
    double ra2 = 0, dec2 = 0;
    sky_under(400, 300, std::stod(values.at("RA")), std::stod(values.at("Dec")), rfov, ra2, dec2);
    run.double_click(400, 300, scale);
    run.keys({"Return"});
    save_and_exit(run);
    values = saved();
    EXPECT_NEAR(std::stod(values.at("RA")), ra2, 1e-6);
    EXPECT_NEAR(std::stod(values.at("Dec")), dec2, 1e-5);
    EXPECT_NEAR(std::stod(values.at("RFOV")), rfov, 1e-6);
}

// Full screen (F11, Alt+Return) without a window manager: the whole picture fills the display, from
// its top row, and a double click re-centres on the pixel under the pointer, in full screen and
// back in the window alike.
TEST_F(WindowRun, FullScreenKeepsThePictureAndTheMouseAligned) {
    // The map saved at the display's size, as the full screen is to draw it.
    WindowedRun run(dir, {"--png", (dir / "png").string(), "--png-size", "1600x1200", "run.cfg"});
    ASSERT_TRUE(run.find_window()) << "no window with the focus: " << errors();
    run.keys({"Return"});
    int scale = 0;
    ASSERT_EQ(run.settle_text(scale), 0);
    run.keys({"F10"});
    const fs::path first = dir / "png" / "map-001.png";
    ASSERT_TRUE(run.wait_for([&] { return fs::exists(first); })) << first;
    run.drain(300ms);
    const std::vector<uint32_t> map = vsptest::read_png_rgb(first);
    ASSERT_EQ(map.size(), 1600u * 1200u);
    const auto message = with_message(std::vector<uint32_t>(platform::kWidth * platform::kHeight, 0), 0, kPrompt);

    run.keys({"F11"});
    // The display is 1600 x 1200: the map drawn again at that size from the top row, the message row's
    // text cells 2.5 times their size (each of their pixels sampled at its middle).
    const int text_rows = platform::kCellHeight * 5 / 2;
    int bad = -1;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (bad != 0 && std::chrono::steady_clock::now() < end) {
        run.drain(200ms);
        vsptest::Screenshot shot;
        if (!run.screenshot(shot) || shot.width != 1600 || shot.height != 1200) continue;
        bad = 0;
        for (int y = text_rows; y < 1200; ++y)
            for (int x = 0; x < 1600; ++x) bad += shot.at(x, y) != map[static_cast<size_t>(y) * 1600 + x];
        for (int r = 0; r < platform::kCellHeight; ++r)
            for (int c = 0; c < platform::kWidth; ++c)
                bad += shot.at(c * 5 / 2 + 1, r * 5 / 2 + 1) != message[static_cast<size_t>(r) * platform::kWidth + c];
    }
    EXPECT_EQ(bad, 0) << "the full screen does not show the whole map drawn at its size";

    // A double click at pixel (400, 300), 2.5 screen pixels to a picture pixel.
    double ra = 0, dec = 0;
    sky_under(400, 300, 5.5, 0.0, 4.4, ra, dec);
    vsptest::run_program({"xdotool", "mousemove", "--window", run.window(), "1001", "751"});
    vsptest::run_program({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
    run.drain(300ms);
    // Back in the window (Alt+Return), a double click at pixel (100, 100) of the new map. The pointer is
    // placed in the window's coordinates, so the window must have its own size again first.
    run.keys({"alt+Return"});
    vsptest::Screenshot shot;
    EXPECT_TRUE(run.wait_for([&] { return run.screenshot(shot) && shot.width == 2 * platform::kWidth; }))
        << "the window did not leave the full screen";
    double ra2 = 0, dec2 = 0;
    sky_under(100, 100, ra, dec, 4.4, ra2, dec2);
    run.double_click(100, 100, 2);
    run.keys({"Return"});
    save_and_exit(run);
    const auto values = saved();
    EXPECT_NEAR(std::stod(values.at("RA")), ra2, 1e-6);
    EXPECT_NEAR(std::stod(values.at("Dec")), dec2, 1e-5);
}

// The map instant as the window's title shows it, in seconds since the start of 1993 (12/21/1993
// 21:30:00 UTC-8); -1 when the title holds none.
double title_seconds(const std::string& title) {
    int month = 0, day = 0, year = 0, h = 0, m = 0, s = 0;
    const size_t at = title.find("/1993 ");
    if (at == std::string::npos || at < 5) return -1;
    if (std::sscanf(title.c_str() + at - 5, "%d/%d/%d %d:%d:%d", &month, &day, &year, &h, &m, &s) != 6) return -1;
    return ((day * 24.0 + h) * 60 + m) * 60 + s + (month == 12 ? 334 * 86400.0 : 0);
}

// Live mode at 60x for 3 s moves the map instant on by about 3 min; the title says so.
TEST_F(WindowRun, LiveModeFollowsTheClockAtItsRate) {
    WindowedRun run(dir, {"run.cfg"});
    ASSERT_TRUE(run.find_window()) << "no window with the focus: " << errors();
    run.keys({"Return"});
    int scale = 0;
    ASSERT_EQ(run.settle_text(scale), 0);
    run.keys({"F10"});
    auto title = [&] { return tool_output({"xdotool", "getwindowname", run.window()}); };
    std::string name;
    for (int i = 0; i < 200 && name.find("UTC-8") == std::string::npos; ++i) {
        run.drain(50ms);
        name = title();
    }
    EXPECT_NE(name.find("Window test - 12/21/1993 21:30:00 UTC-8"), std::string::npos) << name;
    run.keys({"space", "braceright", "braceright"});
    for (int i = 0; i < 100 && name.find("live 60x") == std::string::npos; ++i) {
        run.drain(20ms);
        name = title();
    }
    ASSERT_NE(name.find("live 60x"), std::string::npos) << name;
    const auto t0 = std::chrono::steady_clock::now();
    const double first = title_seconds(name);
    run.drain(3000ms);
    const std::string later = title();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_NE(later.find("live 60x"), std::string::npos) << later;
    // A frame every 100 ms at most, and the title read up to a frame late at either end.
    EXPECT_NEAR(title_seconds(later) - first, 60 * wall, 60 * 0.5) << name << " -> " << later;
    EXPECT_NEAR(60 * wall, 180, 60) << "the wait itself";
    run.keys({"space"});
    for (int i = 0; i < 100 && name.find("live") != std::string::npos; ++i) {
        run.drain(20ms);
        name = title();
    }
    EXPECT_EQ(name.find("live"), std::string::npos) << "Space stops live mode: " << name;
    run.keys({"Return"});
    save_and_exit(run);
}

// The close button asks the exit question over the screen of the moment; staying puts the screen
// back. From a map the question shows on the text screen and the map comes back after it.
TEST_F(WindowRun, TheCloseButtonAsksTheExitQuestion) {
    WindowedRun run(dir, {"--png", (dir / "png").string(), "--png-size", "1280x960", "run.cfg"});
    ASSERT_TRUE(run.find_window()) << "no window with the focus: " << errors();
    run.keys({"Return"});
    ASSERT_TRUE(run.wait_for([] {
        for (int r = 0; r < platform::kTextRows; ++r)
            if (row_text(r).find("F10 Plot star map") != std::string::npos) return true;
        return false;
    })) << "no main menu";
    int scale = 0;
    ASSERT_EQ(run.settle_text(scale), 0);
    std::vector<std::string> menu;
    for (int r = 0; r < platform::kTextRows; ++r) menu.push_back(row_text(r));

    ASSERT_TRUE(press_close_button(run.window()));
    EXPECT_TRUE(run.wait_row(19, "Save current default parameters? [Yes]")) << row_text(19);
    EXPECT_EQ(run.settle_text(scale), 0) << "the window does not show the question";
    run.keys({"n", "Return"});  // no save; "Exit? [No]": stay
    EXPECT_EQ(run.settle_text(scale), 0);
    for (int r = 0; r < platform::kTextRows; ++r) EXPECT_EQ(row_text(r), menu[r]) << "row " << r + 1;

    run.keys({"F10"});
    ASSERT_TRUE(run.wait_for([&] { return fs::exists(dir / "png" / "map-001.png"); })) << "no map";
    run.drain(300ms);
    ASSERT_TRUE(press_close_button(run.window()));
    EXPECT_TRUE(run.wait_row(19, "Save current default parameters? [Yes]")) << row_text(19);
    EXPECT_EQ(run.settle_text(scale), 0) << "the question is not on the text screen";
    run.keys({"n", "Return"});
    EXPECT_EQ(run.settle_pixels(scaled_with_message(vsptest::read_png_rgb(dir / "png" / "map-001.png"), 2, 0, kPrompt)),
              0)
        << "the map did not come back, at" << run.mismatches();

    // The answers only once the question shows: typed earlier, they would go to the map's prompt.
    ASSERT_TRUE(press_close_button(run.window()));
    EXPECT_EQ(run.settle_text(scale), 0) << "the question is not on the text screen";
    run.keys({"n", "y"});
    int status = -1;
    ASSERT_TRUE(run.wait_exit(kPatience, status)) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
