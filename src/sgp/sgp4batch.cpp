// The near-earth SGP4 of sgp4.cpp written over vectors of instants with Highway, compiled for each x86
// target Highway knows and dispatched once at run time. Each lane follows the scalar routine's steps
// (the same reductions, the same bracketed Newton iteration for Kepler's equation); a lane that meets
// anything the scalar routine treats as an error, or an angle beyond the short reduction, is marked and
// propagated again by SGP4 itself, so errors and edge cases keep the scalar contract exactly.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sgp/sgp4batch.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

#include <algorithm>

#include "sgp/orient.h"
#include "sgp/sgp4.h"
#include "sgp/sgp4batch.h"
#include "sgp/trig.h"
#include "state/sgp.h"

#ifndef VSP_SGP4BATCH_PARAMS
#define VSP_SGP4BATCH_PARAMS
namespace sgp_batch {
// What one satellite's lanes share: its set-up and elements, and the constants the equations use.
struct Params {
    const sgp_detail::Sgp4Setup* k;
    const MeanElemsRec* el;
    double xke, ck2;
};
}  // namespace sgp_batch
#endif

HWY_BEFORE_NAMESPACE();
namespace sgp_batch {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

// sin and cos of x lane by lane, as fast_sincos; lanes beyond FastTrigLimit (or NaN) are marked in bad.
HWY_INLINE void vsincos(D d, V x, V& s, V& c, M& bad) {
    bad = hn::Or(bad, hn::Not(hn::Abs(x) < hn::Set(d, sgp_detail::FastTrigLimit)));
    const V k = hn::Round(x * hn::Set(d, sgp_detail::TwoOverPi));
    V r = hn::NegMulAdd(k, hn::Set(d, sgp_detail::PiO2Hi), x);
    r = hn::NegMulAdd(k, hn::Set(d, sgp_detail::PiO2Mid), r);
    r = hn::NegMulAdd(k, hn::Set(d, sgp_detail::PiO2Lo), r);
    const V r2 = r * r;
    V q = hn::Set(d, -1.0 / 1307674368000.0);
    q = hn::MulAdd(q, r2, hn::Set(d, 1.0 / 6227020800.0));
    q = hn::MulAdd(q, r2, hn::Set(d, -1.0 / 39916800.0));
    q = hn::MulAdd(q, r2, hn::Set(d, 1.0 / 362880.0));
    q = hn::MulAdd(q, r2, hn::Set(d, -1.0 / 5040.0));
    q = hn::MulAdd(q, r2, hn::Set(d, 1.0 / 120.0));
    q = hn::MulAdd(q, r2, hn::Set(d, -1.0 / 6.0));
    const V sr = hn::MulAdd(r * r2, q, r);
    V p = hn::Set(d, 1.0 / 20922789888000.0);
    p = hn::MulAdd(p, r2, hn::Set(d, -1.0 / 87178291200.0));
    p = hn::MulAdd(p, r2, hn::Set(d, 1.0 / 479001600.0));
    p = hn::MulAdd(p, r2, hn::Set(d, -1.0 / 3628800.0));
    p = hn::MulAdd(p, r2, hn::Set(d, 1.0 / 40320.0));
    p = hn::MulAdd(p, r2, hn::Set(d, -1.0 / 720.0));
    p = hn::MulAdd(p, r2, hn::Set(d, 1.0 / 24.0));
    const V cr = hn::NegMulAdd(r2, hn::NegMulAdd(r2, p, hn::Set(d, 0.5)), hn::Set(d, 1.0));
    // Quadrant k mod 4: 1 and 3 swap sine and cosine; 2 and 3 negate the sine, 1 and 2 the cosine.
    const V quad = hn::NegMulAdd(hn::Set(d, 4.0), hn::Floor(k * hn::Set(d, 0.25)), k);
    const M odd = hn::Or(quad == hn::Set(d, 1.0), quad == hn::Set(d, 3.0));
    const V s0 = hn::IfThenElse(odd, cr, sr);
    const V c0 = hn::IfThenElse(odd, sr, cr);
    s = hn::IfThenElse(quad >= hn::Set(d, 2.0), hn::Neg(s0), s0);
    c = hn::IfThenElse(hn::And(quad >= hn::Set(d, 1.0), quad <= hn::Set(d, 2.0)), hn::Neg(c0), c0);
}

// Sine and cosine of a + dlt from those of a (sgp_detail::add_angle): the Taylor series for small dlt.
HWY_INLINE void vadd_angle(D d, V& s, V& c, V dlt, M& bad) {
    V sd, cd;
    if (hn::AllTrue(d, hn::Abs(dlt) < hn::Set(d, 1e-2))) {
        const V d2 = dlt * dlt;
        const V one = hn::Set(d, 1.0);
        sd = dlt * hn::NegMulAdd(d2 * hn::Set(d, 1.0 / 6.0),
                                 hn::NegMulAdd(d2 * hn::Set(d, 1.0 / 20.0),
                                               hn::NegMulAdd(d2, hn::Set(d, 1.0 / 42.0), one), one),
                                 one);
        cd = hn::NegMulAdd(
            d2 * hn::Set(d, 0.5),
            hn::NegMulAdd(d2 * hn::Set(d, 1.0 / 12.0), hn::NegMulAdd(d2, hn::Set(d, 1.0 / 30.0), one), one), one);
    } else {
        vsincos(d, dlt, sd, cd, bad);
    }
    const V s1 = hn::MulAdd(s, cd, c * sd);
    c = hn::NegMulAdd(s, sd, c * cd);
    s = s1;
}

// The secular and drag terms of the lanes of t: what the periodic terms start from.
struct SecularLanes {
    V xnode;           // right ascension of the node
    V a, e;            // semi-major axis and eccentricity
    V sinomg, cosomg;  // of the argument of perigee
    V lm;              // mean longitude
};

// Secular gravity and atmospheric drag at the lanes of t (minutes from the epoch).
HWY_INLINE SecularLanes secular_lanes(D d, const Params& p, V t, M& bad) {
    const sgp_detail::Sgp4Setup& k = *p.k;
    const MeanElemsRec& el = *p.el;
    auto S = [&](double x) { return hn::Set(d, x); };
    SecularLanes s;
    const V xmdf = hn::MulAdd(S(k.mdot), t, S(el.MeanAnomaly));
    const V omgadf = hn::MulAdd(S(k.argpdot), t, S(el.ArgPerigee));
    const V tsq = t * t;
    s.xnode = hn::MulAdd(S(k.xnodcf), tsq, hn::MulAdd(S(k.nodedot), t, S(el.Node)));
    V omega = omgadf, xmp = xmdf;
    V tempa = hn::NegMulAdd(S(k.c1), t, S(1.0));
    V tempe = S(el.BStar * k.c4) * t;
    V templ = S(k.t2cof) * tsq;
    V sinxmp, cosxmp;
    vsincos(d, xmdf, sinxmp, cosxmp, bad);
    if (!k.simple) {
        const V delomg = S(k.omgcof) * t;
        const V dm = hn::MulAdd(S(k.eta), cosxmp, S(1.0));
        const V delm = S(k.xmcof) * (dm * dm * dm - S(k.delmo));
        const V temp = delomg + delm;
        xmp = xmdf + temp;
        omega = omgadf - temp;
        vadd_angle(d, sinxmp, cosxmp, temp, bad);
        const V tcube = tsq * t;
        const V tfour = t * tcube;
        tempa = tempa - S(k.d2) * tsq - S(k.d3) * tcube - S(k.d4) * tfour;
        tempe = tempe + S(el.BStar * k.c5) * (sinxmp - S(k.sinmo));
        templ = templ + S(k.t3cof) * tcube + tfour * hn::MulAdd(t, S(k.t5cof), S(k.t4cof));
    }
    s.a = S(k.a0dp) * tempa * tempa;
    s.e = S(el.Ecc) - tempe;
    bad = hn::Or(bad, hn::Not(s.e < S(1.0)));
    bad = hn::Or(bad, s.e < S(-0.001));
    s.e = hn::Max(s.e, S(1e-6));
    vsincos(d, omega, s.sinomg, s.cosomg, bad);
    s.lm = hn::MulAdd(S(k.n0dp), templ, xmp + omega);
    return s;
}

// The long-period periodics: the components of the eccentricity vector and the mean argument of
// latitude they give.
struct LongPeriodLanes {
    V axn, ayn;  // eccentricity vector
    V elsq;      // its square length
    V capu;      // mean argument of latitude in [0, 2pi)
};

HWY_INLINE LongPeriodLanes long_period_lanes(D d, const Params& p, const SecularLanes& s, M& bad) {
    auto S = [&](double x) { return hn::Set(d, x); };
    const sgp_detail::InclinationTerms& inc = p.k->inc;
    LongPeriodLanes l;
    const V e = s.e;
    l.axn = e * s.cosomg;
    const V temp = S(1.0) / (s.a * hn::NegMulAdd(e, e, S(1.0)));
    l.ayn = hn::MulAdd(e, s.sinomg, temp * S(inc.aycof));
    const V xll = temp * S(inc.xlcof) * l.axn;
    l.elsq = hn::MulAdd(l.axn, l.axn, l.ayn * l.ayn);
    bad = hn::Or(bad, hn::Not(l.elsq < S(1.0)));
    const V tp = S(sgp_detail::TrigTwoPi);
    const V ux = s.lm + xll;
    l.capu = hn::NegMulAdd(tp, hn::Trunc(ux / tp), ux);
    l.capu = hn::IfThenElse(l.capu < S(0.0), l.capu + tp, l.capu);
    return l;
}

// Kepler's equation for E + omega, lane by lane until each converges: its sine and cosine. A lane that
// does not converge within the scalar routine's cap is marked in bad. K vectors of lanes are solved side
// by side: each pass's division and sine-cosine step wait on the pass before, so independent vectors
// in one loop keep the processor busy. A vector whose lanes are all done takes further passes as no
// change at all (its steps are zero), so every lane ends exactly as when solved alone.
template <std::size_t K>
HWY_INLINE void kepler_lanes(D d, const LongPeriodLanes* const (&l)[K], V (&sinepw)[K], V (&cosepw)[K],
                             M* const (&bad)[K]) {
    auto S = [&](double x) { return hn::Set(d, x); };
    V x[K], lo[K], hi[K];
    M done[K];
    for (std::size_t j = 0; j < K; ++j) {
        x[j] = l[j]->capu;
        vsincos(d, x[j], sinepw[j], cosepw[j], *bad[j]);
        lo[j] = l[j]->capu - S(1.0);
        hi[j] = l[j]->capu + S(1.0);
        done[j] = *bad[j];
    }
    auto all_done = [&] {
        for (std::size_t j = 0; j < K; ++j)
            if (!hn::AllTrue(d, done[j])) return false;
        return true;
    };
    for (int pass = 0; pass < sgp_detail::KeplerCap && !all_done(); ++pass) {
        for (std::size_t j = 0; j < K; ++j) {
            const V capu = l[j]->capu, axn = l[j]->axn, ayn = l[j]->ayn;
            const V resid = capu - ayn * cosepw[j] + axn * sinepw[j] - x[j];
            V dx = resid / (S(1.0) - axn * cosepw[j] - ayn * sinepw[j]);
            lo[j] = hn::IfThenElse(resid > S(0.0), x[j], lo[j]);
            hi[j] = hn::IfThenElse(resid < S(0.0), x[j], hi[j]);
            const V nx = x[j] + dx;
            const M outside = hn::AndNot(hn::And(nx > lo[j], nx < hi[j]), hn::Not(resid == S(0.0)));
            dx = hn::IfThenElse(outside, S(0.5) * (lo[j] + hi[j]) - x[j], dx);
            const V ad = hn::Abs(dx);
            const M converged = hn::AndNot(done[j], hn::AndNot(ad > S(1e-10), ad == ad));
            // A lane that converges keeps its sine and cosine and takes the last correction.
            x[j] = hn::IfThenElse(done[j], x[j], x[j] + dx);
            done[j] = hn::Or(done[j], converged);
            const V step = hn::IfThenElseZero(hn::Not(done[j]), dx);
            vadd_angle(d, sinepw[j], cosepw[j], step, *bad[j]);
        }
    }
    for (std::size_t j = 0; j < K; ++j) *bad[j] = hn::Or(*bad[j], hn::Not(done[j]));
}

// The short-period periodics and the orientation: the six state components from the solved Kepler
// equation (sine and cosine of E + omega).
HWY_INLINE void short_period_lanes(D d, const Params& p, const SecularLanes& s, const LongPeriodLanes& l, V sinepw,
                                   V cosepw, V (&st)[6], M& bad) {
    auto S = [&](double x) { return hn::Set(d, x); };
    const sgp_detail::InclinationTerms& inc = p.k->inc;
    const V a = s.a, axn = l.axn, ayn = l.ayn, elsq = l.elsq;

    // Preliminary quantities.
    const V ecose = hn::MulAdd(axn, cosepw, ayn * sinepw);
    const V esine = hn::MulSub(axn, sinepw, ayn * cosepw);
    const V pl = a * (S(1.0) - elsq);
    const V r = a * (S(1.0) - ecose);
    const V invr = S(1.0) / r;
    const V sqrta = hn::Sqrt(a);
    const V betal = hn::Sqrt(S(1.0) - elsq);
    const V rdot = S(p.xke) * sqrta * esine * invr;
    const V rfdot = S(p.xke) * sqrta * betal * invr;
    V temp = esine / (S(1.0) + betal);
    const V aor = a * invr;
    const V cosu = aor * (cosepw - axn + ayn * temp);
    const V sinu = aor * (sinepw - ayn - axn * temp);
    const V eps = hn::MulAdd(sinu, sinu, cosu * cosu) - S(1.0);
    const V unorm = hn::IfThenElse(hn::Abs(eps) < S(1e-6), S(1.0) - eps * hn::NegMulAdd(S(0.375), eps, S(0.5)),
                                   S(1.0) / hn::Sqrt(S(1.0) + eps));
    V sinuk = sinu * unorm, cosuk = cosu * unorm;
    const V sin2u = S(2.0) * sinuk * cosuk;
    const V cos2u = hn::MulSub(S(2.0) * cosuk, cosuk, S(1.0));
    temp = S(1.0) / pl;
    const V temp1 = S(p.ck2) * temp;
    const V temp2 = temp1 * temp;

    // Short-period periodics.
    const V rk = hn::MulAdd(S(0.5) * temp1 * S(inc.x1mth2), cos2u,
                            r * (S(1.0) - S(1.5) * temp2 * betal * S(inc.x3thm1)));
    const V duk = S(-0.25) * temp2 * S(inc.x7thm1) * sin2u;
    const V xnodek = hn::MulAdd(S(1.5) * temp2 * S(inc.cosi), sin2u, s.xnode);
    const V dik = S(1.5) * temp2 * S(inc.cosi * inc.sini) * cos2u;
    const V xn = S(p.xke) / (a * sqrta);
    const V rdotk = rdot - xn * temp1 * S(inc.x1mth2) * sin2u;
    const V rfdotk = hn::MulAdd(xn * temp1, hn::MulAdd(S(inc.x1mth2), cos2u, S(1.5 * inc.x3thm1)), rfdot);

    vadd_angle(d, sinuk, cosuk, duk, bad);
    V sinik = S(inc.sini), cosik = S(inc.cosi);
    vadd_angle(d, sinik, cosik, dik, bad);
    V sinnok, cosnok;
    vsincos(d, xnodek, sinnok, cosnok, bad);

    // Orientation.
    const V xmx = hn::Neg(sinnok) * cosik;
    const V xmy = cosnok * cosik;
    const V ux_ = hn::MulAdd(xmx, sinuk, cosnok * cosuk);
    const V uy = hn::MulAdd(xmy, sinuk, sinnok * cosuk);
    const V uz = sinik * sinuk;
    const V vx = hn::MulSub(xmx, cosuk, cosnok * sinuk);
    const V vy = hn::MulSub(xmy, cosuk, sinnok * sinuk);
    const V vz = sinik * cosuk;
    st[0] = rk * ux_;
    st[1] = rk * uy;
    st[2] = rk * uz;
    st[3] = hn::MulAdd(rdotk, ux_, rfdotk * vx);
    st[4] = hn::MulAdd(rdotk, uy, rfdotk * vy);
    st[5] = hn::MulAdd(rdotk, uz, rfdotk * vz);
}

// Propagates K vectors of lanes of t (minutes from the epoch) side by side and writes their six state
// components; lanes that must go through the scalar routine are set in bad.
template <std::size_t K>
HWY_INLINE void near_earth_lanes(D d, const Params& p, const V (&t)[K], V (&st)[K][6], M (&bad)[K]) {
    SecularLanes s[K];
    LongPeriodLanes l[K];
    for (std::size_t j = 0; j < K; ++j) {
        bad[j] = hn::Not(t[j] == t[j]);
        s[j] = secular_lanes(d, p, t[j], bad[j]);
        l[j] = long_period_lanes(d, p, s[j], bad[j]);
    }
    V sinepw[K], cosepw[K];
    const LongPeriodLanes* lp[K];
    M* bp[K];
    for (std::size_t j = 0; j < K; ++j) lp[j] = &l[j], bp[j] = &bad[j];
    kepler_lanes<K>(d, lp, sinepw, cosepw, bp);
    for (std::size_t j = 0; j < K; ++j) short_period_lanes(d, p, s[j], l[j], sinepw[j], cosepw[j], st[j], bad[j]);
}

// Propagates the K vectors of instants from t[i] on (the last instant repeated past n) into out and
// redo.
template <std::size_t K>
HWY_INLINE void near_earth_block(D d, const Params& p, const double* t, size_t i, size_t n, StateVector* out,
                                 uint8_t* redo) {
    const size_t lanes = hn::Lanes(d);
    constexpr size_t most = HWY_MAX_BYTES / sizeof(double);
    HWY_ALIGN double tb[most];
    HWY_ALIGN double sb[6][most];
    HWY_ALIGN double bb[most];
    V tv[K];
    for (std::size_t j = 0; j < K; ++j) {
        for (size_t k = 0; k < lanes; ++k) tb[k] = t[std::min(i + j * lanes + k, n - 1)];
        tv[j] = hn::Load(d, tb);
    }
    V st[K][6];
    M bad[K];
    near_earth_lanes<K>(d, p, tv, st, bad);
    for (std::size_t j = 0; j < K; ++j) {
        const size_t at = i + j * lanes;
        if (at >= n) break;
        const size_t m = std::min(lanes, n - at);
        for (int c = 0; c < 6; ++c) hn::Store(st[j][c], d, sb[c]);
        hn::Store(hn::VecFromMask(d, bad[j]), d, bb);
        for (size_t k = 0; k < m; ++k) {
            redo[at + k] = bb[k] != 0.0 ? 1 : 0;
            if (!redo[at + k]) out[at + k] = {sb[0][k], sb[1][k], sb[2][k], sb[3][k], sb[4][k], sb[5][k]};
        }
    }
}

// Propagates t[0..n) into out; sets redo[i] for the instants the scalar routine must take. Three vectors
// of instants at a time while there are more than two vectors' worth left (a fourth gains nothing),
// then what is left in one block.
void NearEarthBatch(const Params& p, const double* t, size_t n, StateVector* out, uint8_t* redo) {
    const D d;
    const size_t lanes = hn::Lanes(d);
    size_t i = 0;
    for (; i + 2 * lanes < n; i += 3 * lanes) near_earth_block<3>(d, p, t, i, n, out, redo);
    if (i + lanes < n) near_earth_block<2>(d, p, t, i, n, out, redo);
    else if (i < n) near_earth_block<1>(d, p, t, i, n, out, redo);
}

}  // namespace HWY_NAMESPACE
}  // namespace sgp_batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <vector>

