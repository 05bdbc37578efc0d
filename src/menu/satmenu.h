// The satellite menu with its slot editor, the all-file search menu, and the slot-range and
// minimum-elevation questions they share.
#pragma once

#include <cstdint>
#include <string>

// Track settings (element or trajectory file, resolutions, tag clock, model, track coordinates) and the
// ten satellite slots: loading, start dates, times and durations, the pass search, pointing the map at
// an accepted pass, deletion. Returns on Return in its information screen.
void SATMENU();

// Sets up and runs the search of every set of the element file (window of slot 0, perigee and range
// limits, minimum elevation, report file). label: the map clock, "Local" or "UTC". Returns on Return.
void ALLSATMENU(const std::string& label);

// Reads a slot index or range "a-b" (either order), both 1..10. bad: the reply was refused, after a
// message; first and last are then unchanged.
void GETINDEXRANGE(int16_t& first, int16_t& last, bool& bad);

// Asks for SATTIMES.MinElev (0 <= value < 90, asked again otherwise) and sets MinElevTerm from it. An
// empty reply keeps the value.
void GETMINELEV();
