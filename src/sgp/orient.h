// Pieces shared by the three propagators (internal to the sgp subsystem).
#pragma once

#include <cmath>
#include <cstdint>

#include "state/sgp.h"

namespace sgp_detail {

// Newton iterations allowed for Kepler's equation. A valid element set converges in well under 20
// passes; the cap only stops a state that has no solution (a NaN from a degenerate set, for instance).
constexpr int KeplerCap = 200;

// Solves Kepler's equation in the form used by SGP4 and SGP, x - axn sin x + ayn cos x = u, for x
// (E + omega) by Newton's method from x = u. Passes continue while |correction| > tol (SGP4) or
// >= tol (SGP); with applyLast the last correction is added to x. On return s and c are the sine and
// cosine of x (SGP) or of the iterate of the last pass (SGP4, as the report computes them).
// Returns false when KeplerCap passes do not converge.
inline bool solve_kepler(double u, double axn, double ayn, double tol, bool strict, bool applyLast,
                         double& x, double& s, double& c) {
    x = u;
    for (int pass = 0; pass < KeplerCap; ++pass) {
        s = std::sin(x);
        c = std::cos(x);
        const double d = (u - ayn * c + axn * s - x) / (1.0 - axn * c - ayn * s);
        const double ad = std::fabs(d);
        const bool more = strict ? ad > tol : ad >= tol;
        if (!more && ad == ad) {
            if (applyLast) x += d;
            return true;
        }
        x += d;
    }
    return false;
}

// Position r_k U and velocity rdot U + rfdot V from the osculating radius, argument of latitude, node
// and inclination; stored in SATSTATE (earth radii, earth radii per minute).
inline void orient_and_store(double rk, double uk, double nodek, double ik, double rdot, double rfdot) {
    const double sinuk = std::sin(uk), cosuk = std::cos(uk);
    const double sinik = std::sin(ik), cosik = std::cos(ik);
    const double sinnok = std::sin(nodek), cosnok = std::cos(nodek);
    const double xmx = -sinnok * cosik;
    const double xmy = cosnok * cosik;
    const double ux = xmx * sinuk + cosnok * cosuk;
    const double uy = xmy * sinuk + sinnok * cosuk;
    const double uz = sinik * sinuk;
    const double vx = xmx * cosuk - cosnok * sinuk;
    const double vy = xmy * cosuk - sinnok * sinuk;
    const double vz = sinik * cosuk;
    SATSTATE.X = rk * ux;
    SATSTATE.Y = rk * uy;
    SATSTATE.Z = rk * uz;
    SATSTATE.XDot = rdot * ux + rfdot * vx;
    SATSTATE.YDot = rdot * uy + rfdot * vy;
    SATSTATE.ZDot = rdot * uz + rfdot * vz;
}

}  // namespace sgp_detail
