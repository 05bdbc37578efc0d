// Run state of the intro subsystem: the title screen's animation. Its writers are named where it is
// declared (state/writers.h).
#pragma once

#include <cstdint>

#include "state/fixedtext.h"
#include "state/writers.h"

// Records are added below this line.

// The animation of the title screen, kept while it runs. Device pixels: column 0 at the left, row 0
// at the top.
struct IntroStateRec {
    int16_t StarX[1201] = {};  // pixel stars 1..1200
    int16_t StarY[1201] = {};
    int16_t Ring[41] = {};                // twinkle slots 1..40: the star blacked out there (0: none)
    int16_t Phase = -5;                   // twinkle phase p, a multiple of 5 in 0..35
    bool FirstPass = true;                // the ring has not gone round once yet
    float MeteorX = 0, MeteorY = 0;       // meteor position; (0, 0) when none is flying
    int16_t MeteorIX = 0, MeteorIY = 0;   // the pixel it is drawn at
    float MeteorDX = 0, MeteorDY = 0;     // velocity, pixels per frame
    int16_t Background[9] = {};           // the 3 x 3 pixels under the meteor, row by row
    int32_t T0 = 0;                       // start of the fades, hundredths of a second since midnight
    int16_t LastBlue = 0, LastGreen = 0;  // last values written to colours 1 and 2
};
// Read by its writers only.
namespace records {
inline IntroStateRec INTROSTATE;
}
#define INTROSTATE VSP_WRITTEN_BY(records::INTROSTATE, "intro")
