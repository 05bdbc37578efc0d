#include "sgp/sgpinit.h"

#include <cmath>

#include "state/astro.h"
#include "state/sgp.h"

void SGPINIT() {
    const double xkmper = EARTHSCALE.EarthRadius;
    const double xj2 = 1.082616e-3;
    const double xj3 = -2.53881e-6;
    const double xj4 = -1.65597e-6;

    EARTHCONST.XJ2 = xj2;
    EARTHCONST.XJ3OJ2 = xj3 / xj2;
    EARTHCONST.XKE = 0.0743669161;

    SGP4CONST.CK2 = 0.5 * xj2;
    SGP4CONST.CK4 = -0.375 * xj4;
    SGP4CONST.QOMS2T = std::pow((120.0 - 78.0) / xkmper, 4);
    SGP4CONST.S = 1.0 + 78.0 / xkmper;
    SGP4CONST.TOTHRD = 2.0 / 3.0;
    SGP4CONST.XJ3 = xj3;

    HANDECONST.TOTHRD = 2.0 / 3.0;
    HANDECONST.XJ4 = xj4;
    HANDECONST.XJ4OJ22 = xj4 / (xj2 * xj2);
    HANDECONST.XJ5 = -2.1848e-7;
}
