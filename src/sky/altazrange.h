// The part of the equatorial sphere that a horizon (Stereographic) map can show, and the azimuth
// and elevation box that its grid is drawn in.
#pragma once

#include <cstdint>
#include <string_view>

// Fills SKYRANGE and ALTAZBOX for the current Stereographic map. Needs PAGEFRAME, VIEWSCALE and
// ALTAZVIEW set and the site's sidereal time current.
void ALTAZRANGE();
// Edge letter of a frame border point: "T" top (iy = YMin), else "B" bottom, else "L" the screen's left
// edge (ix = XMax), else "R" the right edge (ix = XMin); a blank for a point on no edge.
char FINDCROSSCODE(int32_t ix, int32_t iy);
// Sets SKYRANGE.RAMin and RAMax from the edges where the 0 h hour circle crosses the frame (codes,
// at most four letters; with four only the first and fourth count) and the corner right ascensions
// c[0..3] (top left, bottom left, top right, bottom right; hours).
void CROSSDECODE(std::string_view codes, const double c[4]);
