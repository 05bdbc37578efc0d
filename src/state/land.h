// Shared records of the land subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Records are added below this line.

// Land contours on horizon maps.
struct LandOptsRec {
    bool DrawLand = false;     // draw land contours on horizon maps
    bool Occult = true;        // hide what lies below the horizon
    FixedText<70> LandFiles;   // contour file names separated by commas
};
inline LandOptsRec LANDOPTS;
