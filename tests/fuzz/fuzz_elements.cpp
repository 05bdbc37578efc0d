// Fuzz target: element files of every form (the loader recognises 3-line, CSV, XML and JSON by the
// content), through the element loader (EPHEM in reload mode) and SELECTELEMS. An input of even length
// is searched for a catalogue number no set has, so that every set of the file is decoded; one of odd
// length for an empty name, which the first usable set matches and which is then selected.
#include "fuzz_harness.h"
#include "menu/ephem.h"
#include "sgp/satmodel.h"
#include "sgp/selectelems.h"
#include "state/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("FUZZ.TLE", data, size);
    SETTINGS.EphemFile = "FUZZ.TLE";
    bool quit = false;
    SATLIST.NORAD[1] = size % 2 == 0 ? "99999" : "";
    SATLIST.SatName[1] = "";
    EPHEM(1, 1, quit);
    if (SATLIST.SatStatus[1] == SlotStatus::Loaded) {
        SatModel model;
        SELECTELEMS(model, 1);
    }
    SATLIST.SatStatus[1] = SlotStatus::Empty;
    return 0;
}
