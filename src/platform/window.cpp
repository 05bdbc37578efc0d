// The window: the program's one screen, in text mode (the console's text screen, enlarged by whole
// multiples) or graphics mode (the page's shapes drawn at the window's own size), in an SDL2 window; its
// keys, mouse and close button. Mouse positions are pixels of the 640 x 480 page whatever the size.
// Without a display (or when headless) no window opens and the program runs on unchanged.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "state/charset.h"
#include "state/console.h"

namespace platform {
namespace {

constexpr uint32_t kRefreshMs = 30;  // shortest interval between refreshes while drawing
constexpr uint32_t kRepeatMs = 33;   // key repeat rate: 30 per second
constexpr uint32_t kBlinkMs = 250;   // the text cursor is on and off for this long each

bool g_headless = false;
bool g_video_tried = false;
bool g_video_ok = false;
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
SDL_Texture* g_map_texture = nullptr;  // the map at the window's pixels
int g_map_w = 0, g_map_h = 0;
bool g_dirty = true;
bool g_hold = false;    // hold_presentation
bool g_full = false;    // toggle_full_screen
SDL_Rect g_windowed{};  // the window's place and size before full screen
bool g_text_dirty = true;
bool g_text_mode = true;
bool g_blink_shown = false;
uint32_t g_last_present = 0;
int g_close_requests = 0;
std::string g_title = "Vespra";
std::function<void()> g_close_handler;
bool g_close_pending = false;
bool g_in_close_handler = false;
// Pixels of the mouse keys in the queue, oldest first, and of the last one handed out.
std::deque<std::pair<int, int>> g_mouse_queue;
std::pair<int, int> g_mouse_last{0, 0};
// Key repeat is timed here, not by the display server, so that its delay can be set.
int g_repeat_delay = 500;
int g_held_code = -1;
SDL_Scancode g_held_scancode = SDL_SCANCODE_UNKNOWN;
uint32_t g_next_repeat = 0;
uint32_t g_pressed_at = 0;  // event time of the held key's press

// The display server's own repeat comes only after the key has been held for its delay, a quarter of
// a second or more as servers are set up. SDL reports a release and a press of the same server time
// as a repeat of the held key, which is also what keys typed with no gap give (a paste, a fast typist,
// a test). Under X11 the server's own times of the raw key events tell the two apart whatever the
// program was busy with meanwhile: a press that SDL will call a repeat is a key of its own when it
// comes sooner than that after the press that began the hold.
constexpr unsigned long kShortestServerRepeatMs = 250;
struct RawKey {
    unsigned long pressed = 0, released = 0;  // server times of the last press that began a hold, and release
};
RawKey g_raw[256];
bool g_raw_times = false;      // the raw events are seen (X11)
bool g_raw_new_press = false;  // the last raw press is a key of its own

void raw_key_event(const SDL_SysWMmsg& msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (msg.subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = msg.msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return;
    g_raw_times = true;
    RawKey& k = g_raw[x.xkey.keycode & 0xFF];
    if (x.type == KeyRelease) {
        k.released = x.xkey.time;
        return;
    }
    // SDL merges a release and a press less than 2 ms apart.
    const bool merged = k.pressed != 0 && k.released >= k.pressed && x.xkey.time - k.released < 2;
    g_raw_new_press = !merged || x.xkey.time - k.pressed < kShortestServerRepeatMs;
    if (g_raw_new_press) k.pressed = x.xkey.time;
#else
    (void)msg;
#endif
}

// Without the raw events: the events' own times (when SDL took them from the server), which a
// program busy between two looks stretches, so the margin is wider.
constexpr uint32_t kShortestRepeatByEventTimeMs = 500;
bool typed_again(const SDL_KeyboardEvent& k) {
    if (g_raw_times) return g_raw_new_press;
    return k.keysym.scancode == g_held_scancode && k.timestamp - g_pressed_at < kShortestRepeatByEventTimeMs;
}

bool video_available() {
    if (g_headless) return false;
    if (!g_video_tried) {
        g_video_tried = true;
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) return false;
        // Only a real display server will do (not SDL's offscreen fallback); X11 first, which
        // Wayland desktops also offer. An SDL_VIDEODRIVER set by the user still takes precedence.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 != nullptr && *x11 != '\0' ? "x11" : "wayland");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");    // the terminal's handlers stay in charge
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels when scaled
        // Nothing is torn down at exit: the X server drops the window with the connection, while
        // destroying it in exit handlers can race SDL's own last requests to it (a BadWindow
        // error there would end the run with status 1).
        g_video_ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!g_video_ok) std::fprintf(stderr, "vespra: no window (%s); running without one\n", SDL_GetError());
    }
    return g_video_ok;
}

// Special keys of the window; -1 for keys whose characters arrive as text input.
int key_code(SDL_Keycode sym, uint16_t mod) {
    const bool numlock = (mod & KMOD_NUM) != 0;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_F1:
        case SDLK_F2:
        case SDLK_F3:
        case SDLK_F4:
        case SDLK_F5:
        case SDLK_F6:
        case SDLK_F7:
        case SDLK_F8:
        case SDLK_F9:
        case SDLK_F10: return 1059 + static_cast<int>(sym - SDLK_F1);
        case SDLK_F11: return 1133;
        case SDLK_F12: return 1134;
        case SDLK_HOME: return 1071;
        case SDLK_UP: return 1072;
        case SDLK_PAGEUP: return 1073;
        case SDLK_LEFT: return 1075;
        case SDLK_RIGHT: return 1077;
        case SDLK_END: return 1079;
        case SDLK_DOWN: return 1080;
        case SDLK_PAGEDOWN: return 1081;
        case SDLK_INSERT: return 1082;
        case SDLK_DELETE: return 1083;
        default: break;
    }
    if (numlock) return -1;
    switch (sym) {
        case SDLK_KP_7: return 1071;
        case SDLK_KP_8: return 1072;
        case SDLK_KP_9: return 1073;
        case SDLK_KP_4: return 1075;
        case SDLK_KP_5: return 1076;
        case SDLK_KP_6: return 1077;
        case SDLK_KP_1: return 1079;
        case SDLK_KP_2: return 1080;
        case SDLK_KP_3: return 1081;
        case SDLK_KP_0: return 1082;
        case SDLK_KP_PERIOD: return 1083;
        default: return -1;
    }
}

