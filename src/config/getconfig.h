// The configuration file reader: defaults, the keyword=value lines of SETTINGS.CfgFile, the checks and
// the derived values, with every problem reported on the console.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/keyline.h"  // ERRORHEADER, ONYESTRUE

// Sets every setting to its default, reads SETTINGS.CfgFile, checks ranges, derives the dependent
// values and sets up the map instant (SETINSTANT, DELTAT). Called once at start-up. After problems
// it waits for a key unless the file has a keystroke script or wait is false (a run without menus).
void GETCONFIG(bool wait = true);

// Today's date on the map clock (the computer's UTC instant in the site's zone), four-digit year.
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
