// Run state of the land subsystem: the work state of one LAND call. Its writers are named where it is
// declared (state/writers.h).
#pragma once

#include <cstdint>

#include "state/fixedtext.h"
#include "state/writers.h"

// Work state of one LAND call: the file being read and the batch of contour points in POINTBUF.
struct LandWorkRec {
    FixedText<70> Remaining;  // file names not yet taken
    FixedText<70> FileName;   // the current file
    bool LastFile = false;
    bool Binary = false;                     // kind of the current file
    int16_t Code = 0;                        // curve code of a binary file
    int16_t N = 0;                           // points in the batch, 1..300
    double SiteX = 0, SiteY = 0, SiteZ = 0;  // the site, Earth radii, Earth-fixed
    double Theta = 0;                        // Greenwich sidereal angle, radians
    double Lat = 0, Lon = 0, Height = 0;     // current point: degrees, degrees east, km
    double Azim = 0, Elev = 0;               // current point as seen from the site, degrees
    bool NewCurve = false;                   // a point read from the file waits to start the next curve
    bool BufferFull = false;
    bool Hidden[301] = {};  // batch point k lies beyond the curve of the Earth, below the horizon
};
// Read by its writers only.
namespace records {
inline LandWorkRec LANDWORK;
}
#define LANDWORK VSP_WRITTEN_BY(records::LANDWORK, "land")
