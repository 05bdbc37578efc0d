// The satellites at the map instant: each drawn slot's position marked on its track with its name,
// in the track's colours for sunlight and shadow.
#pragma once

#include <cstdint>

struct SatNowPlace {
    bool inWindow = false;        // the instant lies within the slot's track window
    bool visible = false;         // shown: on a horizon map above the horizon (when occultation is on)
    double lon = 0.0, lat = 0.0;  // as track_place gives them
    double range = 0.0;           // Earth radii
    int32_t ix = 0, iy = 0;       // plot units
    bool onMap = false;           // inside the map frame
    int16_t light = 2;            // ECLIPSE state: 0 umbra, 1 penumbra, 2 sunlit
};

// The place of the satellite of SATMODEL (slot 1..10, after SELECTELEMS) at jd (UT), on the map of
// the current geometry. False after a propagator error.
bool sat_now_place(int16_t slot, double jd, SatNowPlace& place);

// Marks slot's satellite at the map instant (SITETIME.JD) when the instant lies within its track
// window and the place is on the map: a filled dot in the track's colour (light red sunlit, light
// blue in shadow) and the satellite's name beside it, on the screen and in the plot file.
void sat_now(int16_t slot);
