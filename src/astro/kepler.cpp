// Kepler's equation.
#include "astro/kepler.h"

#include <cmath>

#include "state/constants.h"

// Fixed-point iteration E = M + e sin E with e in degrees; converges for every e < 1 that the
// callers use (the planets' e is at most 0.21).
void KEPLER(double m, double e, double& ea) {
    const double eDeg = e * ANGLECONST.RadToDeg;
    double e0 = m;
    for (;;) {
        ea = m + eDeg * std::sin(e0 * ANGLECONST.DegToRad);
        if (std::fabs(ea - e0) < 1e-9) return;
        e0 = ea;
    }
}
