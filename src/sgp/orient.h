// Pieces shared by the three propagators (internal to the sgp subsystem).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sgp/trig.h"
#include "state/sgp.h"

namespace sgp_detail {

// Newton iterations allowed for Kepler's equation. A valid element set converges in well under 20
// passes; the cap only stops a state that has no solution (a NaN from a degenerate set, for instance).
constexpr int KeplerCap = 200;

// Sine and cosine of d: a short Taylor series when |d| < 0.01 (error below 1e-17), inline; beyond it
// an out-of-line call to the kernels of fast_sincos without their reduction up to pi/4, else to
// fast_sincos itself. The propagators' rotations are nearly all by such small angles, and keeping the
// rest out of line keeps their code small enough for the processor's caches.
template <typename T>
inline void sincos_taylor(T d, T d2, T& s, T& c) {
    s = d + (d * d2) * (-1.0 / 6.0 + d2 * (1.0 / 120.0 - d2 * (1.0 / 5040.0)));
    c = 1.0 + d2 * (-0.5 + d2 * (1.0 / 24.0 - d2 * (1.0 / 720.0)));
}
[[gnu::noinline]] inline void sincos_beyond_taylor(double d, double& s, double& c) {
    if (std::fabs(d) <= 0.78) {
        const double d2 = d * d;
        s = sin_kernel(d, d2);
        c = cos_kernel(d2);
    } else {
        fast_sincos(d, s, c);
    }
}
[[gnu::always_inline]] inline void sincos_small(double d, double& s, double& c) {
    if (std::fabs(d) < 1e-2) {
        sincos_taylor(d, d * d, s, c);
    } else {
        sincos_beyond_taylor(d, s, c);
    }
}
// The same for both lanes of d.
[[gnu::noinline]] inline void sincos_beyond_taylor(Pair d, Pair& s, Pair& c) {
    double s0, c0, s1, c1;
    sincos_small(d[0], s0, c0);
    sincos_small(d[1], s1, c1);
    s = Pair{s0, s1};
    c = Pair{c0, c1};
}
[[gnu::always_inline]] inline void sincos_small(Pair d, Pair& s, Pair& c) {
    if (std::max(std::fabs(d[0]), std::fabs(d[1])) < 1e-2) {
        sincos_taylor(d, d * d, s, c);
    } else {
        sincos_beyond_taylor(d, s, c);
    }
}

// Sine and cosine of a + d from those of a (T double or Pair).
template <typename T>
[[gnu::always_inline]] inline void add_angle(T& s, T& c, T d) {
    T sd, cd;
    sincos_small(d, sd, cd);
    const T s1 = s * cd + c * sd;
    c = c * cd - s * sd;
    s = s1;
}

// Solves SGP's Kepler equation x - axn sin x + ayn cos x = u for x (E + omega) by Newton's method from
// x = u: passes continue while |correction| >= tol, and the last correction is not added. On return s
// and c are the sine and cosine of x.
// The eccentricity vector (axn, ayn) must have length at most 1, so the root lies within 1 of u. Plain
// Newton steps can run away at high eccentricity (e = 0.99 near perigee), so the root is kept
// bracketed and a step that would leave the bracket halves it instead; ordinary orbits never take such
// a step. The sine and cosine of each new iterate follow from the previous ones and the correction.
// Returns false when KeplerCap passes do not converge (only a NaN in the state does that).
inline bool solve_kepler(double u, double axn, double ayn, double tol, double& x, double& s, double& c) {
    x = u;
    fast_sincos(x, s, c);
    double lo = u - 1.0, hi = u + 1.0;
    for (int pass = 0; pass < KeplerCap; ++pass) {
        const double resid = u - ayn * c + axn * s - x;  // minus the Kepler function at x
        double d = resid / (1.0 - axn * c - ayn * s);
        if (resid > 0.0) {
            lo = x;
        } else if (resid < 0.0) {
            hi = x;
        }
        if (!(x + d > lo && x + d < hi) && resid != 0.0) d = 0.5 * (lo + hi) - x;
        const double ad = std::fabs(d);
        if (!(ad >= tol) && ad == ad) return true;
        x += d;
        add_angle(s, c, d);
    }
    return false;
}

// Solves SGP4's Kepler equation x - axn sin x + ayn cos x = u for x = E + omega, where u = lm + du: on
// entry s and c are sin lm and cos lm, on return sin x and cos x. The root is found as the offset
// w = x - u, so u needs no reduction to 0..2pi, and s and c follow each step by a rotation. The
// eccentricity vector (axn, ayn) must be shorter than 1, so |w| <= e < 1.
// The start is the third-order series in e (e sin M + e^2 sin M cos M + ...), taken at lm since du is
// small, or w = 0 where the series leaves |w| <= e. Below an eccentricity of 0.1 the passes are
// Newton's, and a pass whose correction is at most 1e-8 is the last: the next one would be below
// 1e-16 (Newton's error after the step is under e / 2(1 - e) times its square). Above 0.1 they take
// Halley's third-order step, and the last is the one at most 1e-6 (its error after the step is under
// about 20 times the cube of that, for e < 0.99). The root is kept bracketed, and a step that would
// leave the bracket halves it instead (ordinary orbits never take one). Returns false when KeplerCap
// passes do not converge (only a NaN in the state does that).
[[gnu::always_inline]] inline bool solve_kepler_sgp4(double axn, double ayn, double du, double& sinx, double& cosx) {
    double s = sinx, c = cosx;  // locals: the references might alias, which would keep them in memory
    const double elsq = axn * axn + ayn * ayn;
    const bool halley = elsq >= 0.01;
    const double last = halley ? 1e-6 : 1e-8;
    const double g = axn * s - ayn * c;  // e sin M
    const double h = axn * c + ayn * s;  // e cos M
    double w = g * (1.0 + h + h * h - 0.5 * g * g);
    if (!(w * w <= elsq)) w = 0.0;
    add_angle(s, c, du + w);
    double lo = -1.0, hi = 1.0;
    for (int pass = 0; pass < KeplerCap; ++pass) {
        const double esinx = axn * s - ayn * c;
        const double resid = esinx - w;                // minus the Kepler function at x
        const double slope = 1.0 - axn * c - ayn * s;  // its derivative
        double d = halley ? resid * slope / (slope * slope + 0.5 * resid * esinx) : resid / slope;
        if (resid > 0.0) {
            lo = w;
        } else if (resid < 0.0) {
            hi = w;
        }
        if (!(w + d > lo && w + d < hi) && resid != 0.0) d = 0.5 * (lo + hi) - w;
        if (std::fabs(d) <= last) {
            // The rotation by d to second order: the next term is below 2e-19.
            const double half = 0.5 * d * d;
            sinx = s + (c * d - s * half);
            cosx = c - (s * d + c * half);
            return true;
        }
        w += d;
        add_angle(s, c, d);
    }
    return false;
}

// Position r_k U and velocity rdot U + rfdot V from the osculating radius and the sines and cosines of
// the argument of latitude, the node and the inclination; stored in st (earth radii, earth radii per
// minute).
inline void orient_and_store(SatStateRec& st, double rk, double sinuk, double cosuk, double sinnok, double cosnok,
                             double sinik, double cosik, double rdot, double rfdot) {
    const double xmx = -sinnok * cosik;
    const double xmy = cosnok * cosik;
    const double ux = xmx * sinuk + cosnok * cosuk;
    const double uy = xmy * sinuk + sinnok * cosuk;
    const double uz = sinik * sinuk;
    const double vx = xmx * cosuk - cosnok * sinuk;
    const double vy = xmy * cosuk - sinnok * sinuk;
    const double vz = sinik * cosuk;
    st.X = rk * ux;
    st.Y = rk * uy;
    st.Z = rk * uz;
    st.XDot = rdot * ux + rfdot * vx;
    st.YDot = rdot * uy + rfdot * vy;
    st.ZDot = rdot * uz + rfdot * vz;
}

// The same from the angles themselves (radians).
inline void orient_and_store(SatStateRec& st, double rk, double uk, double nodek, double ik, double rdot,
                             double rfdot) {
    double sinuk, cosuk, sinnok, cosnok, sinik, cosik;
    fast_sincos(uk, sinuk, cosuk);
    fast_sincos(nodek, sinnok, cosnok);
    fast_sincos(ik, sinik, cosik);
    orient_and_store(st, rk, sinuk, cosuk, sinnok, cosnok, sinik, cosik, rdot, rfdot);
}

}  // namespace sgp_detail
