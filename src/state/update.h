// Shared records of the update subsystem: the element sources and the limits of their downloads, set
// by the configuration reader (config/configkeys.cpp holds their keys; the initialisers are their defaults) and read by the
// element update (src/update).
#pragma once

#include <array>
#include <string>

#include "state/fixedtext.h"

struct UpdateRec {
    std::array<std::string, 10> ElementURL;  // ElementURL(0..9): http:// or https:// sources, blank: none
    FixedText<100> ElementCA;                // CA bundle to verify the servers with; blank: the system's store
    double UpdateAge = 0.0;                  // days: update at the start of a run when older; 0 never
    double UpdateConnect = 20.0;             // seconds to connect to a source
    double UpdateTimeout = 300.0;            // seconds for the whole transfer of one source
    double UpdateMaxMB = 64.0;               // largest response taken from one source, megabytes
};
inline UpdateRec UPDATE;
