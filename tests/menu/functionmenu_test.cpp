#include "menu/functionmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/console.h"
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

// What each step an action answers writes before the next key: the table counts the drawings, the
// cleared screens, the home positions and the rows blanked below the prompt row (20..25: six).
TEST(FunctionKeyMenu, EachStepBringsTheScreenUpToDateItsOwnWay) {
    struct Case {
        MenuStep step;
        int draws, clears, homes, blanked, bells, after;
        bool leaves;  // the menu ended without Return
    } cases[] = {
        {MenuStep::Redraw, 2, 1, 1, 0, 0, 1, false},  // the menu's redraw, here Home
        {MenuStep::Whole, 2, 2, 0, 0, 0, 1, false},      {MenuStep::Home, 2, 1, 1, 0, 0, 1, false},
        {MenuStep::Below, 2, 1, 1, 6, 0, 1, false},      {MenuStep::Over, 2, 1, 0, 0, 0, 1, false},
        {MenuStep::ClearBelow, 1, 1, 0, 6, 0, 1, false}, {MenuStep::Stay, 1, 1, 0, 0, 0, 1, false},
        {MenuStep::Bell, 1, 1, 0, 0, 1, 0, false},       {MenuStep::Leave, 1, 1, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        int draws = 0, after = 0, returns = 0;
        FunctionKeyMenu menu;
        menu.row = 20;
        menu.redraw = MenuStep::Home;
        menu.draw = [&] { ++draws; };
        menu.actions = {[&] { return c.step; }};
        menu.after_action = [&](int16_t) { ++after; };
        menu.on_return = [&] { ++returns; };
        const Screen s = run(c.leaves ? "F1" : "F1@ENT", [&] { run_function_key_menu(menu); });
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(s.clears, c.clears);
        EXPECT_EQ(s.homes, c.homes);
        EXPECT_EQ(menutest::count(s.bytes, "\x1b[0K"), c.blanked);
        EXPECT_EQ(s.bells, c.bells);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(returns, c.leaves ? 0 : 1);
    }
}

// Keys listed by code come before Return and the letters: here Return rings the bell and ESC leaves.
// The menu's own key reader and opening are used, and a letter answers in either case.
TEST(FunctionKeyMenu, ListedKeysAndTheMenusOwnReaderAndOpening) {
    std::string trail;
    int returns = 0;
    FunctionKeyMenu menu;
    menu.draw = [&] { trail += "d"; };
    menu.on_open = [&] { trail += "o"; };
    menu.opening = MenuStep::Over;
    menu.read_key = [&] {
        trail += "k";
        int16_t key;
        GETKEY(key);
        return key;
    };
    menu.letters = {{'Q', [&] {
                         trail += "q";
                         return MenuStep::Stay;
                     }}};
    menu.keys = {{13, [] { return MenuStep::Bell; }}, {kEsc, [&] {
                                                           trail += "e";
                                                           return MenuStep::Leave;
                                                       }}};
    menu.on_return = [&] { ++returns; };
    const Screen s = run("ENT@q@Q@ESC", [&] { run_function_key_menu(menu); });
    EXPECT_EQ(trail, "odkkqkqke");
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(s.bells, 1);
    EXPECT_EQ(s.clears, 0);  // opened over the screen as it was
}
