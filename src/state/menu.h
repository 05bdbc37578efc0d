// Run state of the menu subsystem: the re-centring tool. Its writers are named where it is declared
// (state/writers.h).
#pragma once

#include <cstdint>

#include "state/fixedtext.h"
#include "state/writers.h"

// Cross cursor and viewport box of the re-centring tool, in device pixels (column 0 at the left, row
// 0 at the top), with the map pixels saved under them so they can be erased without a redraw.
struct CursorViewRec {
    int16_t CursorX = 319, CursorY = 246;  // centre of the cross
    int16_t FrameLeft = 54, FrameRight = 584, FrameTop = 45, FrameBottom = 447;
    int16_t BoxLeft = 54, BoxRight = 584, BoxTop = 45, BoxBottom = 447;
    int16_t CursorSave[2][9] = {};  // under the horizontal and the vertical arm
    int16_t BoxSave[2][30] = {};    // under the corner marks of the left and of the right side
};
// Read by its writers only.
namespace records {
inline CursorViewRec CURSORVIEW;
}
#define CURSORVIEW VSP_WRITTEN_BY(records::CURSORVIEW, "menu")
