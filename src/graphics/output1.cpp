#include "graphics/output1.h"

#include <string>

#include "graphics/display.h"

void OUTPUT1(int16_t row, int16_t column, std::string_view text) {
    SCREENTEXT(row, 0, std::string(80, ' '));
    SCREENTEXT(row, column, text);
}
