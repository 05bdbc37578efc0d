// The configuration file reader: defaults, the keyword=value lines of SETTINGS.CfgFile, the checks and
// the derived values, with every problem reported on the console.
#pragma once

#include <cstdint>
#include <string_view>

// Sets every setting to its default, reads SETTINGS.CfgFile, checks ranges, derives the dependent
// values and sets up the map instant (SETINSTANT, DELTAT). Called once at start-up. After problems
// it waits for a key unless the file has a keystroke script or wait is false (a run without menus).
void GETCONFIG(bool wait = true);

// Prints the one-time header of the configuration problems unless state is already 1, and sets it to 1.
// state: 0 no problem so far, 1 problems reported, -1 file not found.
void ERRORHEADER(int16_t& state);

// True when text contains "ON", "YES" or "TRUE" (case-sensitive; callers pass upper-case text).
bool ONYESTRUE(std::string_view text);

// Today's date from the system clock, four-digit year.
void GETDATE(int16_t& month, int16_t& day, int16_t& year);

// The built-in default site, taken when the configured latitude or longitude is out of range:
// Burbank, California (zone -8, 186 m).
struct DefaultSite {
    static constexpr const char* Name = "Default Site, XX";
    static constexpr double Lat = 34.1808;
    static constexpr double Long = -118.3090;
    static constexpr float Alt = 186.0f;
    static constexpr int16_t Zone = -8;
};
