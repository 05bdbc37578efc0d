#include "sgp/hande.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "sgp/orient.h"
#include "state/constants.h"
#include "state/sgp.h"

double SEREXP(double x) {
    const double ax = std::fabs(x);
    if (ax > 0.75) return 1.0 / x;
    if (ax > 0.01) return (1.0 - std::exp(-100.0 * x * x)) / x;
    // Power series of the same function: sum of (-1)^(k+1) 100^k x^(2k-1) / k!.
    const double q = 100.0 * x * x;
    double term = 100.0 * x;
    double sum = 0.0;
    for (int k = 1; k <= 20; ++k) {
        sum += term;
        term = -term * q / (k + 1);
        if (std::fabs(term) < 1e-10 * ax || std::fabs(term) < 1e-24) break;
    }
    return sum;
}

namespace {

// Passes allowed for the semi-major-axis iteration of PSUHAN; it converges in a handful.
constexpr int AxisCap = 100;

// 1/s, or 0 for an equatorial orbit (the terms that divide by sin i are dropped there).
double inv_sin(double s) { return std::fabs(s) > 1e-4 ? 1.0 / s : 0.0; }

}  // namespace

void PSUHAN(SatModel& m) {
    const double xj2 = EARTHCONST.XJ2, xj4 = HANDECONST.XJ4, xj5 = HANDECONST.XJ5;
    const double xke = EARTHCONST.XKE;
    const double n0 = m.Elems.MeanMotion;
    const double e0 = m.Elems.Ecc;
    const double i0 = m.Elems.Incl;
    const double node0 = m.Elems.Node;
    const double w0 = m.Elems.ArgPerigee;
    const double m0 = m.Elems.MeanAnomaly;

    const double th = std::cos(i0), th2 = th * th, th4 = th2 * th2;
    const double s = std::sin(i0);
    const double b2 = 1.0 - e0 * e0;
    const double b = std::sqrt(b2);
    const double b3 = b2 * b, b4 = b2 * b2, b7 = b4 * b3, b8 = b4 * b4;
    const double e0sq = e0 * e0;

    // Semi-major axis of the theory from the mean motion as read.
    const double d58 = 0.75 * xj2 * (3.0 * th2 - 1.0) / b3;
    const double d60 = 3.0 / 128.0 * xj2 * xj2 / b7 *
                       (16.0 * b - 15.0 + 25.0 * b2 + (30.0 - 96.0 * b - 90.0 * b2) * th2 +
                        (105.0 + 144.0 * b + 25.0 * b2) * th4);
    const double d68 = 45.0 / 128.0 * xj4 / b7 * e0sq * (30.0 * th2 - 3.0 - 35.0 * th4);
    const double a1 = std::pow(xke / n0, 2.0 / 3.0);
    double a = a1;
    for (int pass = 0; pass < AxisCap; ++pass) {
        const double asq = a * a;
        const double next = a1 * std::pow(1.0 + d58 / asq + (d60 + d68) / (asq * asq), 2.0 / 3.0);
        const bool done = std::fabs(next - a) < 1e-12;
        a = next;
        if (done) break;
    }
    const double n = xke / (a * std::sqrt(a));
    m.Elems.MeanMotion = n;

    // Secular rates with the new mean motion.
    const double asq = a * a, a4 = asq * asq;
    const double da0 = 0.75 * xj2 * (5.0 * th2 - 1.0) / b4;
    const double db0 = 3.0 / 128.0 * xj2 * xj2 / b8 *
                       (24.0 * b - 35.0 + 25.0 * b2 + (90.0 - 192.0 * b - 126.0 * b2) * th2 +
                        (385.0 + 360.0 * b + 45.0 * b2) * th4);
    const double db8 = 15.0 / 128.0 * xj4 / b8 *
                       (9.0 * b2 - 21.0 + (270.0 - 126.0 * b2) * th2 - (385.0 - 189.0 * b2) * th4);
    m.Elems.ArgPerigeeRate = n * (da0 / asq + (db0 + db8) / a4);
    const double dc0 = -1.5 * xj2 * th / (asq * b4);
    const double dc8 = 3.0 / 32.0 * xj2 * xj2 / (a4 * b8) *
                       (12.0 * b - 5.0 + 9.0 * b2 + (-35.0 - 36.0 * b - 5.0 * b2) * th2) * th;
    const double dd0 = 15.0 / 32.0 * xj4 / (a4 * b8) * (5.0 - 3.0 * b2) * th * (7.0 * th2 - 3.0);
    m.Elems.NodeRate = n * (dc0 + dc8 + dd0);

    // Drag coefficients.
    m.Hande.C9 = n0 - n;
    m.Hande.C1 = m.Hande.C2 = m.Hande.C4 = m.Hande.C5 = m.Hande.C6 = 0.0;
    m.Hande.C3 = -4.0 / 3.0 * m.Elems.NDot2 * e0 * b2 / n0;

    // Long-period corrections at the epoch.
    const double p = a * b2;
    const double sx = SEREXP(1.0 - 5.0 * th2);
    const double tt = th4 * sx;
    const double k5 = xj5 / (xj2 * p * p * p);
    const double k3 = 0.5 * EARTHCONST.XJ3OJ2 / p;
    const double e10 = 0.625 * k5 * (1.0 - 9.0 * th2 - 24.0 * tt);
    const double e18 = 3.75 * k5 * (3.0 + 16.0 * th2 * sx + 40.0 * tt * sx);
    const double e28 = 0.0625 * xj2 / (p * p) * (1.0 - 11.0 * th2 - 40.0 * tt);
    const double e30 = 0.3125 * xj4 / (xj2 * p * p) * (1.0 - 3.0 * th2 - 8.0 * tt);
    const double cw = std::cos(w0), sw = std::sin(w0);
    const double rs = inv_sin(s);
    const double onepth = std::max(1.0 + th, 1.5e-12);
    const double dnode = -((e10 + k3) * rs + e18 * s) * e0 * th * cw;
    const double de = (e28 + e30) * e0 * b2 * std::cos(2.0 * w0) - (e10 + k3) * b2 * s * sw;
    const double di = -(e0 * th * rs) * de;
    const double edw = -(e10 + k3) * (s - e0sq * th2 * rs) * cw - (e28 + e30) * e0 * std::sin(2.0 * w0) +
                       (e18 * th2 - 6.25 * e10) * e0sq * s * cw +
                       35.0 / 192.0 * k5 * e0sq * s * (1.0 - 5.0 * th2 - 16.0 * tt) * std::cos(3.0 * w0);
    const double dl = -(0.5 * k3 * (3.0 + 5.0 * th) / onepth + (5.5 + th / onepth) * e10 + e18 * th * (1.0 - th)) * e0 *
                      s * cw;

    const double x = (e0 + de) * cw - edw * sw;
    const double y = (e0 + de) * sw + edw * cw;
    m.Elems.Ecc = std::sqrt(x * x + y * y);
    m.Elems.ArgPerigee = FMOD2P(std::atan2(y, x));
    m.Elems.Node = node0 + dnode;
    m.Elems.Incl = i0 + di;
    m.Elems.MeanAnomaly = FMOD2P(m0 + w0 + node0 + dl - m.Elems.Node - m.Elems.ArgPerigee);
}

