#include "menu/functionmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_run.h"
#include "state/console.h"

using menutest::run;
using menutest::Screen;

// F1 and F2 run their actions, F3 (past the last action) and a letter ring the bell without running
// anything or redrawing; the hook sees each acted-on key, and Return runs on_return once.
TEST(FunctionKeyMenu, KeysRunTheirActionsAndOthersRingTheBell) {
    std::string trail;
    std::vector<int16_t> after;
    int draws = 0, returns = 0;
    FunctionKeyMenu menu;
    menu.row = 17;
    menu.draw = [&] { ++draws; };
    menu.actions = {[&] { trail += "1"; }, [&] { trail += "2"; }};
    menu.after_action = [&](int16_t key) { after.push_back(key); };
    menu.on_return = [&] { ++returns; };
    const Screen s = run("F2@F3@x@F1@F2@ENT", [&] { run_function_key_menu(menu); });
    EXPECT_EQ(trail, "212");
    EXPECT_EQ(after, (std::vector<int16_t>{KEYCODES.F2, KEYCODES.F1, KEYCODES.F2}));
    EXPECT_EQ(draws, 4);  // once at the start, once after each action
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(s.bells, 2);
    EXPECT_EQ(s.clears, 1);
}

// A menu with its own bell uses it instead of the common one.
TEST(FunctionKeyMenu, AMenuBellReplacesTheCommonOne) {
    int bells = 0;
    FunctionKeyMenu menu;
    menu.draw = [] {};
    menu.bell = [&] { ++bells; };
    const Screen s = run("F1@ENT", [&] { run_function_key_menu(menu); });
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(s.bells, 0);
}
