// The screen colours by index.
#pragma once

#include <cstdint>

// The 16 screen colours of the PC palette by index, for SCREENCOLOR and the records' colour tables.
namespace colour {
constexpr int16_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7;
constexpr int16_t DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12;
constexpr int16_t LightMagenta = 13, Yellow = 14, White = 15;
}  // namespace colour
