/*
 * Handles the keys and mouse events of a drawn map and tells the driver whether to redraw. map_key
 * sorts each key to the time keys, the mouse or live mode, while script_map_keys feeds script
 * tokens to the same time-key handler. Step, rate, live flag and drag position persist between
 * calls in one shared state. Live mode runs its own loop of redrawing and waiting until a key
 * stops it or input ends.
 */
#include "driver/mapkeys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "driver/mapinstant.h"
#include "driver/mapmouse.h"
#include "driver/vespra.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "menu/timemenu.h"
#include "platform/platform.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"

namespace {

constexpr int16_t kSpace = 32;

struct MapKeyState {
    int step = kFirstTimeStep;
    int rate = kFirstLiveRate;
    bool live = false;
    // The left button: where it went down or the drag was last, and whether it has moved since.
    bool pressed = false, dragged = false;
    int column = 0, row = 0;
};
MapKeyState g;

void redraw() { draw_map_again(); }

// Space is not among these, so script_map_keys leaves it in the script and cannot start live mode.
bool is_time_key(int16_t key) {
    return key == ']' || key == '[' || key == '}' || key == '{' || key == 'N' || key == 'n';
}

bool is_mouse_key(int16_t key) {
    return key == platform::kMouseLeft || key == platform::kMouseDrag || key == platform::kMouseUp ||
           key == platform::kMouseDouble || key == platform::kWheelUp || key == platform::kWheelDown;
}

// A new map instant; one the menus could not show (before the year 1 or after 9999) rings the bell.
MapAction move_to(double jd) {
    // Written as a negated range test so that a NaN is refused too.
    if (!(jd >= kFirstMapJD && jd <= kLastMapJD)) {
        platform::bell();
        return MapAction::Keep;
    }
    set_map_instant(jd);
    return MapAction::Redraw;
}

MapAction time_key(int16_t key) {
    switch (key) {
        case ']': return move_to(SITETIME.JD + time_step_seconds(g.step) / 86400.0);
        case '[': return move_to(SITETIME.JD - time_step_seconds(g.step) / 86400.0);
        case 'N':
        case 'n': return move_to(clock_now_jd());
        case '}':
            if (g.step + 1 < kTimeSteps) ++g.step;
            else platform::bell();
            return MapAction::Prompt;
        case '{':
            if (g.step > 0) --g.step;
            else platform::bell();
            return MapAction::Prompt;
        default: return MapAction::Other;
    }
}

// A press only records its place; the release decides between a click and the end of a drag, so no
// readout appears after panning.
MapAction mouse_key(int16_t key) {
    int column = 0, row = 0;
    platform::mouse_position(column, row);
    if (key == platform::kMouseLeft) {
        g.pressed = true;
        g.dragged = false;
        g.column = column;
        g.row = row;
        return MapAction::Keep;
    }
    if (key == platform::kMouseDrag) {
        // Events within the same place are dropped, which saves a redraw and leaves the press a
        // click.
        if (!g.pressed || (column == g.column && row == g.row)) return MapAction::Keep;
        map_pan(column - g.column, row - g.row);
        // The next drag event is measured from here, as the map has already been moved this far.
        g.column = column;
        g.row = row;
        g.dragged = true;
        return MapAction::Redraw;
    }
    if (key == platform::kMouseUp) {
        const bool click = g.pressed && !g.dragged;
        g.pressed = false;
        if (!click) return MapAction::Keep;
        map_readout(column, row);
        return MapAction::Keep;
    }
    if (key == platform::kMouseDouble) {
        // Forgets the press, so that the release ending the double click is not taken for a click.
        g.pressed = false;
        map_centre(column, row);
        return MapAction::Redraw;
    }
    // The wheel.
    if (map_zoom(column, row, key == platform::kWheelUp)) return MapAction::Redraw;
    // map_zoom changed nothing because the field is already at its limit.
    platform::bell();
    return MapAction::Keep;
}

void live_message() {
    SCREENCOLOR(colour::LightGreen);
    map_message(0, "Live " + live_rate_name(g.rate) + "   } faster  { slower   Space or ESC stops");
}

// Waits until the clock of milliseconds reaches due or a key comes; -1 when none came.
int16_t key_until(int64_t due) {
    for (;;) {
        // Keys are looked at before the deadline, so a waiting key is taken even when drawing the
        // frame has used up all its time.
        if (KEYREADY()) return WAITKEY();
        if (platform::clock_monotonic_ms() >= due || platform::keys_ended()) return -1;
        if (platform::window_is_open()) platform::window_present(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Live mode: the map instant follows the clock at the live rate, one frame when the next is due.
// Returns the key that stopped it: 0 for Space and ESC (the map stays), else the key to handle.
int16_t live_mode() {
    g.live = true;
    // Each frame is computed from this base pair, not from the previous frame, so rounding the
    // instant to whole seconds does not add up. At 60x, 500 ms after the base is 30 s of map time.
    int64_t base_ms = platform::clock_monotonic_ms();
    double base_jd = SITETIME.JD;
    int16_t stop = 0;
    for (;;) {
        const int64_t start = platform::clock_monotonic_ms();
        set_map_instant(
            std::clamp(base_jd + live_rate(g.rate) * (start - base_ms) / 86400000.0, kFirstMapJD, kLastMapJD));
        redraw();
        live_message();
        int16_t key = key_until(start + live_frame_ms(g.rate));
        if (key < 0) {
            // Without this, an ended input would make key_until return at once and the loop would
            // never finish.
            if (platform::keys_ended()) break;
            continue;
        }
        if (key == '}' || key == '{') {
            const int64_t now = platform::clock_monotonic_ms();
            // Banks the time run so far at the old rate before changing it. Otherwise 10 s at 1x
            // followed by a switch to 10x would jump to 100 s after the base.
            base_jd += live_rate(g.rate) * (now - base_ms) / 86400000.0;
            base_ms = now;
            if (key == '}' && g.rate + 1 < kLiveRates) ++g.rate;
            else if (key == '{' && g.rate > 0) --g.rate;
            else platform::bell();
            continue;
        }
        if (is_mouse_key(key)) {
            mouse_key(key);  // the next frame shows it
            continue;
        }
        if (key != kSpace && key != kEsc) stop = key;
        break;
    }
    // Cleared before the redraw because live_label reads it.
    g.live = false;
    redraw();  // the footer no longer says live
    return stop;
}

}  // namespace

MapAction map_key(int16_t& key) {
    if (is_time_key(key)) return time_key(key);
    if (is_mouse_key(key)) return mouse_key(key);
    if (key == kSpace) {
        // The Space is replaced by the key that ended live mode, or by 0 when nothing is left to
        // handle.
        key = live_mode();
        return key == 0 ? MapAction::Prompt : MapAction::Other;
    }
    return MapAction::Other;
}

bool script_map_keys() {
    for (;;) {
        // Looks at the token up to "@" without taking it; GETKEY consumes it only once it is known
        // to be a time key. Step changes and refused instants let the loop go on to the next
        // token.
        const std::string_view left = KEYSCRIPT.ScriptLeft.trimmed();
        const std::string_view token = left.substr(0, left.find('@'));
        if (token.size() != 1 || !is_time_key(static_cast<unsigned char>(token[0]))) return false;
        int16_t key = 0;
        GETKEY(key);
        if (time_key(key) == MapAction::Redraw) return true;
    }
}

std::string map_prompt() {
    std::string step = "Step " + time_step_name(g.step);
    // The longest step text, "Step 10 min", has 11 characters, so the prompt starts in the same
    // column for every step.
    step.resize(12, ' ');
    return step + "Use arrow keys to re-center or Return to goto Main Menu";
}

std::string live_label() { return g.live ? "  live " + live_rate_name(g.rate) : std::string(); }

std::string map_instant_text() {
    const DateMDY& d = TRACKTIME.MapDate;
    const TimeHMS& t = TRACKTIME.MapTime;
    std::string text = format_date(d.Month, d.Day, d.Year) + " " + format_z(t.Hours, 2) + ":" + format_z(t.Minutes, 2) +
                       ":" + format_z(t.Seconds, 2) + " UTC";
    if (!SETTINGS.LocalStart) return text;
    const double hours = site_offset_days(SITETIME.JD) * 24.0;
    // Rounded to whole minutes before splitting, with the sign kept apart: -3.5 hours gives 210
    // minutes and "-3:30", and 8 hours gives "+8".
    const long minutes = std::lround(std::fabs(hours) * 60.0);
    if (minutes == 0) return text;
    text += (hours < 0 ? "-" : "+") + std::to_string(minutes / 60);
    if (minutes % 60 != 0) text += ":" + format_z(static_cast<int>(minutes % 60), 2);
    return text;
}

void reset_map_keys() { g = MapKeyState{}; }
