// SGP4's deep-space branch, from the equations of Vallado, Crawford, Hujsak and Kelso, "Revisiting
// Spacetrack Report #3", AIAA 2006-6753 (their dscom, dsinit, dspace and dpper steps), in the AFSPC
// operation mode: the sidereal angle of the epoch from the 1970 formula, and the node kept in 0..2pi
// in Lyddane's form. Units: earth radii, minutes, radians.

#include "sgp/deepspace.h"

#include "sgp/orient.h"
#include "sgp/trig.h"

#include <array>
#include <cmath>

namespace sgp_detail {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// Earth rotation, radians per minute (7.29211514668855e-5 rad/s).
constexpr double Rptim = 4.37526908801129966e-3;

// Solar and lunar mean motions (radians per minute) and orbital eccentricities.
constexpr double Zns = 1.19459e-5, Zes = 0.01675;
constexpr double Znl = 1.5835218e-4, Zel = 0.05490;

// x modulo 2pi in 0..2pi.
double wrap(double x) { return wrap_2pi(x); }

// Greenwich sidereal angle at `epoch` days from 1950 January 0.0 (the 1970-based AFSPC formula).
double sidereal_1970(double epoch) {
    const double ts70 = epoch - 7305.0;
    const double ds70 = std::floor(ts70 + 1.0e-8);
    const double tfrac = ts70 - ds70;
    constexpr double c1 = 1.72027916940703639e-2;
    constexpr double thgr70 = 1.7321343856509374;
    constexpr double fk5r = 5.07551419432269442e-15;
    return wrap(thgr70 + c1 * ds70 + (c1 + TwoPi) * tfrac + ts70 * ts70 * fk5r);
}

// Quantities of the lunar-solar theory shared by the periodic coefficients and the secular rates,
// for one perturbing body (index 0 the Sun, 1 the Moon).
struct Body {
    double s1, s2, s3, s4, s5, s6, s7;
    double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

// dscom: the coefficients of both bodies for the orbit at the epoch.
// The periodic coefficients of one body from its intermediate quantities; ze is its eccentricity.
LunisolarTerms periodic_terms(const Body& s, double emsq, double ze) {
    LunisolarTerms c;
    c.e2 = 2.0 * s.s1 * s.s6;
    c.e3 = 2.0 * s.s1 * s.s7;
    c.i2 = 2.0 * s.s2 * s.z12;
    c.i3 = 2.0 * s.s2 * (s.z13 - s.z11);
    c.l2 = -2.0 * s.s3 * s.z2;
    c.l3 = -2.0 * s.s3 * (s.z3 - s.z1);
    c.l4 = -2.0 * s.s3 * (-21.0 - 9.0 * emsq) * ze;
    c.gh2 = 2.0 * s.s4 * s.z32;
    c.gh3 = 2.0 * s.s4 * (s.z33 - s.z31);
    c.gh4 = -18.0 * s.s4 * ze;
    c.h2 = -2.0 * s.s2 * s.z22;
    c.h3 = -2.0 * s.s2 * (s.z23 - s.z21);
    return c;
}

// One body's periodic perturbations of e, i, mean longitude, argument of perigee and node, from the
// functions of its true anomaly zf: f2 = sin^2 zf / 2 - 1/4, f3 = -sin zf cos zf / 2 and sin zf.
struct Periodics {
    double e, i, l, gh, h;
};
inline Periodics periodics_at(const LunisolarTerms& c, double f2, double f3, double sinzf) {
    return {c.e2 * f2 + c.e3 * f3, c.i2 * f2 + c.i3 * f3, c.l2 * f2 + c.l3 * f3 + c.l4 * sinzf,
            c.gh2 * f2 + c.gh3 * f3 + c.gh4 * sinzf, c.h2 * f2 + c.h3 * f3};
}

void common(const DeepEpoch& ep, DeepSetup& d, Body (&b)[2], double& sinim, double& cosim) {
    constexpr double c1ss = 2.9864797e-6, c1l = 4.7968065e-7;
    constexpr double zsinis = 0.39785416, zcosis = 0.91744867;
    constexpr double zcosgs = 0.1945905, zsings = -0.98088458;

    const double snodm = std::sin(ep.node0), cnodm = std::cos(ep.node0);
    const double sinomm = std::sin(ep.argp0), cosomm = std::cos(ep.argp0);
    sinim = std::sin(ep.i0);
    cosim = std::cos(ep.i0);
    const double emsq = ep.e0 * ep.e0;
    const double betasq = 1.0 - emsq;
    const double rtemsq = std::sqrt(betasq);

    // The Moon's orbit at the epoch.
    const double day = ep.epoch + 18261.5;
    const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, TwoPi);
    const double stem = std::sin(xnodce), ctem = std::cos(xnodce);
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    const double gam = 5.8351514 + 0.0019443680 * day;
    double zx = 0.39785416 * stem / zsinil;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    zx = std::atan2(zx, zy);
    zx = gam + zx - xnodce;
    const double zcosgl = std::cos(zx), zsingl = std::sin(zx);

