#include "sgp/sgpinit.h"

#include "state/constants.h"
#include "state/sgp.h"

static_assert(sgp_const::XKMPER == EARTHSCALE.EarthRadius, "the models' earth radius is the map's");

void SGPINIT() {}
