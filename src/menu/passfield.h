// The horizon field that holds a whole pass, for the automatic pointing of the satellite menu.
#pragma once

#include <cstdint>
#include <vector>

struct SkyDirection {
    double Az = 0.0;  // degrees from north through east
    double El = 0.0;  // degrees
};

struct PassField {
    double Azim = 0.0, Elev = 0.0;  // centre, degrees
    double SFOV = 0.0;              // field width, degrees
};

// A Stereographic field centred among the directions (the normalised mean of their unit vectors) wide
// enough that every one of them lies inside the map's frame, whose height is aspect times its width,
// with a margin; the width at most 180 degrees, so a pass that needs more is held only in part.
PassField field_holding(const std::vector<SkyDirection>& directions, double aspect);

// The directions of slot 1..10's accepted pass (its rise, culmination and end, and the great circles
// between them) found again by the pass search over the slot's window. False when the slot's set does
// not give that pass again.
bool pass_directions(int16_t slot, std::vector<SkyDirection>& directions);
