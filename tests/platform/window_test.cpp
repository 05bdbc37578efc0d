// The window under a virtual X server: its pixels on the X screen are the framebuffer, scaled.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Where the picture stands on the X screen and how much it is scaled; mismatching pixels, or -1
// when it is not found. The framebuffer's top-left pixel is not black and the X background is.
int compare(const Screenshot& shot, int& scale, int& ox, int& oy) {
    ox = oy = -1;
    for (int y = 0; y < shot.height && ox < 0; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != 0) {
                ox = x;
                oy = y;
                break;
            }
    if (ox < 0) return -1;
    const uint32_t corner = platform::palette_rgb(platform::get_pixel(0, 0));
    scale = 0;
    while (ox + scale < shot.width && shot.at(ox + scale, oy) == corner) ++scale;
    if (scale < 1 || ox + platform::kWidth * scale > shot.width ||
        oy + platform::kHeight * scale > shot.height)
        return -1;
    int bad = 0;
    for (int r = 0; r < platform::kHeight; ++r)
        for (int c = 0; c < platform::kWidth; ++c) {
            const uint32_t want = platform::palette_rgb(platform::get_pixel(c, r));
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i) bad += shot.at(ox + c * scale + i, oy + r * scale + j) != want;
        }
    return bad;
}

void draw_test_picture() {
    for (int r = 0; r < platform::kHeight; ++r)
        for (int c = 0; c < platform::kWidth; ++c) platform::set_pixel(c, r, (c / 37 + r / 23) % 16);
    platform::set_pixel(0, 0, 12);
    platform::set_pixel(1, 0, 10);
    SCREENCOLOR(15);
    SCREENCIRCLE(5.5, 4.25, -1.5);
    SCREENCOLOR(4);
    SCREENPLOT(0.0, 0.0, 3);
    SCREENPLOT(11.0, 8.5, 2);
    SCREENCOLOR(14);
    SCREENTEXT(2, 30, "Window test \xF8");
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
    int bad = -1, scale = 0, x = 0, y = 0;
    for (int attempt = 0; attempt < 20 && bad != 0; ++attempt) {  // until the X server has drawn it
        platform::window_present(true);
        std::this_thread::sleep_for(50ms);
        platform::window_pump(0);
        Screenshot shot;
        if (vsptest::run_program({"xwd", "-root", "-silent", "-display", server.display(), "-out", dump.string()}) == 0 &&
            read_xwd(dump, shot))
            bad = compare(shot, scale, x, y);
    }
    fs::remove(dump);
    EXPECT_EQ(bad, 0) << "pixels of the window differ from the framebuffer";
    EXPECT_EQ(scale, 2);

    // Held, the window keeps showing the whole picture while a new one is drawn half way; let go, it
    // shows the new one at once.
    const std::vector<uint8_t> whole(platform::pixels(), platform::pixels() + platform::kWidth * platform::kHeight);
    platform::hold_presentation(true);
    for (int r = 0; r < platform::kHeight / 2; ++r) platform::fill_span(r, 0, platform::kWidth - 1, 9);
    platform::set_pixel(0, 0, 12);  // the corner marks by which compare finds the picture
    platform::set_pixel(1, 0, 10);
    const std::vector<uint8_t> half(platform::pixels(), platform::pixels() + platform::kWidth * platform::kHeight);
    auto shown_is = [&](const std::vector<uint8_t>& picture) {
        int mismatching = -1;
        for (int attempt = 0; attempt < 10 && mismatching != 0; ++attempt) {
            platform::window_present(true);
            std::this_thread::sleep_for(50ms);
            platform::window_pump(0);
            Screenshot shot;
            if (vsptest::run_program({"xwd", "-root", "-silent", "-display", server.display(), "-out", dump.string()}) != 0 ||
                !read_xwd(dump, shot))
                continue;
            // compare reads the framebuffer: give it the picture to look for, then put the real one back.
            const std::vector<uint8_t> now(platform::pixels(), platform::pixels() + platform::kWidth * platform::kHeight);
            for (int i = 0; i < platform::kWidth * platform::kHeight; ++i)
                platform::set_pixel(i % platform::kWidth, i / platform::kWidth, picture[i]);
            int sc = 0, px = 0, py = 0;
            mismatching = compare(shot, sc, px, py);
            for (int i = 0; i < platform::kWidth * platform::kHeight; ++i)
                platform::set_pixel(i % platform::kWidth, i / platform::kWidth, now[i]);
        }
        return mismatching == 0;
    };
    EXPECT_TRUE(shown_is(whole)) << "a held window shows the half-drawn picture";
    platform::hold_presentation(false);
    EXPECT_TRUE(shown_is(half)) << "the new picture is not shown once let go";
    fs::remove(dump);
    for (int i = 0; i < platform::kWidth * platform::kHeight; ++i)
        platform::set_pixel(i % platform::kWidth, i / platform::kWidth, whole[i]);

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
    } const wanted[] = {{platform::kMouseLeft, 100, 80}, {platform::kMouseDrag, 130, 95},
                        {platform::kMouseUp, 130, 95}, {platform::kMouseDouble, 130, 95}};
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
        if (vsptest::run_program({"xwd", "-root", "-silent", "-display", server.display(), "-out", dump.string()}) == 0 &&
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
