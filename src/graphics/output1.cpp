#include "graphics/output1.h"

#include <string>

#include "graphics/console.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "state/console.h"

void OUTPUT1(int16_t row, int16_t column, std::string_view text) {
    SCREENTEXT(row, 0, std::string(80, ' '));
    SCREENTEXT(row, column, text);
}

void map_message(int16_t column, std::string_view text) {
    OUTPUT1(0, column, text);
    if (platform::window_is_open()) return;
    write_con("+\x1b[24;1H" + std::string(ANSICODES.Green.view()) + std::string(text) +
              std::string(ANSICODES.White.view()) + std::string(ANSICODES.EraseEol.view()));
}
