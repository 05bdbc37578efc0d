// Physical constants of the three satellite models.
#pragma once

// Kept for callers of the earlier interface: EARTHCONST, SGP4CONST and HANDECONST are constexpr records
// now (state/sgp.h), so there is nothing to initialise.
void SGPINIT();
