#include "menu/functionmenu.h"

#include <cstddef>

#include "graphics/console.h"
#include "menu/menuio.h"
#include "state/console.h"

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
        const auto letter = [&] {
            for (const auto& [c, action] : menu.letters)
                if (key == c || key == c - 'A' + 'a') return &action;
            return static_cast<const std::function<void()>*>(nullptr);
        }();
        if (letter) {
            (*letter)();
        } else if (index < 0 || index >= static_cast<int>(menu.actions.size())) {
            menu.bell();
            continue;
        } else {
            menu.actions[static_cast<std::size_t>(index)]();
        }
        menu.after_action(key);
        CLEAREOP(menu.row);
        CURSORHOME();
        menu.draw();
    }
}
