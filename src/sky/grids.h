// Coordinate grids, drawn clipped to the map frame with a number where each line meets the frame:
// hour and declination lines (Rectangular), meridians and declination circles (Polar), azimuth lines,
// elevation circles and the horizon line (Stereographic). A spacing of 0 or less leaves its family out.
#pragma once

// drah: hour-line spacing in hours; ddec: declination spacing in degrees.
void RGRID(double drah, double ddec);
void PGRID(double drah, double ddec);
// daz, del: azimuth and elevation spacings in degrees. Needs ALTAZBOX from ALTAZRANGE.
void AGRID(double daz, double del);
