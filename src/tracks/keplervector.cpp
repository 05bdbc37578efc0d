#include <cmath>

#include "sgp/satmodel.h"
#include "tracks/findpass.h"

namespace {

// Stumpff functions C(z) and S(z), with the hyperbolic forms for z < 0. The sub-minute steps the search
// makes keep |z| below about 0.01, where the series (to z^6, the next term under 1e-17 of the sum) is
// both cheaper than the trigonometric forms and free of their cancellation.
void stumpff(double z, double& C, double& S) {
    if (std::fabs(z) < 0.01) {
        // 1/(2k)! and 1/(2k+1)! for k = 1..7, alternating in z.
        C = 1.0 / 2 -
            z * (1.0 / 24 -
                 z * (1.0 / 720 - z * (1.0 / 40320 - z * (1.0 / 3628800 - z * (1.0 / 479001600 - z / 87178291200.0)))));
        S = 1.0 / 6 -
            z * (1.0 / 120 -
                 z * (1.0 / 5040 -
                      z * (1.0 / 362880 - z * (1.0 / 39916800 - z * (1.0 / 6227020800 - z / 1307674368000.0)))));
    } else if (z > 0) {
        const double sz = std::sqrt(z);
        C = (1 - std::cos(sz)) / z;
        S = (sz - std::sin(sz)) / (z * sz);
    } else if (z < 0) {
        const double sz = std::sqrt(-z);
        C = (1 - std::cosh(sz)) / z;
        S = (std::sinh(sz) - sz) / (-z * sz);
    }
}

}  // namespace

void KEPLERVECTOR(double dt) { KEPLERVECTOR(SATMODEL.State, dt); }

void KEPLERVECTOR(SatStateRec& st, double dt) {
    constexpr double mu = 0.00553043822;  // Earth radii^3 per minute^2
    constexpr double sqmu = 0.074366916133;
    constexpr double rsqmu = 13.446839696990665;
    const double P[3] = {st.X, st.Y, st.Z};
    const double V[3] = {st.XDot, st.YDot, st.ZDot};
    const double p = std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]);
    const double s = P[0] * V[0] + P[1] * V[1] + P[2] * V[2];
    const double w = V[0] * V[0] + V[1] * V[1] + V[2] * V[2];
    const double hx = P[1] * V[2] - P[2] * V[1], hy = P[2] * V[0] - P[0] * V[2], hz = P[0] * V[1] - P[1] * V[0];
    const double c1 = (w - mu / p) / mu, c2 = -s / mu;
    const double e2 = c1 * c1 * p * p + c2 * c2 * w + 2 * c1 * c2 * s;
    const double a = (hx * hx + hy * hy + hz * hz) / ((1 - e2) * mu);

    double x = dt * sqmu / a;
    double z = 0, C = 0.5, S = 1.0 / 6.0;
    // Newton's method converges in a few steps for the sub-minute moves it is used for; the cap only
    // keeps a degenerate state from hanging the search.
    for (int iter = 0; iter < 100; ++iter) {
        z = x * x / a;
        stumpff(z, C, S);
        const double t = (s * rsqmu * x * x * C + (1 - p / a) * x * x * x * S + p * x) * rsqmu;
        if (std::fabs(t - dt) <= 1e-07) break;
        const double dtdx = (x * x * C + s * rsqmu * x * (1 - z * S) + p * (1 - z * C)) * rsqmu;
        x += (dt - t) / dtdx;
    }
    const double f = 1 - x * x * C / p;
    const double g = dt - x * x * x * S * rsqmu;
    double Pn[3];
    for (int k = 0; k < 3; ++k) Pn[k] = f * P[k] + g * V[k];
    const double pn = std::sqrt(Pn[0] * Pn[0] + Pn[1] * Pn[1] + Pn[2] * Pn[2]);
    const double fdot = sqmu / (pn * p) * x * (z * S - 1);
    const double gdot = 1 - x * x * C / pn;
    st.X = Pn[0];
    st.Y = Pn[1];
    st.Z = Pn[2];
    st.XDot = fdot * P[0] + gdot * V[0];
    st.YDot = fdot * P[1] + gdot * V[1];
    st.ZDot = fdot * P[2] + gdot * V[2];
}
