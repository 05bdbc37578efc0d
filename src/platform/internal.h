// Links between the files of the platform layer; nothing outside src/platform/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// --- the graphics screen as shapes (vectorscreen.cpp), in page pixels of the 640 x 480 page ---
// Every framebuffer pixel write passes here: in overlay mode (text cells, pixels set by hand) it is
// kept over the shapes, else it is the shapes' own.
void vector_pixel(int column, int row, uint8_t colour);
void vector_fill_base(uint8_t colour);
// Changes with every change of the palette.
uint32_t palette_stamp();

// The picture drawn at a size of its own, kept between calls: each call draws only the shapes added
// since the last (all of them after a clear, a resize or a palette change), then the overlay on top.
class VectorCanvas {
public:
    // w x h pixels 0x00RRGGBB, row-major; valid until the next call.
    const uint32_t* render(int w, int h, uint32_t palette_stamp);

private:
    std::vector<uint32_t> canvas_;
    int w_ = 0, h_ = 0;
    uint64_t generation_ = 0;
    uint32_t palette_ = 0;
    std::size_t drawn_ = 0;
    std::vector<uint32_t> out_;
};

// Framebuffer or palette changed: the window needs a refresh.
void mark_dirty();
// The text screen changed: the window needs a refresh when it shows it.
void mark_text_dirty();
// Takes and clears the changed flag.
bool take_dirty();

// Window events: keys go to the key queue. Returns at once; waits up to timeout_ms when positive.
void window_pump(int timeout_ms);
// A key code for the key queue (from the window or the terminal).
void push_key(int code);
// A mouse key with its framebuffer pixel, and the step of key_wait that hands it out.
void push_mouse(int code, int column, int row);
void mouse_taken();
// Runs the close handler when the close button was pressed; true when it ran.
bool run_close_request();
// The close button was pressed and its handler has not run yet.
bool close_requested();
// 0xRRGGBB of the standard PC palette (the text screen's colours).
uint32_t standard_rgb(int colour);
// True when keys wait in the queue.
bool key_queued();
// True when the newest key in the queue is code.
bool last_key_is(int code);

// Terminal input, one byte at a time through a pushback: -1 nothing within timeout_ms
// (negative: wait without limit), -2 end of input.
int terminal_read_byte(int timeout_ms);
void terminal_unread_byte(uint8_t byte);
bool terminal_at_eof();
// Forgets the pushback and the end of input (for a standard input that has been replaced).
void terminal_reset_input();


// The PC character-set code of a Unicode code point (-1 when none).
int unicode_to_cp437(uint32_t codepoint);

}  // namespace platform
