// Fuzz target: the keystroke script, through the key and line readers that consume it (GETKEY,
// GETSTRING). The input is the script (its first 100 characters, as the Script key keeps); its bytes,
// read in turn, choose whether the next token is taken as a key or as a line. Every token uses up at
// least its separator, so a script of 100 characters is used up within 101 reads.
#include <cstdlib>

#include "fuzz_harness.h"
#include "state/script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KEYSCRIPT.ScriptLeft = std::string_view(reinterpret_cast<const char*>(data), size);
    int reads = 0;
    while (!KEYSCRIPT.ScriptLeft.blank()) {
        if (++reads > 101) std::abort();  // the script is not being used up
        if (size > 0 && data[reads % size] & 1) {
            int16_t key = 0;
            GETKEY(key);
        } else {
            std::string line;
            GETSTRING(line, 40);
        }
    }
    return 0;
}
