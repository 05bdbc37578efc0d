// The map attributes menu: projection, centre, grid, field of view, title, planet labels and sizes,
// the horizon-map options and the angle notation.
#pragma once

#include <string_view>

// Returns on Return.
void MAPMENU();

// Reads a map-centre reply of a Rectangular or Polar map: "hours[:minutes[:seconds]], degrees[:minutes
// [:seconds]]" or decimal values. Returns 0 and sets ra (hours) and dec (degrees) when the reply is
// valid; 1 when the right ascension is missing or out of range, 2 when the declination is; the outputs
// are then unchanged.
int radec_reply(std::string_view text, double& ra, double& dec);