namespace sgp_batch {
HWY_EXPORT(NearEarthBatch);
}  // namespace sgp_batch

bool batch_vectorised() {
    static const bool wide = (hwy::SupportedTargets() & (HWY_AVX2 | HWY_AVX3)) != 0;
    return wide;
}

namespace {

// One instant through the scalar SGP4, into out and err.
void scalar_one(SatModel& m, int16_t& iflag, double t, StateVector& out, int16_t& err) {
    SGP4(m, iflag, t, err);
    if (err == 0) {
        const SatStateRec& s = m.State;
        out = {s.X, s.Y, s.Z, s.XDot, s.YDot, s.ZDot};
    }
}

}  // namespace

void propagate_batch(SatModel& m, int16_t& iflag, const double* tsince, std::size_t n, StateVector* out, int16_t* err,
                     BatchPath path) {
    if (n == 0) return;
    // A set not yet set up takes its first instant through the scalar routine, which runs the set-up
    // and tells a refused set; after that every instant may go into the vector lanes.
    std::size_t first = 0;
    if (iflag != 0) {
        scalar_one(m, iflag, tsince[0], out[0], err[0]);
        if (err[0] == 1) {
            for (std::size_t i = 1; i < n; ++i) err[i] = 1;
            return;
        }
        first = 1;
    }
    const bool vector = path == BatchPath::Auto && batch_vectorised() && !m.Sgp4.deep && n - first > 1;
    if (!vector) {
        for (std::size_t i = first; i < n; ++i) scalar_one(m, iflag, tsince[i], out[i], err[i]);
        return;
    }
    const sgp_batch::Params p{&m.Sgp4, &m.Elems, EARTHCONST.XKE, SGP4CONST.CK2};
    // Lane marks on the stack for the short batches of the pass search.
    uint8_t small[64];
    std::vector<uint8_t> large(n - first > sizeof small ? n - first : 0);
    uint8_t* redo = large.empty() ? small : large.data();
    HWY_DYNAMIC_DISPATCH(sgp_batch::NearEarthBatch)(p, tsince + first, n - first, out + first, redo);
    std::size_t last = n;  // the last instant whose state m.State should hold
    for (std::size_t i = first; i < n; ++i) {
        if (redo[i - first]) {
            scalar_one(m, iflag, tsince[i], out[i], err[i]);
        } else {
            err[i] = 0;
        }
        if (err[i] == 0) last = i;
    }
    if (first == 1 && err[0] == 0 && last == n) last = 0;
    // m.State ends as after the scalar calls in turn: the last successful instant's state.
    if (last < n) {
        SatStateRec& s = m.State;
        const StateVector& v = out[last];
        s.X = v.x, s.Y = v.y, s.Z = v.z, s.XDot = v.xdot, s.YDot = v.ydot, s.ZDot = v.zdot;
    }
}
#endif  // HWY_ONCE