void text_input(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        uint32_t cp = *s;
        int extra = cp < 0x80 ? 0 : cp < 0xE0 ? 1 : cp < 0xF0 ? 2 : 3;
        if (extra) cp &= 0x3F >> extra;
        ++s;
        for (; extra > 0 && (*s & 0xC0) == 0x80; --extra, ++s) cp = cp << 6 | (*s & 0x3F);
        if (extra) continue;  // broken sequence
        const int code = unicode_to_cp437(cp);
        if (code >= 32 && code != 127) push_key(code);
    }
}

// The pixel of the framebuffer under a window position; false off the picture.
bool window_to_pixel(int x, int y, int& column, int& row) {
    float lx = 0.0f, ly = 0.0f;
    SDL_RenderWindowToLogical(g_renderer, x, y, &lx, &ly);
    column = static_cast<int>(lx);
    row = static_cast<int>(ly);
    return lx >= 0.0f && ly >= 0.0f && column < kWidth && row < kHeight;
}

// Mouse keys count only on the graphics screen: the menus have no use for them.
void mouse_event(const SDL_Event& e) {
    if (g_text_mode) return;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        // Button positions arrive in the renderer's logical pixels already.
        const int column = e.button.x, row = e.button.y;
        if (e.type == SDL_MOUSEBUTTONUP) {
            // A release counts wherever it happens, so that a drag off the picture still ends.
            if (e.button.button == SDL_BUTTON_LEFT) push_mouse(kMouseUp, column, row);
            return;
        }
        if (column < 0 || row < 0 || column >= kWidth || row >= kHeight) return;
        if (e.button.button == SDL_BUTTON_LEFT)
            push_mouse(e.button.clicks >= 2 ? kMouseDouble : kMouseLeft, column, row);
        else if (e.button.button == SDL_BUTTON_RIGHT) push_mouse(kMouseRight, column, row);
        return;
    }
    if (e.type == SDL_MOUSEMOTION) {
        if ((e.motion.state & SDL_BUTTON_LMASK) == 0) return;
        // Motion not yet taken is one drag key at the latest pixel.
        if (last_key_is(kMouseDrag) && !g_mouse_queue.empty()) g_mouse_queue.back() = {e.motion.x, e.motion.y};
        else push_mouse(kMouseDrag, e.motion.x, e.motion.y);
        return;
    }
    int x = 0, y = 0, column = 0, row = 0;
    SDL_GetMouseState(&x, &y);
    if (!window_to_pixel(x, y, column, row)) return;
    int notches = e.wheel.y;
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    for (; notches > 0; --notches) push_mouse(kWheelUp, column, row);
    for (; notches < 0; ++notches) push_mouse(kWheelDown, column, row);
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            if (e.key.keysym.sym == SDLK_c && (e.key.keysym.mod & KMOD_CTRL)) {
                std::raise(SIGINT);  // Ctrl-C in the window acts as in the terminal
                break;
            }
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                 (e.key.keysym.mod & KMOD_ALT))) {
                if (!e.key.repeat) toggle_full_screen();
                break;
            }
            const int code = key_code(e.key.keysym.sym, e.key.keysym.mod);
            if (code < 0 || (e.key.repeat && !typed_again(e.key))) break;
            push_key(code);
            g_held_code = code;
            g_held_scancode = e.key.keysym.scancode;
            g_pressed_at = e.key.timestamp;
            g_next_repeat = SDL_GetTicks() + static_cast<uint32_t>(g_repeat_delay);
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.scancode == g_held_scancode) g_held_code = -1;
            break;
        case SDL_TEXTINPUT: text_input(e.text.text); break;
        case SDL_SYSWMEVENT:
            if (e.syswm.msg) raw_key_event(*e.syswm.msg);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: mouse_event(e); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // With a close handler (the exit question) the request waits for the next key
                    // wait. Without one it is ESC; a second request before the window has gone
                    // ends the program the way the end of input does.
                    if (g_close_handler) {
                        g_close_pending = true;
                    } else if (++g_close_requests == 1) {
                        push_key(kEsc);
                    } else {
                        window_close();
                        terminal_end();
                        std::exit(exit_status());
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: g_held_code = -1; break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    g_dirty = true;
                    g_text_dirty = true;
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

bool blink_on() { return SDL_GetTicks() / kBlinkMs % 2 == 0; }

// Graphics mode: the page's shapes drawn at the window's own pixels (the picture's size in the
// letterboxed view), so that a map is sharp at any window size; the canvas keeps what it drew, so a
// refresh while a map is drawn adds only the new shapes.
void render_map() {
    static VectorCanvas canvas;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(g_renderer, &sx, &sy);
    const int w = std::max(1, static_cast<int>(std::lround(kWidth * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(kHeight * sy)));
    if (!g_map_texture || w != g_map_w || h != g_map_h) {
        if (g_map_texture) SDL_DestroyTexture(g_map_texture);
        g_map_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        g_map_w = w;
        g_map_h = h;
    }
    if (!g_map_texture) return;
    const uint32_t* rgb = canvas.render(w, h, palette_stamp());
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g_map_texture, nullptr, &data, &pitch) != 0) return;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
        const uint32_t* src = rgb + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | src[x];
    }
    SDL_UnlockTexture(g_map_texture);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_map_texture, nullptr, nullptr);
    SDL_RenderPresent(g_renderer);
}

