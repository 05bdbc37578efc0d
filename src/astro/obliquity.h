// Mean obliquity of the ecliptic.
#pragma once

// Fills OBLIQUITY for EPOCHSET.TargetEquinox (Newcomb's obliquity, referred to 1900 January 0.5).
void SETOBLIQUITY();
