// The window under a virtual X server: a map is drawn at the window's own pixels, the text screen scaled.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics/display.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "../common/run_program.h"
#include "../common/xvfb.h"

namespace {

namespace fs = std::filesystem;
using vsptest::on_path;
using vsptest::read_xwd;
using vsptest::Screenshot;
using vsptest::Xvfb;
using namespace std::chrono_literals;

// Where the picture stands on the X screen (its top-left pixel is not black, the X background is) and
// how many of its pixels differ from want, w x h pixels 0x00RRGGBB; -1 when it is not found.
int compare_with(const Screenshot& shot, int w, int h, const std::vector<uint32_t>& want, int& ox, int& oy) {
    ox = oy = -1;
    for (int y = 0; y < shot.height && ox < 0; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != 0) {
                ox = x;
                oy = y;
                break;
            }
    if (ox < 0 || ox + w > shot.width || oy + h > shot.height) return -1;
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bad += shot.at(ox + x, oy + y) != want[static_cast<size_t>(y) * w + x];
    return bad;
}

// The page drawn at w x h by the window's renderer.
std::vector<uint32_t> page_at(int w, int h) {
    std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
    platform::render_page(w, h, rgb.data());
    return rgb;
}

// The same against the page as it is now, drawn at w x h.
int compare(const Screenshot& shot, int w, int h, int& ox, int& oy) {
    return compare_with(shot, w, h, page_at(w, h), ox, oy);
}

// Lines, a disc, a polygon and text cells, with two pixels set by hand in the top-left corner.
void draw_test_picture() {
    SCREENCOLOR(15);
    SCREENCIRCLE(5.5, 4.25, -1.5);
    SCREENCOLOR(4);
    SCREENPLOT(0.0, 0.0, 3);
    SCREENPLOT(11.0, 8.5, 2);
    SCREENCOLOR(11);
    for (int k = 0; k <= 12; ++k) {
        SCREENPLOT(0.5 + 0.8 * k, 1.0, 3);
        SCREENPLOT(1.0 + 0.8 * k, 7.5, 2);
    }
    const double xs[] = {8.0, 10.0, 9.0}, ys[] = {1.0, 1.5, 3.0};
    SCREENCOLOR(13);
    SCREENFILL(3, xs, ys);
    SCREENCOLOR(14);
    SCREENTEXT(2, 30, "Window test \xF8");
    PIXELSET(0, 0, 12);
    PIXELSET(1, 0, 10);
}

// The X screen, or an empty shot.
Screenshot root_shot(const Xvfb& server, const fs::path& dump) {
    Screenshot shot;
    if (vsptest::run_program({"xwd", "-root", "-silent", "-display", server.display(), "-out", dump.string()}) != 0 ||
        !read_xwd(dump, shot))
        shot = {};
    return shot;
}

void push_key(uint32_t type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
}

void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

std::vector<int> queued_keys() {
    std::vector<int> out;
    while (platform::key_ready()) out.push_back(platform::key_wait());
    return out;
}

// Restores DISPLAY and the headless switch when a test ends.
class DisplayEnv {
public:
    DisplayEnv() : had_(std::getenv("DISPLAY") != nullptr), old_(had_ ? std::getenv("DISPLAY") : "") {}
    ~DisplayEnv() {
        platform::video_shutdown();
        platform::set_headless(true);
        if (had_) setenv("DISPLAY", old_.c_str(), 1);
        else unsetenv("DISPLAY");
    }

private:
    bool had_;
    std::string old_;
};

// The stroke font's full stop and colon are lines of no length: drawn at any size, they still show.
TEST(VectorPage, ALineOfNoLengthIsADot) {
    platform::set_headless(true);
    GRAPHON();
    SCREENCOLOR(15);
    SCREENPLOT(5.0, 4.0, 3);
    SCREENPLOT(5.0, 4.0, 2);
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1920, 1440}}) {
        std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
        platform::render_page(w, h, rgb.data());
        EXPECT_GT(std::count_if(rgb.begin(), rgb.end(), [](uint32_t v) { return v != 0; }), 0) << w << " x " << h;
    }
    GRAPHOFF();
}

TEST(Window, WithoutADisplayTheProgramRunsHeadless) {
    DisplayEnv env;
    for (const char* display : {"", ":9876"}) {  // none set, and one with no server behind it
        if (*display) setenv("DISPLAY", display, 1);
        else unsetenv("DISPLAY");
        platform::video_shutdown();
        platform::set_headless(false);
        GRAPHON();
        EXPECT_FALSE(platform::window_is_open()) << display;
        SCREENCOLOR(3);
        SCREENPLOT(0.0, 0.0, 3);
        SCREENPLOT(0.0, 8.5, 2);
        EXPECT_EQ(platform::get_pixel(0, 0), 3) << display;
        GRAPHOFF();
    }
}

