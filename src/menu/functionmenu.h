// The loop of the menus driven by function keys.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "menu/menuio.h"

// What the screen gets after a key's action.
enum class MenuStep {
    Redraw,      // the menu's usual redraw (FunctionKeyMenu::redraw)
    Whole,       // the screen cleared and the menu drawn on it
    Home,        // the menu drawn over the old screen from the home position
    Below,       // the rows from the prompt row down cleared, then the menu drawn from home
    Over,        // the menu drawn where it stands (a drawing that places its own rows)
    ClearBelow,  // only the rows from the prompt row down cleared; the menu stays as it was
    Stay,        // nothing written: the action has left the screen as it should be
    Bell,        // the key does nothing in this menu now: the bell rings and nothing else happens
    Leave,       // the menu ends at once (without on_return)
};

// One key's action: either a plain function, followed by the menu's usual redraw, or one that says
// which step follows.
class MenuAction {
public:
    MenuAction() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
    MenuAction(F f) {  // NOLINT: a lambda stands for an action where the menu is described
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
            run_ = [f = std::move(f)]() mutable {
                f();
                return MenuStep::Redraw;
            };
        else run_ = std::move(f);
    }
    explicit operator bool() const { return static_cast<bool>(run_); }
    MenuStep operator()() const { return run_(); }

private:
    std::function<MenuStep()> run_;
};

// A menu whose rows are chosen by F1, F2, ...: actions[0] runs for F1, actions[1] for F2, and so on.
// Keys listed in `keys` run their action whatever they are; then Return runs on_return and leaves the
// menu; then the letters. Any other key (or an action that answers Bell) rings the bell and is
// otherwise ignored. After an action, after_action sees the key and the screen gets the action's step.
struct FunctionKeyMenu {
    int16_t row = 0;  // first row of the prompts below the menu, where the cursor waits
    std::function<void()> draw;
    std::vector<MenuAction> actions;
    // Keys other than the function keys, by their upper-case letter ('V'); either case selects one.
    std::vector<std::pair<char, MenuAction>> letters;
    // Keys by their exact code (ESC, or Return where it is not the way out), tried first.
    std::vector<std::pair<int16_t, MenuAction>> keys;
    std::function<void()> on_return = [] {};
    std::function<void(int16_t key)> after_action = [](int16_t) {};
    std::function<void()> bell = menuio::bell_in_place;
    // Waits for the next key; by default with the cursor hidden, then shown from `row`.
    std::function<int16_t()> read_key;
    std::function<void()> on_open = [] {};  // before the first drawing
    MenuStep opening = MenuStep::Whole;     // how the menu is first drawn
    MenuStep redraw = MenuStep::Below;      // what MenuStep::Redraw stands for
};

// Draws the menu and runs it until Return (or an action that leaves).
void run_function_key_menu(const FunctionKeyMenu& menu);
