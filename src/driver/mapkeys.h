// Keys and mouse on a drawn map, besides the cursor tool: the time keys, live mode, and panning and
// zooming with the mouse.
#pragma once

#include <cstdint>
#include <string>

// What a key on a drawn map asks of the driver.
enum class MapAction {
    Redraw,  // the settings changed: draw the map again
    Prompt,  // nothing to draw; the prompt is shown again (the step may have changed)
    Keep,    // nothing to draw; the message row keeps what the key wrote there
    Other,   // not one of these keys: the driver's own handling applies
};

// "]" and "[" move the map instant one step later or earlier, "}" and "{" change the step, "N" (or
// "n") makes the clock's instant the map's; Space runs live mode; the mouse keys pan (left-button
// drag), zoom about the pointer (wheel), re-centre (double click) and read out the sky (a click).
// A key that stops live mode and is not Space or ESC comes back in key, to be handled in turn
// (the action is then Other).
MapAction map_key(int16_t& key);

// A running keystroke script after a map: its time keys are taken as typed keys; true when one of
// them asks for the map to be drawn again (the script then goes on after that map). The first other
// token stays for the main menu.
bool script_map_keys();

// The message row of a drawn map: the time step, then the prompt.
std::string map_prompt();

// "  live 60x" while live mode runs, else empty.
std::string live_label();

// The map instant as the footer and the title show it: "12/21/1993 21:30:00 UTC-8" (zone time when
// the map's date and time are, "UTC" otherwise).
std::string map_instant_text();

// The time step and live rate back to their starting values (1 min, 1x; for tests).
void reset_map_keys();