TEST(Window, ShowsTheFramebufferAndDeliversItsKeys) {
    if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(on_path("xwd")) << "xwd (x11-apps) is needed for the screenshot";
    Xvfb server;
    DisplayEnv env;  // closes the window before the server stops
    ASSERT_TRUE(server.ready()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    platform::video_shutdown();
    platform::set_headless(false);

    GRAPHON();
    ASSERT_TRUE(platform::window_is_open());
    draw_test_picture();
    const fs::path dump = fs::temp_directory_path() / ("vespra-window-" + std::to_string(getpid()) + ".xwd");
    // The window opens at twice the page and draws the page at its own 1280 x 960 pixels.
    int bad = -1, x = 0, y = 0;
    for (int attempt = 0; attempt < 20 && bad != 0; ++attempt) {  // until the X server has drawn it
        platform::window_present(true);
        std::this_thread::sleep_for(50ms);
        platform::window_pump(0);
        bad = compare(root_shot(server, dump), 1280, 960, x, y);
    }
    EXPECT_EQ(bad, 0) << "the window does not show the page drawn at 1280 x 960";
    // Lines are anti-aliased: the diagonal has shades between the line's colour and black.
    {
        const Screenshot shot = root_shot(server, dump);
        std::set<uint32_t> shades;
        for (int i = 100; i < 900; ++i) {
            const int px = x + i * 1280 / 960;
            for (int dy = -3; dy <= 3; ++dy) shades.insert(shot.at(px, y + 959 - i + dy));
        }
        EXPECT_GT(shades.size(), 4u);
    }
    // Resized to 1600 x 1200, it draws the page again at that size.
    const fs::path found = dump.string() + ".id";
    vsptest::run_program(
        {"sh", "-c", "DISPLAY=" + server.display() + " xdotool search --name '^Vespra' > '" + found.string() + "'"});
    std::string id;
    std::ifstream(found) >> id;
    fs::remove(found);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(vsptest::run_program({"sh", "-c",
                                    "DISPLAY=" + server.display() + " xdotool windowmove " + id + " 0 0 windowsize " +
                                        id + " 1600 1200"}),
              0);
    bad = -1;
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        std::this_thread::sleep_for(50ms);
        platform::window_pump(0);
        platform::window_present(true);
        bad = compare(root_shot(server, dump), 1600, 1200, x, y);
    }
    EXPECT_EQ(bad, 0) << "the window resized to 1600 x 1200 does not show the page drawn at that size";
    // The text screen there: twice its size, the largest whole multiple that fits, in the middle.
    platform::text_reset();
    platform::text_feed("\x1b[1;44;37m\x1b[2J\x1b[3;5HMenu \xF8");
    platform::set_text_mode(true);
    const auto menu = vsptest::text_picture(platform::text_screen());
    bad = -1;
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        std::this_thread::sleep_for(50ms);
        platform::window_present(true);
        bad = vsptest::mismatches(root_shot(server, dump), x + 160, y + 120, 2, menu,
                                  vsptest::cursor_pixels(platform::text_screen()));
    }
    EXPECT_EQ(bad, 0) << "the text screen at 1600 x 1200 is not twice its size in the middle";
    platform::set_text_mode(false);
    ASSERT_EQ(vsptest::run_program(
                  {"sh", "-c", "DISPLAY=" + server.display() + " xdotool windowsize " + id + " 1280 960"}),
              0);
    bad = -1;
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        std::this_thread::sleep_for(50ms);
        platform::window_present(true);
        bad = compare(root_shot(server, dump), 1280, 960, x, y);
    }
    const int scale = 2;

    // Held, the window keeps showing the whole picture while a new one is drawn half way; let go, it
    // shows the new one at once.
    const std::vector<uint32_t> whole = page_at(1280, 960);
    platform::hold_presentation(true);
    platform::clear(0);
    SCREENCOLOR(9);
    const double top_x[] = {0.0, 11.0, 11.0, 0.0}, top_y[] = {8.5, 8.5, 4.25, 4.25};
    SCREENFILL(4, top_x, top_y);
    SCREENCOLOR(14);
    SCREENPLOT(0.0, 0.0, 3);
    SCREENPLOT(5.5, 4.25, 2);
    PIXELSET(0, 0, 12);  // the corner marks by which the picture is found
    PIXELSET(1, 0, 10);
    const std::vector<uint32_t> half = page_at(1280, 960);
    ASSERT_NE(half, whole);
    auto shown_is = [&](const std::vector<uint32_t>& picture) {
        int mismatching = -1;
        for (int attempt = 0; attempt < 10 && mismatching != 0; ++attempt) {
            platform::window_present(true);
            std::this_thread::sleep_for(50ms);
            platform::window_pump(0);
            int px = 0, py = 0;
            mismatching = compare_with(root_shot(server, dump), 1280, 960, picture, px, py);
        }
        return mismatching == 0;
    };
    EXPECT_TRUE(shown_is(whole)) << "a held window shows the half-drawn picture";
    platform::hold_presentation(false);
    EXPECT_TRUE(shown_is(half)) << "the new picture is not shown once let go";
    fs::remove(dump);

    // The mouse on the picture (scaled 2): a press, motion with the button held taken as one drag at
    // its latest pixel, the release, then a second click in quick succession.
    queued_keys();
    auto push_mouse_event = [](uint32_t type, int x, int y, uint8_t clicks, uint32_t state) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = state;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.clicks = clicks;
        }
        SDL_PushEvent(&e);
    };
    push_mouse_event(SDL_MOUSEBUTTONDOWN, 100, 80, 1, 0);
    push_mouse_event(SDL_MOUSEMOTION, 110, 90, 0, SDL_BUTTON_LMASK);
    push_mouse_event(SDL_MOUSEMOTION, 130, 95, 0, SDL_BUTTON_LMASK);
    push_mouse_event(SDL_MOUSEBUTTONUP, 130, 95, 1, 0);
    push_mouse_event(SDL_MOUSEMOTION, 140, 99, 0, 0);  // no button held: nothing
    push_mouse_event(SDL_MOUSEBUTTONDOWN, 130, 95, 2, 0);
    platform::window_pump(0);
    struct Want {
        int code, column, row;
    } const wanted[] = {{platform::kMouseLeft, 100, 80},
                        {platform::kMouseDrag, 130, 95},
                        {platform::kMouseUp, 130, 95},
                        {platform::kMouseDouble, 130, 95}};
    for (const Want& w : wanted) {
        ASSERT_TRUE(platform::key_ready());
        EXPECT_EQ(platform::key_wait(), w.code);
        int column = 0, row = 0;
        platform::mouse_position(column, row);
        EXPECT_EQ(column, w.column) << w.code;
        EXPECT_EQ(row, w.row) << w.code;
    }
    EXPECT_TRUE(queued_keys().empty());

    // Window keys: special keys by key code, characters by text input, close as ESC.
    queued_keys();
    push_key(SDL_KEYDOWN, SDLK_LEFT);
    push_key(SDL_KEYUP, SDLK_LEFT);
    push_key(SDL_KEYDOWN, SDLK_F10);
    push_key(SDL_KEYUP, SDLK_F10);
    push_text("+\xC2\xB0");
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    push_key(SDL_KEYUP, SDLK_RETURN);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    EXPECT_EQ(queued_keys(), (std::vector<int>{1075, 1068, '+', 248, 13, 27}));

    // With a close handler (the exit question) the close button runs it at the next key wait; a
    // drawing that polls for keys is let in with a key of no meaning.
    int asked = 0;
    platform::set_close_handler([&] { ++asked; });
    SDL_PushEvent(&close);
    EXPECT_TRUE(platform::key_ready());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(platform::key_wait(), 0);
    EXPECT_EQ(asked, 1);
    platform::set_close_handler({});

    // Held key: repeats after the delay at about 30 per second, stops on release.
    platform::set_key_repeat(250);
    push_key(SDL_KEYDOWN, SDLK_RIGHT);
    size_t held = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto end = start + 450ms; std::chrono::steady_clock::now() < end;) {
        platform::window_pump(10);
        held += queued_keys().size();
    }
    // The press, then repeats from 250 ms on at most every 33 ms (a late pump may catch up three);
    // the bound follows the time the loop really took, which a loaded machine stretches.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(held, 2u);
    EXPECT_LE(held, 1u + static_cast<size_t>((took.count() - 250) / 33) + 4u) << took.count() << " ms";
    push_key(SDL_KEYUP, SDLK_RIGHT);
    platform::window_pump(0);
    queued_keys();
    std::this_thread::sleep_for(100ms);
    platform::window_pump(0);
    EXPECT_TRUE(queued_keys().empty());

    // GRAPHOFF: the window stays and shows the text screen; the picture stays in the framebuffer.
    platform::text_reset();
    platform::text_feed("\x1b[1;44;37m\x1b[2J\x1b[3;5HMenu \xF8\x1b[31m red\x1b[5;1H");
    GRAPHOFF();
    EXPECT_TRUE(platform::window_is_open());
    EXPECT_EQ(platform::get_pixel(0, 0), 12);
    const auto want = vsptest::text_picture(platform::text_screen());
    bad = -1;
    for (int attempt = 0; attempt < 20 && bad != 0; ++attempt) {
        platform::window_present(true);
        std::this_thread::sleep_for(50ms);
        platform::window_pump(0);
        Screenshot shot;
        if (vsptest::run_program({"xwd", "-root", "-silent", "-display", server.display(), "-out", dump.string()}) ==
                0 &&
            read_xwd(dump, shot))
            bad = vsptest::mismatches(shot, x, y, scale, want, vsptest::cursor_pixels(platform::text_screen()));
    }
    fs::remove(dump);
    EXPECT_EQ(bad, 0) << "the window does not show the text screen";

    // F11 and Alt+Return switch full screen on and off; they are no keys for the program.
    push_key(SDL_KEYDOWN, SDLK_F11);
    push_key(SDL_KEYUP, SDLK_F11);
    EXPECT_TRUE(queued_keys().empty());
    EXPECT_TRUE(platform::full_screen());
    SDL_Event alt_return{};
    alt_return.type = SDL_KEYDOWN;
    alt_return.key.keysym.sym = SDLK_RETURN;
    alt_return.key.keysym.scancode = SDL_SCANCODE_RETURN;
    alt_return.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&alt_return);
    EXPECT_TRUE(queued_keys().empty());
    EXPECT_FALSE(platform::full_screen());
}

}  // namespace
