// The element sets of a downloaded body or of the element file held, each with its epoch and, for
// 3-line text, its lines as written, so that a merged file can carry them unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sgp/elementreader.h"

struct SourceSet {
    ElementEntry Entry;    // as the element reader gives it (Error empty)
    double EpochJD = 0.0;  // Julian date (UT) of the epoch
    std::string Lines;     // 3-line text: the name line, line 1, line 2 (and the coefficient line), each
                           // ending in "\n"; empty for a set read from OMM
};

struct ElementBody {
    std::vector<SourceSet> Sets;
    std::string Error;  // why the body as a whole is refused; empty when it is taken
};

// A body from a source, checked strictly: an HTML page (by its content type or its first tag), a
// document that does not read, a set that cannot be used, a 3-line set whose lines are cut short or
// whose check digit is wrong, a line 1 or line 2 left over from a set cut off, a CSV body without its
// last line end, and a body with no set at all are refused, Error saying which.
ElementBody check_element_body(std::string_view body, std::string_view contentType);

// The usable sets of the element file held (sets that cannot be used are left out, nothing refused).
std::vector<SourceSet> usable_sets(std::string_view content);
