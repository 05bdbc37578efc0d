// The projections' shared work buffer: whoever draws a batch of points (sky, land, tracks and the driver's
// mouse read-out) fills it and projects it through sky/transform; graphics clips and draws from it.
#pragma once

#include <cstdint>
#include "state/writers.h"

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
// Read by graphics.
namespace records {
inline PointBufRec POINTBUF;
}
#define POINTBUF VSP_WRITTEN_BY(records::POINTBUF, "sky land tracks driver")
