// The main program routine.
#pragma once

#include <cstdint>
#include <string_view>

// Start-up, then the main loop: the main menu, a map drawn from the settings, the key wait and the
// re-centring, until the main menu ends the run. tail is the command tail naming the configuration
// file (checked beforehand to be at most 30 characters once trimmed).
void VESPRA(std::string_view tail);

// One complete map from the current settings (the main menu's F10): geometry, plot file when HPGL is
// on, screen, grid, sky, tracks, land, captions.
void draw_sky_map();

// The same map drawn again over the one shown (a new instant, centre or field of view): the window
// keeps showing the old picture until the new one is whole.
void draw_map_again();

// True for the keys that start re-centring after a map: the cursor pad (1071..1081), "+" and "-".
bool recenter_key(int16_t key);

// vespra --update: reads the configuration named by tail (without waiting for a key after its
// problems), downloads and merges the element sources, prints one line per failed source and a
// summary, and returns the exit status (0 every source read, 1 some failed, 2 none read or a bad
// configuration).
int update_run(std::string_view tail);
