// The loop of the settings menus driven by function keys.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "menu/menuio.h"

// A menu whose rows are chosen by F1, F2, ...: actions[0] runs for F1, actions[1] for F2, and so on.
// Return runs on_return and leaves the menu. Any other key rings the bell and is otherwise ignored.
// After an action, after_action sees the key, the rows from `row` down are cleared, the cursor goes
// home and the menu is drawn again.
struct FunctionKeyMenu {
    int16_t row = 0;  // first row of the prompts below the menu, where the cursor waits
    std::function<void()> draw;
    std::vector<std::function<void()>> actions;
    // Keys other than the function keys, by their upper-case letter ('V'); either case selects one.
    std::vector<std::pair<char, std::function<void()>>> letters;
    std::function<void()> on_return = [] {};
    std::function<void(int16_t key)> after_action = [](int16_t) {};
    std::function<void()> bell = menuio::bell_in_place;
};

// Clears the screen, draws the menu and runs it until Return.
void run_function_key_menu(const FunctionKeyMenu& menu);