namespace {

bool init_hande(SatModel& m) {
    const MeanElemsRec& el = m.Elems;
    const HandeCoefRec& hc = m.Hande;
    const double n0 = el.MeanMotion;
    const double e0 = el.Ecc;
    // e0 = 1 is refused too: it makes beta0 zero, and the drag terms divide by it.
    if (!(e0 > 0.0 && e0 < 1.0 && n0 > 0.0)) return false;

    const double xj2 = EARTHCONST.XJ2, j42 = HANDECONST.XJ4OJ22;
    sgp_detail::HandeSetup k;
    const double a1 = std::pow(EARTHCONST.XKE / n0, 2.0 / 3.0);
    const double b02 = 1.0 - e0 * e0;
    k.b0 = std::sqrt(b02);
    k.th = std::cos(el.Incl);
    k.th2 = k.th * k.th;
    k.s = std::sin(el.Incl);
    k.s2 = 1.0 - k.th2;
    const double p0 = a1 * b02;
    k.q5 = 1.0 - 5.0 * k.th2;
    k.x3 = 3.0 * k.th2 - 1.0;
    k.cw0 = std::cos(el.ArgPerigee);
    k.sw0 = std::sin(el.ArgPerigee);

    // J2 secular-rate factors applied to the drag polynomials.
    const double k2 = xj2 / (p0 * p0);
    const double g = 1.5 * n0 * k2;
    k.wdot2 = -0.5 * g * k.q5;
    k.nodedot2 = -g * k.th;
    k.mdot2 = 0.5 * g * k.b0 * k.x3;

    // Long-period coefficients.
    const double sx = SEREXP(k.q5);
    const double k4 = -k2 * sx / 8.0;
    const double c = k4 * (14.0 - 15.0 * k.s2 + (30.0 - 35.0 * k.s2) * j42);
    const double k3 = 0.5 * EARTHCONST.XJ3OJ2 / p0;
    const double e1 = e0 > 1e-4 ? k3 * k.s / e0 : 0.0;
    const double e2 = k.s > 1e-4 ? -4.0 * k3 * e0 * sx / k.s : 0.0;
    const double e0sq = e0 * e0;
    k.le1 = c * e0 * b02 * k.s2;
    k.le2 = -k3 * b02 * k.s;
    k.li1 = -c * e0sq * k.s * k.th;
    k.li2 = k3 * e0 * k.th;
    k.lw1 = ((1.0 - 4.5 * k.s2) * e0sq - k.s2) * c + k4 * e0sq * k.s2 * (-5.0 * j42 - 1.0);
    k.lw2 = e2 + 35.0 * k3 * e0 * k.s * k.th2 * sx - e1;
    k.ln1 = 5.0 * k4 * e0sq * k.th * k.s2 * (7.0 * j42 + 3.0) - e0sq * k.th * c;
    k.ln2 = -k3 * e0 * k.s * (15.0 * k.th + 4.0 / std::max(1.0 + k.th, 1.5e-12)) * sx - e2;
    k.lm1 = c * k.b0 * k.s2 + k4 * e0sq * k.s2 * (63.5 * k.s2 - 75.0 - (158.84375 * k.s2 - 138.0) * e0sq) / k.b0;
    const double es2 = e0sq * k.s2;
    k.lm2 = 1.6875 * k4 * es2 * es2 / k.b0;
    k.lm3 = e1 - k3 * e0 * (4.0 * k.b0 + 1.0 / (1.0 + k.b0)) * k.s;

    // Drag coefficients.
    const double g1 = -e0 * hc.C3 / b02;
    const double g2 = -(hc.C3 * hc.C3 + 2.0 * e0 * hc.C4 * b02) / (b02 * b02);
    const double h1 = 14.0 * el.NDot2 / (3.0 * n0);
    const double h2 = (8.0 * el.NDot2 * h1 + 42.0 * el.NDDot6) / (3.0 * n0);
    k.dm2 = (h1 - 3.0 * g1) / 2.0;
    k.dw2 = (h1 - 4.0 * g1) / 2.0;
    k.dm3 = (2.0 * h1 * (-3.0 * g1) + h2 + 12.0 * g1 * g1 - 3.0 * g2) / 6.0;
    k.dw3 = (2.0 * h1 * (-4.0 * g1) + h2 + 20.0 * g1 * g1 - 4.0 * g2) / 6.0;
    m.Hnd = k;
    return true;
}

}  // namespace

