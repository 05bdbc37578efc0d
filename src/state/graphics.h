// Shared records of the graphics subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Records are added below this line.

// Pen state of the plot file. PenUp is true when the last pen command written lifted the pen (or none was
// written yet).
struct PenStateRec {
    int16_t PlotUnit = 13;
    bool HPGL = false;
    bool PenUp = true;
};
inline PenStateRec PENSTATE;

// Name of the HP-GL plot file.
struct PlotFileRec {
    FixedText<40> HPGLFile = "VSP48.PLT";
};
inline PlotFileRec PLOTFILE;
