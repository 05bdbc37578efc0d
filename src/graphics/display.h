// Display and keyboard services: one 640 x 480 graphics page of 16 colours and the key input.
// Page units: x 0 (left) .. 11, y 0 (bottom) .. 8.5 over the whole screen; device column =
// round(x*(W-1)/11), device row = (H-1) - round(y*(H-1)/8.5). Key codes: the character code, else
// 1000 + scan code (F1..F10 1059..1068, Home 1071, Up 1072, PgUp 1073, Left 1075, Right 1077,
// End 1079, Down 1080, PgDn 1081).
#pragma once

#include <cstdint>
#include <string_view>

// Clears the page and shows it (in a window when a display is available); colour becomes 1.
void GRAPHON();
// Back to the text console: closes the window; the framebuffer keeps the last picture.
void GRAPHOFF();
// Colour 0..15 of later lines, circles, fills and text; higher values clamp to 15.
void SCREENCOLOR(int16_t colour);
// The colour SCREENCOLOR set last.
int16_t screen_colour();
// code 3 moves the current point to (x, y); code 2 draws a line to it in the current colour.
void SCREENPLOT(double x, double y, int16_t code);
// One pixel at page point (x, y) in the given colour; the current colour is unchanged.
void SCREENPOINT(double x, double y, int16_t colour);
// Circle about (x, y), radius |r| in page units: r > 0 outline, r < 0 filled disc.
void SCREENCIRCLE(double x, double y, double r);
// Filled polygon of n page points; n below 3 draws nothing.
void SCREENFILL(int16_t n, const double* xs, const double* ys);
// on: lines, points, circles and fills draw only inside the box of page corners (x0, y0), (x1, y1),
// as the plotter's window clips them; off: the whole page again. Text is never clipped.
void screen_clip(bool on, double x0 = 0, double y0 = 0, double x1 = 0, double y1 = 0);
// Text at a character cell (row 0 at the top is the message line, 80 columns), cut at the last column.
void SCREENTEXT(int16_t row, int16_t column, std::string_view text);
// Waits for one key and returns its code.
int16_t WAITKEY();
// 1 when a key waits (not consumed), else 0.
int16_t KEYREADY();
// True when ESC was typed: that ESC is taken, other keys typed ahead stay queued in their order.
bool esc_pressed();
// Colour of the pixel at a device column and row; 0 outside the page.
int16_t PIXELGET(int16_t column, int16_t row);
void PIXELSET(int16_t column, int16_t row, int16_t colour);
// Moves the text cursor off the 25-row console (row 25, column 0).
void HIDECURSOR();
// on = false: writes to display memory are ignored and the picture stays; true allows them again.
void DISPLAYREFRESH(bool on);
// Key repeat at 30 per second after a delay of 250 (delay 0) or 500 ms (delay 1).
void KEYREPEAT(int16_t delay);
// Colour register: palette colour 0..15 shown as red, green, blue of 0..63 each (the VGA colour
// scale); the picture on the screen changes with it. GRAPHON restores the standard palette.
void set_palette(int16_t colour, int16_t red, int16_t green, int16_t blue);
