// The element update on the console: from the satellite menu's "U" and at the start of a run when
// UpdateAge asks for it.
#pragma once

#include <cstdint>

#include "update/update.h"

// Runs the update with a progress line on the given row (ESC cancels the transfer). After a change,
// every named slot is loaded (again) from the new file, so the slot list and the map footer show the
// new epochs and ages; a slot not found before is searched for again.
UpdateReport update_on_console(int16_t row);

// Writes the report's lines from the given row: failures in red, the summary in green. At most three
// rows: further failures are counted in the summary's row; a long URL is shortened in the middle.
void update_messages(const UpdateReport& report, int16_t row);

// The update at the start of a run (UpdateAge): progress and outcome on the bottom rows, a pause to
// read them unless a keystroke script runs.
void update_at_start();
