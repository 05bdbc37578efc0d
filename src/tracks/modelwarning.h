// The warning for a deep-space element set under a near-earth model.
#pragma once

#include <string>
#include <string_view>

#include "sgp/satmodel.h"

// Text of the warning for the set of satellite m (after SELECTELEMS or select_set) named name with
// catalogue number norad, when TRACKTIME.Model is a near-earth model (SGP or HANDE) and SGP4 would take
// its deep-space branch for the set; empty otherwise.
std::string near_earth_model_warning(const SatModel& m, std::string_view name, std::string_view norad);

// Shows that warning once per set and model in a run: in yellow on the console and on the message line
// of the graphics screen. True when it was shown now.
bool warn_near_model(const SatModel& m, std::string_view name, std::string_view norad);
