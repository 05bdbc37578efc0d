// Shared records of the menu subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Records are added below this line.

// Visible (sea) horizon of the observer's site, set by SETSITE.
struct HorizonRec {
    double HorizonElev = 0.0;  // elevation of the visible horizon, degrees; 0 at sea level, negative above
    double HorizonDist = 0.0;  // distance to that horizon, Earth radii
};
inline HorizonRec HORIZON;

// Satellite slots the satellite menu acts on and the driver draws.
struct SatRangeRec {
    int16_t MinIdx = 1;
    int16_t MaxIdx = 1;
};
inline SatRangeRec SATRANGE;