    double zcosg = zcosgs, zsing = zsings, zcosi = zcosis, zsini = zsinis, zcosh = cnodm, zsinh = snodm;
    double cc = c1ss;
    const double xnoi = 1.0 / ep.n0;
    for (int body = 0; body < 2; ++body) {
        const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
        const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
        const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
        const double a8 = zsing * zsini;
        const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
        const double a10 = zcosg * zsini;
        const double a2 = cosim * a7 + sinim * a8;
        const double a4 = cosim * a9 + sinim * a10;
        const double a5 = -sinim * a7 + cosim * a8;
        const double a6 = -sinim * a9 + cosim * a10;

        const double x1 = a1 * cosomm + a2 * sinomm;
        const double x2 = a3 * cosomm + a4 * sinomm;
        const double x3 = -a1 * sinomm + a2 * cosomm;
        const double x4 = -a3 * sinomm + a4 * cosomm;
        const double x5 = a5 * sinomm;
        const double x6 = a6 * sinomm;
        const double x7 = a5 * cosomm;
        const double x8 = a6 * cosomm;

        Body& o = b[body];
        o.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
        o.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
        o.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
        o.z1 = 3.0 * (a1 * a1 + a2 * a2) + o.z31 * emsq;
        o.z2 = 6.0 * (a1 * a3 + a2 * a4) + o.z32 * emsq;
        o.z3 = 3.0 * (a3 * a3 + a4 * a4) + o.z33 * emsq;
        o.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
        o.z12 = -6.0 * (a1 * a6 + a3 * a5) + emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
        o.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
        o.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
        o.z22 = 6.0 * (a4 * a5 + a2 * a6) + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
        o.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
        o.z1 = o.z1 + o.z1 + betasq * o.z31;
        o.z2 = o.z2 + o.z2 + betasq * o.z32;
        o.z3 = o.z3 + o.z3 + betasq * o.z33;
        o.s3 = cc * xnoi;
        o.s2 = -0.5 * o.s3 / rtemsq;
        o.s4 = o.s3 * rtemsq;
        o.s1 = -15.0 * ep.e0 * o.s4;
        o.s5 = x1 * x3 + x2 * x4;
        o.s6 = x2 * x3 + x1 * x4;
        o.s7 = x2 * x4 - x1 * x3;

        // The Moon next.
        zcosg = zcosgl;
        zsing = zsingl;
        zcosi = zcosil;
        zsini = zsinil;
        zcosh = zcoshl * cnodm + zsinhl * snodm;
        zsinh = snodm * zcoshl - cnodm * zsinhl;
        cc = c1l;
    }

    d.zmol = wrap(4.7199672 + 0.22997150 * day - gam);
    d.zmos = wrap(6.2565837 + 0.017201977 * day);

