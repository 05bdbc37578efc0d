// The machine under the program: framebuffer, window, PNG export, keyboard, terminal, clock, bell.
// Only this folder knows about SDL2, libpng, termios and the system clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// --- framebuffer: 640 x 480 indexed pixels, colours 0..15 of the standard PC palette ---
uint8_t get_pixel(int column, int row);               // 0 outside the page
void set_pixel(int column, int row, uint8_t colour);  // ignored outside the page
void clear(uint8_t colour = 0);
const uint8_t* pixels();                         // row-major, kWidth * kHeight
uint32_t palette_rgb(int colour);                // 0xRRGGBB of a palette entry
void set_palette_rgb(int colour, uint32_t rgb);  // changes one palette entry (0..15); the picture follows
void reset_palette();                            // back to the standard PC palette
// Clamped run of pixels first..last on one row (fast path for fills).
void fill_span(int row, int first, int last, uint8_t colour);

// --- the graphics screen as shapes: the display services keep what they draw on the framebuffer also
// as shapes in page pixels (column and row as real numbers, a pixel's centre at its whole numbers), so
// that the picture can be drawn at any size; clear() forgets them. Text cells and pixels set one by one
// are kept as pixels over the shapes: the framebuffer writes between set_overlay_mode(true) and (false).
void vector_clear();
void vector_line(double x0, double y0, double x1, double y1, uint8_t colour);
void vector_ellipse(double cx, double cy, double rx, double ry, bool fill, uint8_t colour);
void vector_polygon(int n, const double* xs, const double* ys, uint8_t colour);
void vector_dot(double x, double y, uint8_t colour);
// on: the shapes that follow are cut to the box of pixel columns c0..c1 and rows r0..r1; off: no longer.
void vector_clip(bool on, double c0, double r0, double c1, double r1);
void set_overlay_mode(bool on);
// How many shapes the page holds, and a number that changes each time they are cleared.
std::size_t vector_shape_count();
uint64_t vector_generation();
// The whole picture, shapes and overlay, anti-aliased at w x h pixels (0x00RRGGBB, row-major, w * h),
// letterboxed in black when the aspect differs from the page's.
void render_page(int w, int h, uint32_t* rgb);

// --- screen font: 8 x 16 character cells, 80 columns by 30 rows on the page ---
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// 16 rows of the glyph of a PC character-set code, bit 7 of a row the leftmost pixel.
const uint8_t* font_glyph(uint8_t code);

// How a symbolic link under an output's name is treated. Follow: the regular file it leads to is
// replaced and the link stays (a name the user gave, such as the configuration or a plot file).
// Replace: the new file takes the place of the link (a name made up in a folder the user named, where
// a link planted by someone else must not send the output elsewhere).
enum class LinkPolicy { Follow, Replace };

// --- run options (from the command line) ---
void set_headless(bool headless);          // never open a window
void set_png_dir(const std::string& dir);  // empty: no PNG export

// --- text screen: the console's 80 x 25 cells, written by console_write through an ANSI interpreter
// (cursor position, erase, clear, colours); shown by the window in text mode ---
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
struct TextCell {
    uint8_t code = ' ';      // PC character set
    uint8_t foreground = 7;  // PC colours 0..15
    uint8_t background = 0;
};
struct TextScreen {
    std::array<std::array<TextCell, kTextColumns>, kTextRows> cells{};
    int row = 0, column = 0;  // cursor from 0; a row of kTextRows or more: cursor hidden below the screen
    bool pending_wrap = false;
    uint8_t base_foreground = 7, background = 0;
    bool bold = false;  // adds 8 to the foreground
    uint8_t foreground() const;
    bool cursor_visible() const { return row < kTextRows; }
};
const TextScreen& text_screen();
void text_feed(std::string_view bytes);  // interprets console bytes (console_write does this)
void text_reset();
void text_restore(const TextScreen& screen);
// Escape sequences that draw the whole of a text screen on a terminal.
std::string text_repaint(const TextScreen& screen);
// Draws a text screen into 640 x 400 RGB pixels (0xRRGGBB, row-major) in the standard palette;
// cursor_on draws the cursor's underline.
void text_render(const TextScreen& screen, bool cursor_on, uint32_t* rgb);
constexpr int kTextHeight = kTextRows * kCellHeight;   // 400 pixel rows of text...
constexpr int kTextTop = (kHeight - kTextHeight) / 2;  // ...centred on the 480-row screen

