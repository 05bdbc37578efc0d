// The search for the next pass of the current satellite over the site that meets the elevation,
// range, lighting and time-of-day constraints, located to the second.
#pragma once

#include <cstdint>

#include "state/sgp.h"
#include "tracks/passrecord.h"

// Searches from SATTIMES.SatJD(slot) (the map instant when it is not set) for SearchDur days (slot
// 1..10, after SELECTELEMS), or over the track window of slot 0 for the all-satellite search. Slot 1..10: progress and the question for each
// pass on the console; an accepted pass goes into the slot's SatJD, SatDur, PeakAz, PeakElev and
// SatStatus LoadedWithPass. Slot 0: the first pass is taken, its times go into slot 0 and, when record is given,
// the pass is described there. found: a pass was located; abort: ESC was pressed.
void FINDPASS(int16_t slot, bool& found, bool& abort, PassRecord* record = nullptr);

// Moves the position and velocity of SATMODEL.State, or of st, dt minutes on the two-body orbit through
// them (universal variables; Earth radii and minutes).
void KEPLERVECTOR(double dt);
void KEPLERVECTOR(SatStateRec& st, double dt);
