// Making an element set the one a satellite model propagates.
#pragma once

#include <cstdint>

#include "sgp/elements.h"
#include "sgp/satmodel.h"

// Copies slot 1..10 of ELEMSTORE into m.Elems, m.State (epoch) and, for the HANDE model, m.Hande (from
// the coefficient line, or derived by PSUHAN); computes m.State.Period, the apogee and perigee heights,
// m.PerigeeRadius, m.MaxRate and m.DeepSpace. A propagator must be initialised after it (iflag set).
void SELECTELEMS(SatModel& m, int16_t slot);

// The element set slot 1..10 of ELEMSTORE holds, and storing one there (the coefficient line kept only
// for ephemeris type 3).
ElementSet slot_set(int16_t slot);
void store_slot_set(int16_t slot, const ElementSet& set);

// The same for a set that is not in a slot (the all-satellite search).
void select_set(SatModel& m, const ElementSet& set);

// True when TRACKTIME.Model selects HANDE (any value other than "SGP" and "SGP4").
bool model_is_hande();
