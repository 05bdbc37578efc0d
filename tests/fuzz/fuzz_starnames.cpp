// Fuzz target: STARNAME.TXT, through the star labels of a map (LABELSTARS) and the object lookup by
// star name (OBJECTCOORDS). The input's length picks the map: a wide rectangular one in name mode
// (with the Pleiades cluster label), the same in Greek mode, a horizon map in Greek mode, and a polar
// map in name mode with the plot file open. The lookup text is the input's last eight bytes.
#include "fuzz_harness.h"
#include "graphics/pen.h"
#include "menu/objectlookup.h"
#include "sky/starnames.h"
#include "state/mapview.h"
#include "state/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    PLOTFILE.HPGLFile = "FUZZ.PLT";
    LABELOPTS.LabelMag = 8.0f;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("STARNAME.TXT", data, size);
    const int mode = static_cast<int>(size % 4);
    LABELOPTS.Greek = mode == 1 || mode == 2;
    switch (mode) {
        case 0:
        case 1: fuzz::map(ProjectionKind::Rectangular, 4.0, 20.0, 2.0); break;
        case 2: fuzz::map(ProjectionKind::Stereographic, 90.0, 40.0, 120.0); break;
        default: fuzz::map(ProjectionKind::Polar, 0.0, 90.0, 100.0); break;
    }
    const bool plot = mode == 3;
    if (plot) {
        PENSTATE.HPGL = true;
        INITIALIZELASER();
    }
    LABELSTARS(VIEWSCALE.SymbolScale);
    if (plot) {
        CLOSELASER();
        PENSTATE.HPGL = false;
    }
    const size_t n = size < 8 ? size : 8;
    double ra = 0, dec = 0;
    OBJECTCOORDS(std::string_view(reinterpret_cast<const char*>(data) + size - n, n), ra, dec);
    return 0;
}