// --- window: shown when a display is available and not headless; it opens at the start and stays,
// in text mode (the text screen) or graphics mode (the page's shapes at the window's size) ---
void window_open();
// Text mode (true: GRAPHOFF) or graphics mode (false: GRAPHON) of the window.
void set_text_mode(bool text);
bool text_mode();
void set_window_title(const std::string& title);
// Full screen on or off (F11 and Alt+Return in the window do this too).
void toggle_full_screen();
bool full_screen();
// The window's close button: the handler runs at the next key wait (not in the middle of a drawing);
// without one, the close button is ESC.
void set_close_handler(std::function<void()> handler);
// Mouse on the graphics screen, delivered as key codes; mouse_position gives the framebuffer pixel
// of the last of them that key_wait returned.
constexpr int kMouseLeft = 1201, kMouseRight = 1202, kWheelUp = 1203, kWheelDown = 1204;
// A second click of the left button in quick succession; the pointer moved with the left button held
// (one key for a run of motion not yet taken, at its latest pixel); the left button let go.
constexpr int kMouseDouble = 1205, kMouseDrag = 1206, kMouseUp = 1207;
void mouse_position(int& column, int& row);
// True when a window can be shown: not headless and a display server answers.
bool display_available();
void window_close();
bool window_is_open();
void window_present(bool force);  // throttled refresh unless force
// While held, the window keeps showing the last whole picture (a redraw in progress is not shown);
// letting go shows the new picture at once.
void hold_presentation(bool hold);
bool presentation_held();
// Closes the window and releases the video system (tests call it before their display server
// goes away; at exit the window simply goes with the process).
void video_shutdown();
// Key repeat of the window: 30 per second after delay_ms of holding a key.
void set_key_repeat(int delay_ms);
// Called by the driver once a map is finished: writes DIR/map-NNN.png when PNG export is on. Returns
// the message of a failure (also on standard error without a window), empty when written or off.
std::string map_finished();
// The map as PNG at its size: set_png_size's (the command line's --png-size), else PngSize= of the
// configuration when it reads, else 640 x 480; the form with w, h at w x h. The file is replaced whole
// (ReplacementFile); why receives the reason of a failure.
bool write_png(const std::string& path, std::string* why = nullptr, LinkPolicy links = LinkPolicy::Follow);
bool write_png(const std::string& path, int w, int h, std::string* why = nullptr,
               LinkPolicy links = LinkPolicy::Follow);
constexpr int kPngMinSide = 16, kPngMaxSide = 8192;
// "WxH" (or "WXH", blanks around it allowed), each side kPngMinSide..kPngMaxSide.
bool parse_png_size(std::string_view text, int& w, int& h);
// 0, 0: the configuration's size.
void set_png_size(int w, int h);
void png_size(int& w, int& h);

// --- keyboard: window keys when it has focus, else the terminal (raw mode, escape sequences decoded) ---
int key_wait();  // blocks; at end of input with no window it ends the program cleanly
// What key_wait does at end of input with no window; the default (or an empty handler) restores
// the terminal and exits with status 0. Should a handler return, key_wait returns ESC (27).
void set_end_of_input_handler(std::function<void()> handler);
// The status the program exits with wherever it ends (0 unless an error of a scripted run set it).
void set_exit_status(int status);
int exit_status();
bool key_ready();  // does not consume
// Takes the first ESC among the keys typed ahead (reading what the terminal holds first) and leaves
// the others queued in their order; false when no ESC waits. For "ESC aborts" checks while drawing.
bool take_escape();
// True when no key waits and none can come: no window and the terminal's input has ended.
bool keys_ended();
// True when someone can press a key: a window is open or the input is a terminal.
bool keys_possible();
// Decodes a complete terminal key sequence ("\x1b[A", "\x1bOP", ...) to a key code, or -1.
int decode_escape(std::string_view seq);
// Test hook: keys are taken from this queue before any device ('\n' in keys is Return, 13).
void inject_keys(std::string_view keys);
void inject_key(int code);
void inject_mouse(int code, int column, int row);

// --- terminal: raw mode while the program runs, restored on every exit path ---
void terminal_begin();
void terminal_end();
// Writes console bytes to the text screen and to standard output; characters 128..255 of the PC
// character set become UTF-8 on standard output (248 is the degree sign).
void console_write(std::string_view bytes);
// Standard output only (the same conversion), for a repaint of the terminal.
void terminal_write(std::string_view bytes);
// A run without menus (--passes) keeps standard output for its result: the terminal gets nothing.
void set_terminal_quiet(bool quiet);
// Columns and rows of the terminal standard output goes to; false when it is not a terminal.
bool console_size(int& columns, int& rows);

// --- clock and sound ---
int32_t clock_hundredths();  // hundredths of a second since midnight
void clock_today(int& year, int& month, int& day);
void clock_time_of_day(int& hour, int& minute, int& second, int& hundredths);
// Tests: replaces clock_hundredths (and so clock_time_of_day); an empty function restores the clock.
void set_clock_source(std::function<int32_t()> source);
// The current UTC instant of the computer's clock: seconds since 1970-01-01 0 h UTC (the test clock of
// set_utc_clock_source when one is set).
double clock_utc_seconds();
// Tests: replaces clock_utc_seconds; an empty function restores the clock.
void set_utc_clock_source(std::function<double()> source);
// Seconds since 1970-01-01 0 h UTC, with their fraction (the system's real-time clock, not the test clock).
double clock_unix_seconds();
// Milliseconds of a clock that never steps back, for pacing frames.
int64_t clock_monotonic_ms();
void bell();

