#include "menu/functionmenu.h"

#include <cstddef>

#include "graphics/console.h"
#include "menu/menuio.h"
#include "state/menu.h"

namespace {

void show(const FunctionKeyMenu& menu, MenuStep step) {
    switch (step) {
        case MenuStep::Whole: CLEARSCREEN(); break;
        case MenuStep::Home: CURSORHOME(); break;
        case MenuStep::Below:
            CLEAREOP(menu.row);
            CURSORHOME();
            break;
        case MenuStep::ClearBelow: CLEAREOP(menu.row); return;
        case MenuStep::Over: break;
        default: return;
    }
    menu.draw();
}

// The action of a key other than Return, or nullptr for a key the menu does not have.
const MenuAction* action_of(const FunctionKeyMenu& menu, int16_t key) {
    for (const auto& [code, action] : menu.keys)
        if (key == code) return &action;
    for (const auto& [c, action] : menu.letters)
        if (key == c || key == c - 'A' + 'a') return &action;
    const int index = key - KEYCODES.F1;
    if (index >= 0 && index < static_cast<int>(menu.actions.size()) && menu.actions[static_cast<std::size_t>(index)])
        return &menu.actions[static_cast<std::size_t>(index)];
    return nullptr;
}

bool listed(const FunctionKeyMenu& menu, int16_t key) {
    for (const auto& entry : menu.keys)
        if (key == entry.first) return true;
    return false;
}

}  // namespace

void run_function_key_menu(const FunctionKeyMenu& menu) {
    menu.on_open();
    show(menu, menu.opening);
    for (;;) {
        const int16_t key = menu.read_key ? menu.read_key() : menuio::next_key(menu.row);
        if (key == 13 && !listed(menu, key)) {
            menu.on_return();
            return;
        }
        const MenuAction* action = action_of(menu, key);
        const MenuStep step = action ? (*action)() : MenuStep::Bell;
        if (step == MenuStep::Bell) {
            menu.bell();
            continue;
        }
        if (step == MenuStep::Leave) return;
        menu.after_action(key);
        show(menu, step == MenuStep::Redraw ? menu.redraw : step);
    }
}
