// Compiled by cmake/CheckWriters.cmake: a write to a settings record, which src/config may make and
// src/sky may not.
#include "state/settings.h"

void set_track_resolution() { TRACKTIME.TrackRes = 5; }