// Text mode: the 640 x 400 text screen in the middle of the 640 x 480 picture, black above and below,
// scaled by the largest whole multiple that fits (by the fitting scale when not even one does), so
// that its characters stay sharp.
void render() {
    if (!g_text_mode) {
        render_map();
        return;
    }
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g_texture, nullptr, &data, &pitch) != 0) return;
    static std::vector<uint32_t> text(static_cast<size_t>(kWidth) * kTextHeight);
    g_blink_shown = blink_on();
    text_render(text_screen(), g_blink_shown, text.data());
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
        const int t = y - kTextTop;
        for (int x = 0; x < kWidth; ++x)
            row[x] = 0xFF000000u | (t >= 0 && t < kTextHeight ? text[static_cast<size_t>(t) * kWidth + x] : 0);
    }
    SDL_UnlockTexture(g_texture);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(g_renderer, &sx, &sy);
    const float scale = std::min(sx, sy);
    const float whole = scale >= 1.0f ? std::floor(scale + 1e-4f) : scale;
    const float f = whole / scale;  // the share of the logical page the whole multiple covers
    const SDL_FRect dest{kWidth * (1 - f) / 2, kHeight * (1 - f) / 2, kWidth * f, kHeight * f};
    SDL_RenderCopyF(g_renderer, g_texture, nullptr, &dest);
    SDL_RenderPresent(g_renderer);
}

}  // namespace

void mark_dirty() { g_dirty = true; }

void mark_text_dirty() { g_text_dirty = true; }

// What the window shows changed: the framebuffer in graphics mode; the text screen or the cursor's
// blink in text mode.
bool take_dirty() {
    bool d = false;
    if (g_text_mode) {
        d = g_text_dirty || (text_screen().cursor_visible() && blink_on() != g_blink_shown);
        g_text_dirty = false;
    } else {
        d = g_dirty;
        g_dirty = false;
    }
    return d;
}

void set_text_mode(bool text) {
    if (g_text_mode == text) return;
    g_text_mode = text;
    g_dirty = g_text_dirty = true;
    if (g_window) window_present(true);
}

bool text_mode() { return g_text_mode; }

// The title comes in the PC character set; the window wants UTF-8.
void set_window_title(const std::string& title) {
    g_title = pc_to_utf8(title);
    if (g_window) SDL_SetWindowTitle(g_window, g_title.c_str());
}

