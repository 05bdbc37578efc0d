// Fuzz target: land contour files, binary and text, through the land outlines of a horizon map (LAND).
// Odd-length inputs are drawn with the plot file open as well.
#include "fuzz_harness.h"
#include "graphics/pen.h"
#include "land/land.h"
#include "state/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    PLOTFILE.HPGLFile = "FUZZ.PLT";
    LANDOPTS.LandFiles = "FUZZ.LND";
    fuzz::map(ProjectionKind::Stereographic, 270.0, 5.0, 120.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("FUZZ.LND", data, size);
    const bool plot = size % 2 == 1;
    if (plot) {
        PENSTATE.HPGL = true;
        INITIALIZELASER();
    }
    LAND();
    if (plot) {
        CLOSELASER();
        PENSTATE.HPGL = false;
    }
    return 0;
}
