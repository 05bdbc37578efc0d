// Small helpers shared by the sgp tests: loading a set straight into SATMODEL.Elems and propagating it.
#pragma once

#include <cstdint>

#include "sgp/satmodel.h"

namespace sgptest {

constexpr double Xkmper = 6378.135;
constexpr double Deg = 0.0174532925199433;
constexpr double RevPerDay = 0.004363323129985824;  // rev/day -> rad/min

// Element values in file units (degrees, rev/day, rev/day^2 and rev/day^3 with the exponents applied).
struct Set {
    double incl, node, ecc, argp, manom, nrev, ndot2, nddot6, bstar;
};

inline void load(const Set& s) {
    SATMODEL.Elems = MeanElemsRec{};
    SATMODEL.Elems.Incl = s.incl * Deg;
    SATMODEL.Elems.Node = s.node * Deg;
    SATMODEL.Elems.Ecc = s.ecc;
    SATMODEL.Elems.ArgPerigee = s.argp * Deg;
    SATMODEL.Elems.MeanAnomaly = s.manom * Deg;
    SATMODEL.Elems.MeanMotion = s.nrev * RevPerDay;
    SATMODEL.Elems.NDot2 = s.ndot2 * 3.0300855069346e-06;
    SATMODEL.Elems.NDDot6 = s.nddot6 * 2.104226046482361e-09;
    SATMODEL.Elems.BStar = s.bstar;
}

// Position (km) and velocity (km/s) of SATMODEL.State.
struct Km {
    double x, y, z, vx, vy, vz;
};
inline Km state_km(const SatModel& m = SATMODEL) {
    const SatStateRec& s = m.State;
    return {s.X * Xkmper,           s.Y * Xkmper,           s.Z * Xkmper,
            s.XDot * Xkmper / 60.0, s.YDot * Xkmper / 60.0, s.ZDot * Xkmper / 60.0};
}

}  // namespace sgptest
