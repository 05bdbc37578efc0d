// Fuzz target: DEEPSKY.TXT, through the deep-sky overlay of a map (GALAXIES). The input's length picks
// the map and the labels: catalogue numbers on a rectangular map, popular names on a horizon map, and
// catalogue numbers on a polar map with the plot file open.
#include "fuzz_harness.h"
#include "graphics/pen.h"
#include "sky/deepsky.h"
#include "state/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    PLOTFILE.HPGLFile = "FUZZ.PLT";
    LABELOPTS.DeepMag = 30.0f;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("DEEPSKY.TXT", data, size);
    const int mode = static_cast<int>(size % 3);
    LABELOPTS.NGC = mode != 1;
    switch (mode) {
        case 0: fuzz::map(ProjectionKind::Rectangular, 12.0, 10.0, 24.0); break;
        case 1: fuzz::map(ProjectionKind::Stereographic, 180.0, 30.0, 150.0); break;
        default: fuzz::map(ProjectionKind::Polar, 0.0, -90.0, 120.0); break;
    }
    const bool plot = mode == 2;
    if (plot) {
        PENSTATE.HPGL = true;
        INITIALIZELASER();
    }
    GALAXIES();
    if (plot) {
        CLOSELASER();
        PENSTATE.HPGL = false;
    }
    return 0;
}