    d.sun = periodic_terms(b[0], emsq, Zes);
    d.moon = periodic_terms(b[1], emsq, Zel);
}

// A cubic in the eccentricity, c[0] + c[1] e + c[2] e^2 + c[3] e^3, summed in that order.
using Cubic = std::array<double, 4>;
double cubic(const Cubic& c, double e) {
    const double e2 = e * e;
    return c[0] + c[1] * e + c[2] * e2 + c[3] * (e * e2);
}

// The eccentricity functions G of the half-day resonance, fitted piecewise: one cubic per function
// and range of e. G211 to G422: [0] for e <= 0.65, [1] above; G520: [0] for e <= 0.65, [1] up to
// 0.715, [2] above; G521, G532, G533: [0] below 0.7, [1] from 0.7.
constexpr Cubic G211[] = {{3.616, -13.2470, 16.2900, 0.0}, {-72.099, 331.819, -508.738, 266.724}};
constexpr Cubic G310[] = {{-19.302, 117.3900, -228.4190, 156.5910}, {-346.844, 1582.851, -2415.925, 1246.113}};
constexpr Cubic G322[] = {{-18.9068, 109.7927, -214.6334, 146.5816}, {-342.585, 1554.908, -2366.899, 1215.972}};
constexpr Cubic G410[] = {{-41.122, 242.6940, -471.0940, 313.9530}, {-1052.797, 4758.686, -7193.992, 3651.957}};
constexpr Cubic G422[] = {{-146.407, 841.8800, -1629.014, 1083.4350}, {-3581.690, 16178.110, -24462.770, 12422.520}};
constexpr Cubic G520[] = {{-532.114, 3017.977, -5740.032, 3708.2760},
                          {1464.74, -4664.75, 3763.64, 0.0},
                          {-5149.66, 29936.92, -54087.36, 31324.56}};
constexpr Cubic G521[] = {{-822.71072, 4568.6173, -8491.4146, 5337.524},
                          {-51752.104, 218913.95, -309468.16, 146349.42}};
constexpr Cubic G532[] = {{-853.66600, 4690.2500, -8624.7700, 5341.4}, {-40023.880, 170470.89, -242699.48, 115605.82}};
constexpr Cubic G533[] = {{-919.22770, 4988.6100, -9064.7700, 5542.21}, {-37995.780, 161616.52, -229838.20, 109377.94}};

// Coefficients of the half-day resonance (dsinit, irez 2): the eccentricity functions G and the
// inclination functions F of the resonant terms.
void half_day_coefficients(DeepSetup& d, double e, double sinim, double cosim, double nm, double aonv) {
    const double g201 = -0.306 - (e - 0.64) * 0.440;
    const int piece65 = e <= 0.65 ? 0 : 1;
    const int piece520 = e <= 0.65 ? 0 : (e > 0.715 ? 2 : 1);
    const int piece70 = e < 0.7 ? 0 : 1;
    const double g211 = cubic(G211[piece65], e), g310 = cubic(G310[piece65], e), g322 = cubic(G322[piece65], e);
    const double g410 = cubic(G410[piece65], e), g422 = cubic(G422[piece65], e), g520 = cubic(G520[piece520], e);
    const double g521 = cubic(G521[piece70], e), g532 = cubic(G532[piece70], e), g533 = cubic(G533[piece70], e);

    const double cosisq = cosim * cosim;
    const double sini2 = sinim * sinim;
    const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
    const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
    const double f441 = 35.0 * sini2 * f220;
    const double f442 = 39.3750 * sini2 * sini2;
    const double f522 = 9.84375 * sinim *
                        (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) + 0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
    const double f542 = 29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
    const double f543 = 29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));

    constexpr double root22 = 1.7891679e-6, root32 = 3.7393792e-7, root44 = 7.3636953e-9;
    constexpr double root52 = 1.1428639e-7, root54 = 2.1765803e-9;
    // Each coefficient: 3 n^2 / a^l for the term's degree l (aonv = 1/a), times its root (doubled for
    // the 44 and 54 terms), F and G.
    const double xno2 = nm * nm;
    const double t2 = 3.0 * xno2 * (aonv * aonv), t3 = t2 * aonv, t4 = t3 * aonv, t5 = t4 * aonv;
    d.d2201 = t2 * root22 * f220 * g201;
    d.d2211 = t2 * root22 * f221 * g211;
    d.d3210 = t3 * root32 * f321 * g310;
    d.d3222 = t3 * root32 * f322 * g322;
    d.d4410 = 2.0 * t4 * root44 * f441 * g410;
    d.d4422 = 2.0 * t4 * root44 * f442 * g422;
    d.d5220 = t5 * root52 * f522 * g520;
    d.d5232 = t5 * root52 * f523 * g532;
    d.d5421 = 2.0 * t5 * root54 * f542 * g521;
    d.d5433 = 2.0 * t5 * root54 * f543 * g533;
}

