// Making an element set the current one that the propagators read.
#pragma once

#include <cstdint>

#include "sgp/elements.h"

// Copies slot 1..10 of ELEMSTORE into MEANELEMS, SATSTATE (epoch) and, for the HANDE model,
// HANDECOEF (from the coefficient line, or derived by PSUHAN); computes SATSTATE.Period, the apogee
// and perigee heights, SATTIMES.PerigeeRadius and MaxRate. A propagator must be initialised after it.
void SELECTELEMS(int16_t slot);

// The same for a set that is not in a slot (the all-satellite search).
void select_set(const ElementSet& set);

// True when TRACKTIME.Model selects HANDE (any value other than "SGP" and "SGP4").
bool model_is_hande();
