// The message line of the graphics screen.
#pragma once

#include <cstdint>
#include <string_view>

// Blanks text row `row` of the graphics screen (80 columns), then writes text from column `column`,
// in the current colour. Row 0 is the message line.
void OUTPUT1(int16_t row, int16_t column, std::string_view text);
