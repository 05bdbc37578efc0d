// Free-format reading of the numbers in configuration values and menu replies: the first item of the
// text is taken, items being separated by blanks or commas; a value that does not read gives false and
// leaves the output alone.
#pragma once

#include <cstdint>
#include <string_view>

// First item as a real: leading blanks allowed; "1.5", "-2", ".5", "5.", "1E3" and "1D3" read, anything
// else in the item (a letter, a second point) fails.
bool free_read_real(std::string_view text, double& value);
// First item as a 16-bit integer: optional sign and digits only; a value outside -32768..32767 fails.
bool free_read_int(std::string_view text, int16_t& value);
// First item as a 32-bit integer, same rules.
bool read_long(std::string_view text, int32_t& value);
// The first three items as 16-bit integers (dates and times after their separators became commas).
bool read_int3(std::string_view text, int16_t& a, int16_t& b, int16_t& c);
