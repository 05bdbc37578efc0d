// Sine, cosine and angle wrapping for the propagators' inner loops. The library's sincos and fmod handle
// any argument; the propagators' angles are at most a few thousand radians, where a short reduction and
// a polynomial do the same work in a fraction of the time. Within 1e5 radians the results agree with the
// library's to a unit or two in the last place; beyond that, and for NaN or infinity, the library is used.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace sgp_detail {

constexpr double TrigTwoPi = 6.283185307179586476925;

// Largest |x| (radians) the short reduction below serves.
constexpr double FastTrigLimit = 1e5;

// pi/2 in parts for the reduction x - k pi/2 (Cody and Waite): the first has 33 significant bits, so
// that k times it is exact for |k| < 2^20 and x - k PiO2Hi is exact too; the second is the rest, and
// the rounding of k times it stays below 1e-21 for |x| < FastTrigLimit.
constexpr double PiO2Hi = 1.57079632673412561417e+00;
constexpr double PiO2Mid = 6.07710050630396597660e-11;
constexpr double PiO2Lo = 2.02226624879595063154e-21;
constexpr double PiO2Rest = PiO2Mid + PiO2Lo;
constexpr double TwoOverPi = 6.36619772367581382433e-01;

// Rounds to the nearest whole number by the addition of 1.5 * 2^52 (valid for |x| < 2^51).
inline double round_near(double x) {
    constexpr double shifter = 6755399441055744.0;
    return (x + shifter) - shifter;
}

// Two doubles in one SSE2 register (a vector extension of GCC and clang): where the propagators need the
// sines and cosines of two independent angles, one set of instructions serves both, and the
// arithmetic of each lane is exactly that of the scalar routine.
using Pair = double __attribute__((vector_size(16)));
using PairBits = uint64_t __attribute__((vector_size(16)));

// Taylor kernels on |r| <= pi/4: the first neglected term is below 5e-17, under half a unit in the last
// place of the result. The series in r^2 is summed in pairs (Estrin's scheme) rather than by Horner's
// rule, which halves the chain of dependent multiplications and additions. T is double or Pair.
template <typename T>
inline T sin_kernel(T r, T r2) {
    const T r4 = r2 * r2;
    const T p01 = -1.0 / 6.0 + r2 * (1.0 / 120.0);
    const T p23 = -1.0 / 5040.0 + r2 * (1.0 / 362880.0);
    const T p45 = -1.0 / 39916800.0 + r2 * (1.0 / 6227020800.0);
    const double p6 = -1.0 / 1307674368000.0;
    const T q = (p01 + r4 * p23) + (r4 * r4) * (p45 + r4 * p6);
    return r + (r * r2) * q;
}
template <typename T>
inline T cos_kernel(T r2) {
    const T r4 = r2 * r2;
    const T p01 = 1.0 / 24.0 - r2 * (1.0 / 720.0);
    const T p23 = 1.0 / 40320.0 - r2 * (1.0 / 3628800.0);
    const T p45 = 1.0 / 479001600.0 - r2 * (1.0 / 87178291200.0);
    const double p6 = 1.0 / 20922789888000.0;
    const T q = (p01 + r4 * p23) + (r4 * r4) * (p45 + r4 * p6);
    return 1.0 - r2 * (0.5 - r2 * q);
}

// s = sin x, c = cos x for |x| < FastTrigLimit; T is double (Bits uint64_t) or Pair (Bits PairBits).
template <typename T, typename Bits>
[[gnu::always_inline]] inline void sincos_reduced(T x, T& s, T& c) {
    // k = x 2/pi rounded; the low bits of the shifted sum are those of k (two's complement).
    constexpr double shifter = 6755399441055744.0;
    const T shifted = x * TwoOverPi + shifter;
    const T k = shifted - shifter;
    const Bits quadrant = std::bit_cast<Bits>(shifted);
    const T r = (x - k * PiO2Hi) - k * PiO2Rest;
    const T r2 = r * r;
    const Bits sr = std::bit_cast<Bits>(sin_kernel(r, r2));
    const Bits cr = std::bit_cast<Bits>(cos_kernel(r2));
    // Quadrant k mod 4: 0 (sin r, cos r), 1 (cos r, -sin r), 2 (-sin r, -cos r), 3 (-cos r, sin r). Chosen
    // with masks, not branches: the quadrant of successive calls is close to random, so a branch on it
    // would be mispredicted half the time.
    const Bits odd = 0 - (quadrant & 1);
    s = std::bit_cast<T>(((sr & ~odd) | (cr & odd)) ^ ((quadrant & 2) << 62));
    c = std::bit_cast<T>(((cr & ~odd) | (sr & odd)) ^ (((quadrant + 1) & 2) << 62));
}

// s = sin x, c = cos x.
[[gnu::always_inline]] inline void fast_sincos(double x, double& s, double& c) {
    if (!(std::fabs(x) < FastTrigLimit)) {
        ::sincos(x, &s, &c);
        return;
    }
    sincos_reduced<double, uint64_t>(x, s, c);
}

// The same for both lanes of x.
[[gnu::always_inline]] inline void fast_sincos(Pair x, Pair& s, Pair& c) {
    if (!(std::fabs(x[0]) < FastTrigLimit && std::fabs(x[1]) < FastTrigLimit)) {
        double s0, c0, s1, c1;
        fast_sincos(x[0], s0, c0);
        fast_sincos(x[1], s1, c1);
        s = Pair{s0, s1};
        c = Pair{c0, c1};
        return;
    }
    sincos_reduced<Pair, PairBits>(x, s, c);
}

inline double fast_sin(double x) {
    double s, c;
    fast_sincos(x, s, c);
    return s;
}
inline double fast_cos(double x) {
    double s, c;
    fast_sincos(x, s, c);
    return c;
}

// The whole number at or below y, without a library call for |y| < 2^51.
inline double floor_near(double y) {
    if (!(std::fabs(y) < 2251799813685248.0)) return std::floor(y);
    const double t = round_near(y);
    return t > y ? t - 1.0 : t;
}

// x reduced to [0, 2pi) through floor, for finite x; the rounding of the product leaves an error of a unit
// in the last place of x, far below what the propagators resolve.
inline double wrap_2pi(double x) {
    double r = x - TrigTwoPi * floor_near(x * (1.0 / TrigTwoPi));
    if (r >= TrigTwoPi) r -= TrigTwoPi;  // x just below a multiple of 2pi
    return r < 0.0 ? r + TrigTwoPi : r;
}

// x modulo 2pi with the sign of x, as fmod gives it.
inline double rem_2pi(double x) {
    const double y = x * (1.0 / TrigTwoPi);
    return x - TrigTwoPi * (y < 0.0 ? -floor_near(-y) : floor_near(y));
}

}  // namespace sgp_detail
