// Fuzz target: the city file, through the site search of the site menu (LOCALE) and the city-file line
// of the site it accepts (city_line). The search key is empty, so every line with a name matches; the
// scripted answers turn down the first (length mod 4) matches and accept the next one, and keep the
// estimated time zone.
#include "fuzz_harness.h"
#include "menu/sitemenu.h"
#include "state/script.h"
#include "state/settings.h"

namespace {
SettingsRec g_defaults;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    g_defaults = SETTINGS;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_file("FUZZ.CTY", data, size);
    SETTINGS = g_defaults;
    SETTINGS.CityFile = "FUZZ.CTY";
    SETTINGS.SiteName = "";
    static const char* const answers[] = {"Y@ENT", "n@Y@ENT", "n@n@ENT@ENT", "N@n@n@y@ENT"};
    KEYSCRIPT.ScriptLeft = answers[size % 4];
    bool taken = false, changed = true;
    LOCALE(taken, changed);
    if (taken) (void)city_line();
    KEYSCRIPT.ScriptLeft = "";
    return 0;
}
