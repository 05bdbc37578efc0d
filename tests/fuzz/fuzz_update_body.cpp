// Fuzz target: a downloaded element body, through the checks of the update (check_element_body) and,
// when it is taken, the merged file made of its sets, which must read back set for set as written.
#include <cstdlib>
#include <string>

#include "fuzz_harness.h"
#include "update/elementbody.h"
#include "update/mergesets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    ElementBody checked = check_element_body(body, "");
    if (!checked.Error.empty()) return 0;
    SetMerge merge;
    merge.add(std::move(checked.Sets));
    const std::string text = merged_text(merge.sets());
    // Only a type-3 set written as OMM CSV (which has no coefficient line) may come back otherwise.
    bool type3 = false, lines = true;
    for (const SourceSet& s : merge.sets()) {
        type3 = type3 || s.Entry.Fields.EphemType == 3;
        lines = lines && !s.Lines.empty();
    }
    if (!check_written(text, merge.sets()).empty() && !(type3 && !lines)) std::abort();
    return 0;
}
