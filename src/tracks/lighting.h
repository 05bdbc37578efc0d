// The lighting constraint of a pass or a track point, from the LIGHTING switches: the Sun on the
// satellite (sunlit or in the umbra), the Moon on the satellite (moonlit or in the Earth's shadow from
// the Moon), the Sun at the site (day or dark) and the half of the day (AM or PM only). The pass
// search and the track drawing decide with these same tests.
#pragma once

#include <cstdint>

#include "state/settings.h"

// The site counts as dark while the Sun is more than a quarter degree below the horizon, or below the
// twilight altitude of the visible preset (LIGHTING.DarkSunAlt).
constexpr double kSiteDarkSunAltitude = -0.25;  // degrees
inline bool site_dark(double sunAltitude) { return sunAltitude < LIGHTING.DarkSunAlt; }

inline bool sun_ok(const LightingRec& L, bool sunlit) { return sunlit ? L.SunlitOK : L.UmbraOK; }
// With the Moon constraint off any Moon lighting passes.
inline bool moon_ok(const LightingRec& L, bool moonlit) {
    return !L.MoonCode || (moonlit ? L.MoonlitOK : L.MoonEclipsedOK);
}
inline bool site_ok(const LightingRec& L, bool dark) { return dark ? L.NightOK : L.DayOK; }
// clockSec: seconds into the day of the clock the search keeps (zone time); noon itself passes both.
inline bool half_day_ok(const LightingRec& L, int32_t clockSec) {
    return !(L.PMOnly && clockSec < 43200) && !(L.AMOnly && clockSec > 43200);
}

// What lights the satellite and the site at one instant.
struct LightFacts {
    bool sunlit = true;    // the satellite in sunlight
    bool moonlit = true;   // the satellite in moonlight (read only with the Moon constraint on)
    bool dark = true;      // the site dark (site_dark)
    int32_t clockSec = 0;  // seconds into the clock's day
};

// Every constraint at once.
inline bool lighting_allows(const LightingRec& L, const LightFacts& f) {
    return site_ok(L, f.dark) && sun_ok(L, f.sunlit) && moon_ok(L, f.moonlit) && half_day_ok(L, f.clockSec);
}
