// The message line of the graphics screen.
#pragma once

#include <cstdint>
#include <string_view>

// Blanks text row `row` of the graphics screen (80 columns), then writes text from column `column`,
// in the current colour. Row 0 is the message line.
void OUTPUT1(int16_t row, int16_t column, std::string_view text);

// The message line of a finished map: OUTPUT1 on row 0 and, when no window shows the picture, the
// same text on the terminal's message row (row 24 of the console) in green.
void map_message(int16_t column, std::string_view text);
