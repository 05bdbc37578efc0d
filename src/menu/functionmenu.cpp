#include "menu/functionmenu.h"

#include <cstddef>

#include "graphics/console.h"
#include "menu/menuio.h"
#include "state/menu.h"

void run_function_key_menu(const FunctionKeyMenu& menu) {
    CLEARSCREEN();
    menu.draw();
    for (;;) {
        const int16_t key = menuio::next_key(menu.row);
        if (key == 13) {
            menu.on_return();
            return;
        }
        const int index = key - KEYCODES.F1;
        if (index < 0 || index >= static_cast<int>(menu.actions.size())) {
            menu.bell();
            continue;
        }
        menu.actions[static_cast<std::size_t>(index)]();
        menu.after_action(key);
        CLEAREOP(menu.row);
        CURSORHOME();
        menu.draw();
    }
}