// --- files ---
enum class SaveResult { Saved, NotRegular, ReadOnly, Failed };


// The message of a failed file operation, in the one form every output uses: "Cannot ATTEMPT NAME:
// WHY" ("Cannot write plot file map.plt: No space left on device"); without a why, no colon.
std::string file_failure(std::string_view attempt, std::string_view name, std::string_view why);

// An output file replaced whole, the one way every output of the program is written. The bytes go
// to a temporary file beside the target (created new, so it follows no link); commit() flushes it to
// the disk and renames it over the target. Until then the target is untouched, and a failure or a
// destruction without commit removes the temporary file and leaves the target byte for byte. The
// target itself is never opened: a FIFO, a device or a folder under the name (or a link to one) is
// refused at once, as is a file without write permission; nothing blocks. The new file keeps the old
// one's mode (a new one gets 0666 less the umask) and, where it may, its owner and group; with
// keep_owner an owner that cannot be kept fails the commit. A link under the name is followed (and
// stays a link) with LinkPolicy::Follow, and is itself replaced with LinkPolicy::Replace.
class ReplacementFile {
public:
    ReplacementFile();
    ReplacementFile(const std::string& path, LinkPolicy links, bool keep_owner = false);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts the replacement of path (whatever was under way is discarded); false when refused.
    bool open(const std::string& path, LinkPolicy links = LinkPolicy::Follow, bool keep_owner = false);
    // False once anything failed (from the start when no temporary file could be made).
    bool ok() const { return error_.empty(); }
    // Why it failed, in words to follow the file's name ("No space left on device", "the name is a
    // FIFO", "the file is read-only", ...).
    const std::string& error() const { return error_; }
    SaveResult kind() const { return kind_; }
    // Buffered; false once a write has failed.
    bool write(std::string_view bytes);
    // Everything written put on the disk with the file's mode and owner, and the temporary file
    // closed, for a caller that reads it back (temp_path()) before the commit.
    bool complete();
    const std::string& temp_path() const { return temp_; }
    // Completes the file when not yet done and renames it over the target; false when any of it failed.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void discard();

private:
    bool fail(SaveResult kind, std::string why);
    bool put(std::string_view bytes);
    bool flush();

    std::string target_, temp_, buffer_, error_;
    SaveResult kind_ = SaveResult::Saved;
    int fd_ = -1;
    bool completed_ = false, ownerRequired_ = false;
    // Bytes written, and how many of them were handed to the background sync; the sync itself, started
    // once the file grows long.
    long long written_ = 0, synced_ = 0;
    struct BackgroundSync;
    std::unique_ptr<BackgroundSync> sync_;
    bool end_sync();
    unsigned mode_ = 0644;
    unsigned uid_ = static_cast<unsigned>(-1), gid_ = static_cast<unsigned>(-1);
};

// Uninitialised room for a big buffer filled at once (a whole file read, a table of every element set),
// in huge pages where the system offers them: first touching it then costs a few page faults rather
// than one per 4 KiB.
class LargeBuffer {
public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t bytes);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* data() const { return static_cast<char*>(base_); }
    std::size_t size() const { return size_; }

private:
    void release();
    void* base_ = nullptr;
    std::size_t size_ = 0, mapped_ = 0;  // mapped_: 0 when taken from the heap
};

// Replaces the contents of a text file whole (ReplacementFile): a symbolic link is followed and stays
// a link; mode, owner and group are kept. What is not a regular file, a read-only file, a folder where
// no temporary file can be made and an owner that cannot be kept refuse the save and leave the file as
// it was: it is never rewritten in place. why (when given) receives the reason of a failure.
SaveResult save_text_file(const std::string& path, std::string_view contents, std::string* why = nullptr);

// A failed output in a run without a window: the message goes to standard error as well.
void report_failure(const std::string& message);

// Seconds since 1970-01-01 UTC, now and at a file's last modification (false when it has none).
int64_t unix_time_now();
bool file_modified_unix(const std::string& path, int64_t& seconds);

// While one of these lives, SIGINT, SIGTERM and SIGHUP are held off: caught() tells which arrived
// (0: none), so that the holder can close what it writes first. When the last one goes, the handlers
// before it are back and a signal held off is raised again.
class StopSignalHold {
public:
    StopSignalHold();
    StopSignalHold(const StopSignalHold&) = delete;
    StopSignalHold& operator=(const StopSignalHold&) = delete;
    ~StopSignalHold();
    static int caught();
};

// "Terminated", "Interrupt", ...
std::string signal_name(int sig);

// A message of a failure, also for standard error: written there ("vespra: TEXT") unless standard error
// and standard output are both a terminal, which shows the console already.
void error_line(std::string_view text);

}  // namespace platform