// Derivatives of the resonant mean longitude: xndt (dn/dt), xldot (dlambda/dt) and xnddt (d2n/dt2)
// at the integrator's state.
void resonance_rates(const DeepSetup& d, double& xndt, double& xldot, double& xnddt) {
    const double xli = d.xli;
    xldot = d.xni + d.xfact;
    if (d.irez != 2) {
        constexpr double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
        double s1, c1, s2, c2, s3, c3;
        fast_sincos(xli - fasx2, s1, c1);
        fast_sincos(2.0 * (xli - fasx4), s2, c2);
        fast_sincos(3.0 * (xli - fasx6), s3, c3);
        xndt = d.del1 * s1 + d.del2 * s2 + d.del3 * s3;
        xnddt = d.del1 * c1 + 2.0 * d.del2 * c2 + 3.0 * d.del3 * c3;
        xnddt = xnddt * xldot;
        return;
    }
    constexpr double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330, g54 = 4.4108898;
    const double xomi = d.argp0 + d.argpdot * d.atime;
    const double x2omi = xomi + xomi;
    const double x2li = xli + xli;
    // The ten terms' angles, their coefficients, and the factor of each in the second derivative.
    const double angle[10] = {x2omi + xli - g22,  xli - g22,         xomi + xli - g32, -xomi + xli - g32,
                              x2omi + x2li - g44, x2li - g44,        xomi + xli - g52, -xomi + xli - g52,
                              xomi + x2li - g54,  -xomi + x2li - g54};
    const double coef[10] = {d.d2201, d.d2211, d.d3210, d.d3222, d.d4410, d.d4422, d.d5220, d.d5232, d.d5421, d.d5433};
    constexpr double factor[10] = {1, 1, 1, 1, 2, 2, 1, 1, 2, 2};
    double sum_s = 0.0, sum_c = 0.0;
    for (int i = 0; i < 10; ++i) {
        double s, c;
        fast_sincos(angle[i], s, c);
        sum_s += coef[i] * s;
        sum_c += factor[i] * coef[i] * c;
    }
    xndt = sum_s;
    xnddt = sum_c * xldot;
}

}  // namespace

