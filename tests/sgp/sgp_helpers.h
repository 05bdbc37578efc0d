// Small helpers shared by the sgp tests: loading a set straight into MEANELEMS and propagating it.
#pragma once

#include <cstdint>

#include "state/sgp.h"

namespace sgptest {

constexpr double Xkmper = 6378.135;
constexpr double Deg = 0.0174532925199433;
constexpr double RevPerDay = 0.004363323129985824;  // rev/day -> rad/min

// Element values in file units (degrees, rev/day, rev/day^2 and rev/day^3 with the exponents applied).
struct Set {
    double incl, node, ecc, argp, manom, nrev, ndot2, nddot6, bstar;
};

inline void load(const Set& s) {
    MEANELEMS = MeanElemsRec{};
    MEANELEMS.Incl = s.incl * Deg;
    MEANELEMS.Node = s.node * Deg;
    MEANELEMS.Ecc = s.ecc;
    MEANELEMS.ArgPerigee = s.argp * Deg;
    MEANELEMS.MeanAnomaly = s.manom * Deg;
    MEANELEMS.MeanMotion = s.nrev * RevPerDay;
    MEANELEMS.NDot2 = s.ndot2 * 3.0300855069346e-06;
    MEANELEMS.NDDot6 = s.nddot6 * 2.104226046482361e-09;
    MEANELEMS.BStar = s.bstar;
}

// Position (km) and velocity (km/s) of SATSTATE.
struct Km {
    double x, y, z, vx, vy, vz;
};
inline Km state_km() {
    return {SATSTATE.X * Xkmper, SATSTATE.Y * Xkmper, SATSTATE.Z * Xkmper,
            SATSTATE.XDot * Xkmper / 60.0, SATSTATE.YDot * Xkmper / 60.0, SATSTATE.ZDot * Xkmper / 60.0};
}

}  // namespace sgptest