// Full screen is a borderless window over the whole display, not the display server's own full-screen
// state: without a window manager that state leaves SDL's idea of the window's size and place apart
// from the real one, and the picture and the mouse no longer line up. Moving and sizing the window
// ourselves keeps both in step, with or without a window manager.
void toggle_full_screen() {
    if (!g_window) return;
    if (!g_full) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(g_window), &bounds) != 0) return;
        SDL_GetWindowPosition(g_window, &g_windowed.x, &g_windowed.y);
        SDL_GetWindowSize(g_window, &g_windowed.w, &g_windowed.h);
        SDL_SetWindowBordered(g_window, SDL_FALSE);
        SDL_SetWindowPosition(g_window, bounds.x, bounds.y);
        SDL_SetWindowSize(g_window, bounds.w, bounds.h);
        SDL_RaiseWindow(g_window);
    } else {
        SDL_SetWindowBordered(g_window, SDL_TRUE);
        SDL_SetWindowSize(g_window, g_windowed.w, g_windowed.h);
        SDL_SetWindowPosition(g_window, g_windowed.x, g_windowed.y);
    }
    g_full = !g_full;
    g_dirty = g_text_dirty = true;
}

bool full_screen() { return g_window && g_full; }

void set_close_handler(std::function<void()> handler) { g_close_handler = std::move(handler); }

bool close_requested() { return g_close_pending && !g_in_close_handler && g_close_handler; }

// The handler may itself wait for keys; a close request during it waits for the next key wait.
bool run_close_request() {
    if (!g_close_pending || g_in_close_handler || !g_close_handler) return false;
    g_close_pending = false;
    g_in_close_handler = true;
    g_close_handler();
    g_in_close_handler = false;
    return true;
}

void push_mouse(int code, int column, int row) {
    g_mouse_queue.emplace_back(column, row);
    push_key(code);
}

void inject_mouse(int code, int column, int row) { push_mouse(code, column, row); }

void mouse_taken() {
    if (g_mouse_queue.empty()) return;
    g_mouse_last = g_mouse_queue.front();
    g_mouse_queue.pop_front();
}

void mouse_position(int& column, int& row) {
    column = g_mouse_last.first;
    row = g_mouse_last.second;
}

void set_headless(bool headless) { g_headless = headless; }

bool display_available() { return video_available(); }

void set_key_repeat(int delay_ms) { g_repeat_delay = std::max(delay_ms, 0); }

// Opens at twice the page size when the screen has room (else the largest whole multiple that
// fits, at least 1); resizable, the picture letterboxed with its aspect kept.
void window_open() {
    if (g_window || !video_available()) return;
    int scale = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = std::clamp(std::min(usable.w / kWidth, usable.h / kHeight), 1, 2);
    }
    g_window = SDL_CreateWindow(g_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                                kHeight * scale, SDL_WINDOW_RESIZABLE);
    if (g_window) {
        g_renderer = SDL_CreateRenderer(g_window, -1, 0);
        if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (g_renderer) {
        SDL_RenderSetLogicalSize(g_renderer, kWidth, kHeight);
        g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth,
                                      kHeight);
    }
    if (!g_texture) {
        std::fprintf(stderr, "vespra: no window (%s); drawing continues without one\n", SDL_GetError());
        window_close();
        g_headless = true;  // do not try again for every map
        return;
    }
    SDL_StartTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // the raw key events, for their server times
    SDL_RaiseWindow(g_window);
    g_close_requests = 0;
    g_held_code = -1;
    g_dirty = g_text_dirty = true;
    window_present(true);
}

void window_close() {
    if (g_map_texture) SDL_DestroyTexture(g_map_texture);
    g_map_texture = nullptr;
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(g_window);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // no stale keys from the old window
    }
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
    g_full = false;
    g_held_code = -1;
}

bool window_is_open() { return g_window != nullptr; }

bool presentation_held() { return g_hold; }

void hold_presentation(bool hold) {
    g_hold = hold;
    if (!hold) window_present(true);
}

void window_present(bool force) {
    if (!g_window) return;
    const uint32_t now = SDL_GetTicks();
    if (!force && now - g_last_present < kRefreshMs) return;
    g_last_present = now;
    window_pump(0);
    // Held: the events are read (the keys queue up) but the picture on the screen stays.
    if (g_hold) return;
    if (g_window && (take_dirty() || force)) render();
}

void window_pump(int timeout_ms) {
    if (!g_window) return;
    SDL_Event e;
    if (timeout_ms > 0 && SDL_WaitEventTimeout(&e, timeout_ms)) handle(e);
    while (g_window && SDL_PollEvent(&e)) handle(e);
    if (g_held_code >= 0) {
        const uint32_t now = SDL_GetTicks();
        if (static_cast<int32_t>(now - g_next_repeat) >= 0) {
            push_key(g_held_code);
            g_next_repeat += kRepeatMs;
            if (static_cast<int32_t>(now - g_next_repeat) > 100) g_next_repeat = now + kRepeatMs;
        }
    }
}

void video_shutdown() {
    window_close();
    if (g_video_ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_video_ok = false;
    g_video_tried = false;
}

}  // namespace platform
