// One start instant for the map, the satellite slots and the all-satellite search: a start follows
// the map unless it was set apart (typed in a menu, or taken from a pass found).
#pragma once

// True when the start of slot k (0 the all-satellite search, 1..10 the slots, 11 the start of new
// slots) follows the map: it is not set, or it is the instant the followers were last moved to
// (SATTIMES.SharedJD, to the 0.2 s that a saved configuration keeps).
bool follows_map(int k);

// Moves every start that follows the map to the map instant SITETIME.JD, which becomes SharedJD.
void follow_map();

// Makes slot k's start follow the map again: the map instant.
void join_map(int k);
