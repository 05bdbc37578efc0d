// Physical constants of the three satellite models.
#pragma once

// Sets EARTHCONST, SGP4CONST and HANDECONST (WGS-72 zonal harmonics as in Spacetrack Report No. 3;
// earth radii and minutes). Called once before any propagator.
void SGPINIT();
