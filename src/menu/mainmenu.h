// The main menu: the current settings, the function keys that open the settings menus, the plot mode
// and plot-file switches, and the exit with an optional save of the configuration.
#pragma once

// Returns when a map is to be drawn (F10); ends the program itself when the user leaves it.
void MAINMENU();

// The exit question of the main menu (ESC): an optional save of the configuration, then "Exit?".
// Ends the program on yes; returns when the user stays.
void run_exit_dialogue();