void deep_init(DeepSetup& d, const DeepEpoch& ep) {
    d = DeepSetup{};
    d.gsto = sidereal_1970(ep.epoch);
    d.n0 = ep.n0;
    d.argp0 = ep.argp0;
    d.argpdot = ep.argpdot;

    Body b[2];
    double sinim, cosim;
    common(ep, d, b, sinim, cosim);
    const Body& s = b[0];
    const Body& l = b[1];
    const double emsq = ep.e0 * ep.e0;

    // Lunar-solar secular rates (dsinit). The node terms are left out within 3 degrees of the equator.
    const bool equatorial = ep.i0 < 5.2359877e-2 || ep.i0 > Pi - 5.2359877e-2;
    const double ses = s.s1 * Zns * s.s5;
    const double sis = s.s2 * Zns * (s.z11 + s.z13);
    const double sls = -Zns * s.s3 * (s.z1 + s.z3 - 14.0 - 6.0 * emsq);
    const double sghs = s.s4 * Zns * (s.z31 + s.z33 - 6.0);
    double shs = equatorial ? 0.0 : -Zns * s.s2 * (s.z21 + s.z23);
    if (sinim != 0.0) shs = shs / sinim;
    const double sgs = sghs - cosim * shs;
    d.dedt = ses + l.s1 * Znl * l.s5;
    d.didt = sis + l.s2 * Znl * (l.z11 + l.z13);
    d.dmdt = sls - Znl * l.s3 * (l.z1 + l.z3 - 14.0 - 6.0 * emsq);
    const double sghl = l.s4 * Znl * (l.z31 + l.z33 - 6.0);
    const double shll = equatorial ? 0.0 : -Znl * l.s2 * (l.z21 + l.z23);
    d.domdt = sgs + sghl;
    d.dnodt = shs;
    if (sinim != 0.0) {
        d.domdt = d.domdt - cosim / sinim * shll;
        d.dnodt = d.dnodt + shll / sinim;
    }

    // Resonance by the mean motion: one revolution a day (1200 to 1800 minutes), or half a day
    // (8.26e-3 to 9.24e-3 rad/min) at an eccentricity of 0.5 or more.
    const double nm = ep.n0;
    if (nm > 0.0034906585 && nm < 0.0052359877) d.irez = 1;
    if (nm >= 8.26e-3 && nm <= 9.24e-3 && ep.e0 >= 0.5) d.irez = 2;
    if (d.irez == 0) return;

    const double theta = d.gsto;
    const double aonv = std::pow(nm / EARTHCONST.XKE, 2.0 / 3.0);
    if (d.irez == 2) {
        half_day_coefficients(d, ep.e0, sinim, cosim, nm, aonv);
        d.xlamo = wrap(ep.m0 + ep.node0 + ep.node0 - theta - theta);
        d.xfact = ep.mdot + d.dmdt + 2.0 * (ep.nodedot + d.dnodt - Rptim) - ep.n0;
    } else {
        constexpr double q22 = 1.7891679e-6, q31 = 2.1460748e-6, q33 = 2.2123015e-7;
        const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
        const double g310 = 1.0 + 2.0 * emsq;
        const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
        const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
        const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
        double f330 = 1.0 + cosim;
        f330 = 1.875 * f330 * f330 * f330;
        const double del1 = 3.0 * nm * nm * aonv * aonv;
        d.del2 = 2.0 * del1 * f220 * g200 * q22;
        d.del3 = 3.0 * del1 * f330 * g300 * q33 * aonv;
        d.del1 = del1 * f311 * g310 * q31 * aonv;
        d.xlamo = wrap(ep.m0 + ep.node0 + ep.argp0 - theta);
        const double xpidot = ep.argpdot + ep.nodedot;
        d.xfact = ep.mdot + xpidot - Rptim + d.dmdt + d.domdt + d.dnodt - ep.n0;
    }
    d.xli = d.xlamo;
    d.xni = ep.n0;
    d.atime = 0.0;
}

void deep_secular(DeepSetup& d, double t, double& em, double& argpm, double& inclm, double& mm, double& nodem,
                  double& nm) {
    em += d.dedt * t;
    inclm += d.didt * t;
    argpm += d.domdt * t;
    nodem += d.dnodt * t;
    mm += d.dmdt * t;
    if (d.irez == 0) return;

    // The resonance equations are integrated in steps of 720 minutes from the epoch (Euler-Maclaurin,
    // second order); the integrator restarts at the epoch when t lies behind it or on the other side.
    constexpr double step = 720.0, step2 = 259200.0;  // step^2 / 2
    if (d.atime == 0.0 || t * d.atime <= 0.0 || std::fabs(t) < std::fabs(d.atime)) {
        if (d.atime != 0.0) d.rates_valid = false;
        d.atime = 0.0;
        d.xni = d.n0;
        d.xli = d.xlamo;
    }
    const double delt = t > 0.0 ? step : -step;
    for (;;) {
        if (!d.rates_valid) {
            resonance_rates(d, d.xndt, d.xldot, d.xnddt);
            d.rates_valid = true;
        }
        if (!(std::fabs(t - d.atime) >= step)) break;
        d.xli = d.xli + d.xldot * delt + d.xndt * step2;
        d.xni = d.xni + d.xndt * delt + d.xnddt * step2;
        d.atime = d.atime + delt;
        d.rates_valid = false;
    }
    const double xndt = d.xndt, xldot = d.xldot, xnddt = d.xnddt;
    const double ft = t - d.atime;
    nm = d.xni + xndt * ft + xnddt * ft * ft * 0.5;
    const double xl = d.xli + xldot * ft + xndt * ft * ft * 0.5;
    const double theta = rem_2pi(d.gsto + t * Rptim);
    if (d.irez != 1) {
        mm = xl - 2.0 * nodem + 2.0 * theta;
    } else {
        mm = xl - nodem - argpm + theta;
    }
}