void HANDE(SatModel& sat, int16_t& iflag, double tsince, int16_t& ierr) {
    ierr = prop_error::Ok;
    if (!model_ready(sat, iflag, ierr, init_hande)) return;
    const sgp_detail::HandeSetup& k = sat.Hnd;
    const MeanElemsRec& el = sat.Elems;
    const HandeCoefRec& hc = sat.Hande;
    const double n0 = el.MeanMotion, n2 = el.NDot2, n3 = el.NDDot6;
    const double t = tsince;
    const double pi = ANGLECONST.Pi;

    const double n = n0 + (2.0 * n2 + (3.0 * n3 + (4.0 * hc.C1 + 5.0 * hc.C2 * t) * t) * t) * t;
    if (!(n > 0.0)) {
        ierr = prop_error::Refused;
        return;
    }

    // Drag polynomials and long-period terms.
    const double dmdrag = (n2 + (n3 + (hc.C1 + hc.C2 * t) * t) * t) * t * t;
    const double es = el.Ecc + (hc.C3 + (hc.C4 + hc.C5 * t) * t) * t;
    const double dm = (k.dm2 + k.dm3 * t) * t * t;
    const double dw = (k.dw2 + k.dw3 * t) * t * t;
    const double ws = el.ArgPerigee + el.ArgPerigeeRate * t;
    const double cws = std::cos(ws), sws = std::sin(ws);
    const double dc2 = cws * cws - k.cw0 * k.cw0;
    const double dsc = sws * cws - k.sw0 * k.cw0;
    const double dc = cws - k.cw0;
    const double ds = sws - k.sw0;
    const double d3 = sws * cws * cws * cws - k.sw0 * k.cw0 * k.cw0 * k.cw0;
    double e = es + k.le1 * dc2 + k.le2 * ds;
    double incl = el.Incl + hc.C6 * t + k.li1 * dc2 + k.li2 * ds;
    double w = ws + k.lw1 * dsc + k.lw2 * dc + dw * k.wdot2;
    double node = el.Node + el.NodeRate * t + k.ln1 * dsc + k.ln2 * dc + dw * k.nodedot2;
    double m = el.MeanAnomaly + (n0 + hc.C9) * t + dmdrag + k.lm1 * dsc + k.lm2 * d3 + k.lm3 * dc + dm * k.mdot2;
    if (incl < 0.0) {
        incl = -incl;
        node += pi;
        w -= pi;
    }
    m = FMOD2P(m);
    w = FMOD2P(w);
    node = FMOD2P(node);

    const double a = std::pow(EARTHCONST.XKE / n, 2.0 / 3.0);
    e = std::max(e, 1e-6);
    if (!(e < 1.0)) {
        ierr = prop_error::HandeEccentricity;
        return;
    }
    const double b2 = 1.0 - e * e;
    const double b = std::sqrt(b2);
    const double p = a * b2;

    // Kepler's equation: a third-order start and at most 10 Newton steps.
    double ea = m + e * std::sin(m) * (1.0 + e * std::cos(m));
    for (int pass = 0; pass < 10; ++pass) {
        const double next = ea + (e * std::sin(ea) + m - ea) / (1.0 - e * std::cos(ea));
        if (std::fabs(next - ea) <= 1e-12) break;
        ea = next;
    }
    const double sinea = std::sin(ea), cosea = std::cos(ea);
    const double den = 1.0 - e * cosea;
    const double sinf0 = b * sinea / den;
    const double cosf0 = (cosea - e) / den;
    const double f = FMOD2P(std::atan2(sinf0, cosf0));
    const double sinf = std::sin(f), cosf = std::cos(f);
    const double u = f + w;
    const double r = p / (1.0 + e * cosf);
    const double rho = a / r;
    const double cc = f - m + e * sinf;
    const double kk = EARTHCONST.XJ2 / (4.0 * p);
    const double kp = kk / p;

    // First-order J2 short-period terms.
    const double sin2u = std::sin(2.0 * u), cos2u = std::cos(2.0 * u);
    const double sf2w = std::sin(f + 2.0 * w), cf2w = std::cos(f + 2.0 * w);
    const double s3f2w = std::sin(3.0 * f + 2.0 * w), c3f2w = std::cos(3.0 * f + 2.0 * w);
    const double th2 = k.th2;
    const double dr = kk * (k.s2 * cos2u + k.x3 * (-1.0 - 2.0 / (rho * b) - e * cosf / (1.0 + b)));
    const double icos = 3.0 * cos2u + e * (3.0 * cf2w + c3f2w);
    const double di = k.th * kp * k.s * icos;
    const double du = kp * (0.5 * (1.0 - 7.0 * th2) * sin2u + e * ((k.q5 + 1.0) * sf2w - th2 * s3f2w) -
                            3.0 * k.q5 * cc + (1.0 - b) * k.x3 * sinf * (cosf + e / (1.0 + b)));
    const double dnode = kp * k.th * (3.0 * sin2u - 6.0 * cc + e * (3.0 * sf2w + s3f2w));
    const double rdot = n * a * e * sinf / b;
    const double rfdot = n * a * b * rho;
    const double drdot = b * (-2.0 * n * rho * rho * kk * k.s2 * sin2u +
                              kk * k.x3 * e * n * sinf * (rho * rho / (1.0 + b) + 1.0 / (b2 * b)));
    const double drfdot = b * (-n * rho * rho * dr + n * rho * a * k.s * kp * k.s * icos);

    sgp_detail::orient_and_store(sat.State, r + dr, u + du, node + dnode, incl + di, rdot + drdot, rfdot + drfdot);
}
