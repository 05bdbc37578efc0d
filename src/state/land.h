// Shared records of the land subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Records are added below this line.