DeepPeriodic deep_periodic(const DeepSetup& d, double t, double em, double inclm, double nodem, double argpm,
                           double mm) {
    // The mean angles' sines and cosines first, all at once; the periodics then turn them by small
    // angles.
    Pair s1, c1, s2, c2;
    fast_sincos(Pair{inclm, nodem}, s1, c1);
    fast_sincos(Pair{argpm, mm + argpm}, s2, c2);
    const double sinim = s1[0], cosim = c1[0];
    double sinnm = s1[1], cosnm = c1[1];

    // The solar and the lunar terms, each from the body's mean anomaly at t.
    const Pair zm = {d.zmos + Zns * t, d.zmol + Znl * t};
    Pair sinzf, coszf;
    fast_sincos(zm, sinzf, coszf);
    {
        // zf = zm + 2 ze sin zm; 2 ze is at most 0.11, within the kernels' reach without a reduction.
        const Pair dz = Pair{2.0 * Zes, 2.0 * Zel} * sinzf;
        const Pair dz2 = dz * dz;
        const Pair sd = sin_kernel(dz, dz2), cd = cos_kernel(dz2);
        const Pair s1 = sinzf * cd + coszf * sd;
        coszf = coszf * cd - sinzf * sd;
        sinzf = s1;
    }
    const Pair f2 = 0.5 * sinzf * sinzf - 0.25;
    const Pair f3 = -0.5 * sinzf * coszf;
    const Periodics s = periodics_at(d.sun, f2[0], f3[0], sinzf[0]);
    const Periodics l = periodics_at(d.moon, f2[1], f3[1], sinzf[1]);
    const double pe = s.e + l.e;
    const double pinc = s.i + l.i;
    const double pl = s.l + l.l;
    const double pgh = s.gh + l.gh;
    const double ph = s.h + l.h;

    // The perturbed inclination's sine and cosine by a rotation of the mean one's, unless the sine
    // comes out much smaller than the mean one's (an orbit crossing 0 or 180 degrees): the rotation's
    // two terms then cancel and lose digits that the node's change below, divided by sin i, would
    // magnify, so that inclination takes a sine and cosine of its own.
    const double inclp = inclm + pinc;
    double sinip = sinim, cosip = cosim;
    add_angle(sinip, cosip, pinc);
    if (std::fabs(sinip) < 0.25 * std::fabs(sinim)) fast_sincos(inclp, sinip, cosip);
    // The node's and the perigee's changes; the mean longitude from the node moves by pl plus the
    // perigee's change.
    double dnode, domg;
    if (inclp >= 0.2) {
        dnode = ph / sinip;
        domg = pgh - cosip * dnode;
    } else {
        // Lyddane's form for small inclinations: the node from the components of the inclination
        // vector, kept within pi of the mean node in 0..2pi. The perigee then follows from the mean
        // longitude xls = M + omega + pl + pgh + (cos i - pinc sin i) node, which is unchanged:
        // omega' = omega + pgh - cos i (node' - node) - pinc sin i node.
        const double alfdp = sinip * sinnm + (ph * cosnm + pinc * cosip * sinnm);
        const double betdp = sinip * cosnm + (-ph * sinnm + pinc * cosip * cosnm);
        const double xnoh = wrap_2pi(nodem);
        double nodep = std::atan2(alfdp, betdp);
        if (nodep < 0.0) nodep += TwoPi;
        if (std::fabs(xnoh - nodep) > Pi) {
            if (nodep < xnoh) {
                nodep += TwoPi;
            } else {
                nodep -= TwoPi;
            }
        }
        dnode = nodep - xnoh;
        domg = pgh - cosip * dnode - pinc * sinip * xnoh;
    }
    add_angle(sinnm, cosnm, dnode);
    add_angle(s2, c2, Pair{domg, pl + domg});
    // A negative inclination is the positive one with the node moved by pi and the perigee back by pi
    // (so M + omega too).
    if (inclp < 0.0) return {em + pe, -sinip, cosip, {-s2[0], -c2[0], -s2[1], -c2[1], -sinnm, -cosnm}};
    return {em + pe, sinip, cosip, {s2[0], c2[0], s2[1], c2[1], sinnm, cosnm}};
}

}  // namespace sgp_detail
