// Shared records of the sky subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Records are added below this line.

// Shared work buffer of the projections: 300 points, indexed 1..300 (element 0 is unused).
// PtLon holds right ascension in hours (azimuth in degrees on a horizon map), PtLat declination
// (elevation) in degrees, PtMag a star magnitude or other 32-bit scratch; PtX, PtY are plot units
// written by the projections.
constexpr int kPointBufSize = 300;
struct PointBufRec {
    double PtLon[kPointBufSize + 1] = {};
    double PtLat[kPointBufSize + 1] = {};
    float PtMag[kPointBufSize + 1] = {};
    int32_t PtX[kPointBufSize + 1] = {};
    int32_t PtY[kPointBufSize + 1] = {};
};
inline PointBufRec POINTBUF;

// Azimuth and elevation box of a horizon map (degrees), built by ALTAZRANGE and adjusted by AGRID.
// AzimMin may be negative and AzimMax above 360: the interval never wraps. PoleEdge is +1 when the
// zenith lies exactly on the top edge of the frame, -1 when the nadir lies on the bottom edge, else 0.
struct AltAzBoxRec {
    double ElevMin = -90.0;
    double ElevMax = 90.0;
    double AzimMin = 0.0;
    double AzimMax = 360.0;
    int16_t PoleEdge = 0;
};
inline AltAzBoxRec ALTAZBOX;
