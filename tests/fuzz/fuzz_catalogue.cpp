// Fuzz target: the star catalogue and its catalogue-number index, through the index of zones
// (INDEXSTAR), the star pass of a map (plot_sky_stars) and the lookup by catalogue number
// (OBJECTCOORDS). Input: one byte n, then the catalogue's bytes, then n index records of 5 bytes
// (as many as fit). The input's length picks the map: rectangular over 0 h, polar, or a horizon map,
// with proper motion on the first two.
#include <string>

#include "fuzz_harness.h"
#include "menu/objectlookup.h"
#include "sky/catalog.h"
#include "sky/stars.h"
#include "state/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

namespace {

// Catalogue number of a 5-byte index record, as the lookup decodes it.
int32_t index_number(const uint8_t* r) { return int32_t(r[0]) * 10000 + int16_t(uint16_t(r[1] | (r[2] << 8))); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t indexBytes = static_cast<size_t>(data[0]) * 5;
    if (indexBytes > size - 1) indexBytes = (size - 1) / 5 * 5;
    const size_t catalogueBytes = size - 1 - indexBytes;
    fuzz::write_file("FUZZ.DAT", data + 1, catalogueBytes);
    fuzz::write_file("FUZZ.IDX", data + 1 + catalogueBytes, indexBytes);
    SETTINGS.StarFile = "FUZZ.DAT";
    INDEXSTAR();

    const int mode = static_cast<int>(size % 3);
    REDUCTIONS.ProperMotion = mode != 2;
    switch (mode) {
        case 0: fuzz::map(ProjectionKind::Rectangular, 0.5, 0.0, 6.0); break;
        case 1: fuzz::map(ProjectionKind::Polar, 0.0, 90.0, 140.0); break;
        default: fuzz::map(ProjectionKind::Stereographic, 0.0, 45.0, 180.0); break;
    }
    plot_sky_stars();

    double ra = 0, dec = 0;
    if (indexBytes >= 5) {
        const uint8_t* first = data + 1 + catalogueBytes;
        const uint8_t* last = first + indexBytes - 5;
        OBJECTCOORDS(std::to_string(index_number(first)), ra, dec);
        OBJECTCOORDS(std::to_string(index_number(last)), ra, dec);
    }
    return 0;
}
