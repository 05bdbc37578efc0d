// Mean obliquity of the ecliptic.
#pragma once

// Mean obliquity of the ecliptic at a Julian date, degrees.
double mean_obliquity(double jd);
// Fills OBLIQUITY for EPOCHSET.TargetEquinox (Newcomb's obliquity, referred to 1900 January 0.5).
void SETOBLIQUITY();
