// SGP4 with the report's equations and constants, in double precision, and for periods of 225 minutes
// or more the deep-space branch of the revised report (Vallado, Crawford, Hujsak and Kelso, AIAA
// 2006-6753; deepspace.cpp). Departures from the 1980 routine, as in the revision: elements are
// checked at initialisation; a mean eccentricity below -0.001 is a decay, and a smaller one is raised
// to 1e-6; near-circular sets (e0 <= 1e-4) leave out the two drag terms that divide by e0 (C3 and the
// mean-anomaly term), which are ill-conditioned there. Also: the long-period eccentricity vector is
// checked, and Kepler's equation is solved to the last digits (solve_kepler_sgp4 in orient.h).

#include "sgp/sgp4.h"

#include <algorithm>
#include <cmath>

#include "astro/julian.h"
#include "sgp/deepspace.h"
#include "sgp/orient.h"
#include "sgp/trig.h"
#include "state/constants.h"
#include "state/sgp.h"

namespace {

// Recovers the original mean motion (returned) and the semi-major axis a0 with its del0 from the element
// set's (Kozai) mean motion n0, eccentricity e0 and cos i0.
double recover_mean_motion(double n0, double e0, double cosi0, double& a0, double& del0) {
    const double a1 = std::pow(EARTHCONST.XKE / n0, SGP4CONST.TOTHRD);
    const double x3thm1 = 3.0 * (cosi0 * cosi0) - 1.0;
    const double beta02 = 1.0 - e0 * e0;
    const double beta0 = std::sqrt(beta02);
    const double del1 = 1.5 * SGP4CONST.CK2 * x3thm1 / (a1 * a1 * beta0 * beta02);
    a0 = a1 * (1.0 - del1 * (1.0 / 3.0 + del1 * (1.0 + 134.0 / 81.0 * del1)));
    del0 = del1 * a1 * a1 / (a0 * a0);
    return n0 / (1.0 + del0);
}

// Periods of 225 minutes or more (from the recovered mean motion) take the deep-space branch.
bool deep_period(double n0dp) { return 6.283185307179586 / n0dp >= 225.0; }

// The terms of the periodics that depend on the inclination alone, from its sine and cosine: the
// epoch's for the near-earth branch, the perturbed one's at each time for the deep-space branch.
sgp_detail::InclinationTerms inclination_terms(double sini, double cosi) {
    const double cosisq = cosi * cosi;
    const double a3ovk2 = -SGP4CONST.XJ3 / SGP4CONST.CK2;
    // 1 + cos i vanishes for an exactly retrograde equatorial orbit; the floor keeps the term finite.
    const double xlcof = 0.125 * a3ovk2 * sini * (3.0 + 5.0 * cosi) / std::max(1.0 + cosi, 1.5e-12);
    return {sini, cosi, 3.0 * cosisq - 1.0, 1.0 - cosisq, 7.0 * cosisq - 1.0, xlcof, 0.25 * a3ovk2 * sini};
}

bool init_sgp4(SatModel& m) {
    const MeanElemsRec& el = m.Elems;
    const double n0 = el.MeanMotion;
    const double e0 = el.Ecc;
    if (!(e0 >= 0.0 && e0 < 1.0 && n0 > 0.0)) return false;

    const double xke = EARTHCONST.XKE;
    const double ck2 = SGP4CONST.CK2, ck4 = SGP4CONST.CK4;
    const double xkmper = EARTHSCALE.EarthRadius;
    const double argp0 = el.ArgPerigee, m0 = el.MeanAnomaly;
    const double bstar = el.BStar;
    sgp_detail::Sgp4Setup k;
    double sini0, cosi0;
    sgp_detail::fast_sincos(el.Incl, sini0, cosi0);
    k.inc = inclination_terms(sini0, cosi0);
    const double x3thm1 = k.inc.x3thm1;

    // Recover the original mean motion and semi-major axis from the element set's (Kozai) values.
    const double theta2 = cosi0 * cosi0;
    const double beta02 = 1.0 - e0 * e0;
    const double beta0 = std::sqrt(beta02);
    double a0, del0;
    k.n0dp = recover_mean_motion(n0, e0, cosi0, a0, del0);
    k.inv_n0dp = 1.0 / k.n0dp;
    // The deep-space branch takes the semi-major axis from the recovered mean motion, as the revised
    // report does; a0 / (1 - del0) agrees with it to the third order in del0, which is only noticeable
    // at the eccentricities near 1 where del0 grows large.
    k.deep = deep_period(k.n0dp);
    k.a0dp = k.deep ? std::pow(xke / k.n0dp, SGP4CONST.TOTHRD) : a0 / (1.0 - del0);
    k.inv_a0dp = 1.0 / k.a0dp;
    k.sqrt_a0dp = std::sqrt(k.a0dp);
    k.invsqrt_a0dp = 1.0 / k.sqrt_a0dp;

    // Perigee height decides the simplified model and the density-function parameters s and q.
    const double perigee = (k.a0dp * (1.0 - e0) - 1.0) * xkmper;
    k.simple = perigee < 220.0;
    double s4 = SGP4CONST.S;
    double qoms24 = SGP4CONST.QOMS2T;
    if (perigee < 156.0) {
        const double sstar = std::max(perigee - 78.0, 20.0);
        qoms24 = std::pow((120.0 - sstar) / xkmper, 4);
        s4 = sstar / xkmper + 1.0;
    }

    const double pinvsq = 1.0 / (k.a0dp * k.a0dp * beta02 * beta02);
    const double xi = 1.0 / (k.a0dp - s4);
    k.eta = k.a0dp * e0 * xi;
    const double etasq = k.eta * k.eta;
    const double eeta = e0 * k.eta;
    const double psisq = std::fabs(1.0 - etasq);
    const double coef = qoms24 * std::pow(xi, 4);
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double c2 = coef1 * k.n0dp *
                      (k.a0dp * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                       0.75 * ck2 * xi / psisq * x3thm1 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    k.c1 = bstar * c2;
    const double a3ovk2 = -SGP4CONST.XJ3 / ck2;
    const double c3 = e0 > 1e-4 ? coef * xi * a3ovk2 * k.n0dp * sini0 / e0 : 0.0;
    k.c4 = 2.0 * k.n0dp * coef1 * k.a0dp * beta02 *
           (k.eta * (2.0 + 0.5 * etasq) + e0 * (0.5 + 2.0 * etasq) -
            2.0 * ck2 * xi / (k.a0dp * psisq) *
                (-3.0 * x3thm1 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                 0.75 * k.inc.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * argp0)));
    k.c5 = 2.0 * coef1 * k.a0dp * beta02 * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    const double theta4 = theta2 * theta2;

    // Secular rates of the mean anomaly, the perigee and the node.
    const double temp1 = 3.0 * ck2 * pinvsq * k.n0dp;
    const double temp2 = temp1 * ck2 * pinvsq;
    const double temp3 = 1.25 * ck4 * pinvsq * pinvsq * k.n0dp;
    k.mdot = k.n0dp + 0.5 * temp1 * beta0 * x3thm1 + 0.0625 * temp2 * beta0 * (13.0 - 78.0 * theta2 + 137.0 * theta4);
    k.argpdot = -0.5 * temp1 * (1.0 - 5.0 * theta2) + 0.0625 * temp2 * (7.0 - 114.0 * theta2 + 395.0 * theta4) +
                temp3 * (3.0 - 36.0 * theta2 + 49.0 * theta4);
    const double xhdot1 = -temp1 * cosi0;
    k.nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * theta2) + 2.0 * temp3 * (3.0 - 7.0 * theta2)) * cosi0;

    k.omgcof = bstar * c3 * std::cos(argp0);
    k.xmcof = e0 > 1e-4 ? -SGP4CONST.TOTHRD * coef * bstar / eeta : 0.0;
    k.xnodcf = 3.5 * beta02 * xhdot1 * k.c1;
    k.t2cof = 1.5 * k.c1;
    const double dm = 1.0 + k.eta * std::cos(m0);
    k.delmo = dm * dm * dm;
    k.sinmo = std::sin(m0);

    // The deep-space branch uses the simplified drag terms.
    if (k.deep) {
        k.simple = true;
        const SatStateRec& st = m.State;
        const double epoch = (JULIAN(st.EpochYear, 1, 0) - 2433281.5) + st.EpochDay;
        sgp_detail::deep_init(m.Deep, {epoch, k.n0dp, e0, el.Incl, el.Node, argp0, m0, k.mdot, k.argpdot, k.nodedot});
    }

    if (!k.simple) {
        const double c1sq = k.c1 * k.c1;
        k.d2 = 4.0 * k.a0dp * xi * c1sq;
        const double temp = k.d2 * xi * k.c1 / 3.0;
        k.d3 = (17.0 * k.a0dp + s4) * temp;
        k.d4 = 0.5 * temp * k.a0dp * xi * (221.0 * k.a0dp + 31.0 * s4) * k.c1;
        k.t3cof = k.d2 + 2.0 * c1sq;
        k.t4cof = 0.25 * (3.0 * k.d3 + k.c1 * (12.0 * k.d2 + 10.0 * c1sq));
        k.t5cof = 0.2 * (3.0 * k.d4 + 12.0 * k.c1 * k.d3 + 6.0 * k.d2 * k.d2 + 15.0 * c1sq * (2.0 * k.d2 + c1sq));
    }
    m.Sgp4 = k;
    return true;
}

// Long-period and short-period periodics, Kepler's equation and the orientation, shared by both
// branches, from the mean semi-major axis a, eccentricity e, and the sines and cosines of the
// argument of perigee omega, of the mean longitude from the node lm = M + omega, and of the node; with
// the inclination's terms. Angles come as sines and cosines so that the callers can start every one of
// them at once, from the time alone where they can, and correct them by small rotations later. Writes
// st; returns 0, or 2 when the osculating eccentricity reaches 1.
struct Orbit {
    double a, inva, sqrta, invsqrta;  // a, 1/a, sqrt a, 1/sqrt a
    double e;
    sgp_detail::OrbitAngles ang;
    const sgp_detail::InclinationTerms* inc;  // not copied: the near-earth branch's are the epoch's
};

[[gnu::always_inline]] inline int16_t periodics(SatStateRec& st, const Orbit& o) {
    const double a = o.a, inva = o.inva, e = o.e;
    const sgp_detail::InclinationTerms& inc = *o.inc;
    const double xke = EARTHCONST.XKE;

    // Long-period periodics.
    const double axn = e * o.ang.cosomg;
    double temp = inva / (1.0 - e * e);  // 1 / (a beta^2)
    const double aynl = temp * inc.aycof;
    const double ayn = e * o.ang.sinomg + aynl;
    const double xll = temp * inc.xlcof * axn;
    const double elsq = axn * axn + ayn * ayn;
    if (!(elsq < 1.0))
        return prop_error::Eccentricity;  // a length of exactly 1 would leave no semi-latus rectum either

    // Computed here, before Kepler's equation, so that they wait on nothing later.
    const double betal = std::sqrt(1.0 - elsq);
    const double invbeta1 = 1.0 / (1.0 + betal);

    // Kepler's equation for E + omega, from u = lm + xll.
    double sinepw = o.ang.sinlm, cosepw = o.ang.coslm;
    if (!sgp_detail::solve_kepler_sgp4(axn, ayn, xll, sinepw, cosepw)) return prop_error::Eccentricity;

    // Short-period preliminary quantities.
    const double ecose = axn * cosepw + ayn * sinepw;
    const double esine = axn * sinepw - ayn * cosepw;
    const double aor = 1.0 / (1.0 - ecose);  // a / r
    const double r = a * (1.0 - ecose);
    const double invr = aor * inva;
    const double sqrta = o.sqrta;
    temp = esine * invbeta1;
    const double cosu = aor * (cosepw - axn + ayn * temp);
    const double sinu = aor * (sinepw - ayn - axn * temp);
    // u = atan2(sinu, cosu); only its sine and cosine are needed, and (sinu, cosu) is a unit vector for
    // any x but for rounding. The terms of 2u are taken from it as it stands (they are scaled by the
    // small short-period coefficients), and the pair's length is divided out of the radius and the
    // velocity at the end instead, where it waits on nothing.
    const double eps = sinu * sinu + cosu * cosu - 1.0;
    const double unorm = std::fabs(eps) < 1e-6 ? 1.0 - eps * (0.5 - 0.375 * eps) : 1.0 / std::sqrt(1.0 + eps);
    double sinuk = sinu, cosuk = cosu;
    const double sin2u = 2.0 * sinu * cosu;
    const double cos2u = 2.0 * cosu * cosu - 1.0;
    temp = inva / (1.0 - elsq);  // 1 / pl
    const double temp1 = SGP4CONST.CK2 * temp;
    const double temp2 = temp1 * temp;

    // Short-period periodics.
    const double rk = r * (1.0 - 1.5 * temp2 * betal * inc.x3thm1) + 0.5 * temp1 * inc.x1mth2 * cos2u;
    const double duk = -0.25 * temp2 * inc.x7thm1 * sin2u;
    const double dnodek = 1.5 * temp2 * inc.cosi * sin2u;
    const double dik = 1.5 * temp2 * inc.cosi * inc.sini * cos2u;
    const double xn = xke * inva * o.invsqrta;
    const double rdot = xke * sqrta * esine * invr;
    const double rfdot = xke * sqrta * betal * invr;  // xke sqrt(pl) / r
    const double rdotk = (rdot - xn * temp1 * inc.x1mth2 * sin2u) * unorm;
    const double rfdotk = (rfdot + xn * temp1 * (inc.x1mth2 * cos2u + 1.5 * inc.x3thm1)) * unorm;
    const double rku = rk * unorm;

    // u_k = u + duk and the node plus dnodek (as a pair), and i_k = i + dik, through their sines and
    // cosines.
    using sgp_detail::Pair;
    Pair sp = {sinuk, o.ang.sinnode}, cp = {cosuk, o.ang.cosnode};
    sgp_detail::add_angle(sp, cp, Pair{duk, dnodek});
    sinuk = sp[0], cosuk = cp[0];
    const double sinnok = sp[1], cosnok = cp[1];
    double sinik = inc.sini, cosik = inc.cosi;
    sgp_detail::add_angle(sinik, cosik, dik);
    sgp_detail::orient_and_store(st, rku, sinuk, cosuk, sinnok, cosnok, sinik, cosik, rdotk, rfdotk);
    return prop_error::Ok;
}

// Mean eccentricity after drag: 2 when it reached 1, 4 (decay) below -0.001; else raised to 1e-6.
inline int16_t floor_eccentricity(double& e) {
    if (!(e < 1.0)) return prop_error::Eccentricity;
    if (e < -0.001) return prop_error::Decayed;
    e = std::max(e, 1e-6);
    return prop_error::Ok;
}

// The deep-space branch: secular gravity and the simplified drag, the lunar-solar secular terms and
// resonances, the lunar-solar periodics, then the shared periodics with the perturbed inclination.
int16_t propagate_deep(SatModel& m, double t) {
    const sgp_detail::Sgp4Setup& k = m.Sgp4;
    const MeanElemsRec& el = m.Elems;
    const double tsq = t * t;
    double mm = el.MeanAnomaly + k.mdot * t;
    double argpm = el.ArgPerigee + k.argpdot * t;
    double nodem = el.Node + k.nodedot * t + k.xnodcf * tsq;
    const double tempa = 1.0 - k.c1 * t;
    const double tempe = el.BStar * k.c4 * t;
    const double templ = k.t2cof * tsq;
    double em = el.Ecc, inclm = el.Incl, nm = k.n0dp;
    sgp_detail::deep_secular(m.Deep, t, em, argpm, inclm, mm, nodem, nm);
    if (!(nm > 0.0)) return prop_error::Eccentricity;

    // Without a resonance the mean motion is n0'' and (xke / n0'')^(2/3) is a0'' itself; with one it
    // stays close to n0'', and a0'' (n0'' / nm)^(2/3) is its binomial series.
    double am = k.a0dp;
    if (m.Deep.irez != 0) {
        const double x = nm * k.inv_n0dp - 1.0;
        if (std::fabs(x) < 1e-3) {
            // (1 + x)^(-2/3) to x^5; the first term left out is below 4e-19.
            am *= 1.0 +
                  x * (-2.0 / 3.0 + x * (5.0 / 9.0 + x * (-40.0 / 81.0 + x * (110.0 / 243.0 + x * (-308.0 / 729.0)))));
        } else {
            am = std::pow(EARTHCONST.XKE / nm, SGP4CONST.TOTHRD);
        }
    }
    am *= tempa * tempa;
    em = em - tempe;
    if (const int16_t err = floor_eccentricity(em)) return err;
    mm = mm + k.n0dp * templ;

    const sgp_detail::DeepPeriodic p = sgp_detail::deep_periodic(m.Deep, t, em, inclm, nodem, argpm, mm);
    if (!(p.e >= 0.0 && p.e <= 1.0)) return prop_error::Eccentricity;

    Orbit o;
    o.a = am;
    o.inva = 1.0 / am;
    o.sqrta = std::sqrt(am);
    o.invsqrta = 1.0 / o.sqrta;
    o.e = p.e;
    o.ang = p.angles;
    const sgp_detail::InclinationTerms inc = inclination_terms(p.sini, p.cosi);
    o.inc = &inc;
    return periodics(m.State, o);
}

}  // namespace

bool sgp4_deep_space(double n0, double e0, double i0) {
    if (!(e0 >= 0.0 && e0 < 1.0 && n0 > 0.0)) return false;
    double a0, del0;
    return deep_period(recover_mean_motion(n0, e0, std::cos(i0), a0, del0));
}

void SGP4(SatModel& m, int16_t& iflag, double tsince, int16_t& ierr) {
    ierr = prop_error::Ok;
    if (!model_ready(m, iflag, ierr, init_sgp4)) return;
    const sgp_detail::Sgp4Setup& k = m.Sgp4;
    const double t = tsince;
    if (k.deep) {
        ierr = propagate_deep(m, t);
        return;
    }

    // Secular gravity and atmospheric drag. The mean anomaly, perigee, mean longitude and node each
    // take one sine and cosine, all four from the time alone; the drag's shift of the mean anomaly
    // and the perigee then turns two of them by a small angle.
    const MeanElemsRec& el = m.Elems;
    const double xmdf = el.MeanAnomaly + k.mdot * t;
    const double omgadf = el.ArgPerigee + k.argpdot * t;
    const double tsq = t * t;
    const double xnode = el.Node + k.nodedot * t + k.xnodcf * tsq;
    double tempa = 1.0 - k.c1 * t;
    double tempe = el.BStar * k.c4 * t;
    double templ = k.t2cof * tsq;
    if (!k.simple) {
        const double tcube = tsq * t;
        const double tfour = t * tcube;
        tempa = tempa - k.d2 * tsq - k.d3 * tcube - k.d4 * tfour;
        templ = templ + k.t3cof * tcube + tfour * (k.t4cof + t * k.t5cof);
    }
    Orbit o;
    // In pairs: M + omega (the drag's shifts of the two cancel) and omega; the node and M.
    using sgp_detail::Pair;
    Pair s1, c1, s2, c2;
    sgp_detail::fast_sincos(Pair{xmdf + omgadf + k.n0dp * templ, omgadf}, s1, c1);
    sgp_detail::fast_sincos(Pair{xnode, xmdf}, s2, c2);
    o.ang = {s1[1], c1[1], s1[0], c1[0], s2[0], c2[0]};
    if (!k.simple) {
        const double sinxmp = s2[1], cosxmp = c2[1];
        const double delomg = k.omgcof * t;
        const double dm = 1.0 + k.eta * cosxmp;
        const double delm = k.xmcof * (dm * dm * dm - k.delmo);
        const double temp = delomg + delm;  // M moves on by temp, omega back by as much
        double sd, cd;
        sgp_detail::sincos_small(temp, sd, cd);
        const double sinomg = o.ang.sinomg * cd - o.ang.cosomg * sd;
        o.ang.cosomg = o.ang.cosomg * cd + o.ang.sinomg * sd;
        o.ang.sinomg = sinomg;
        tempe = tempe + el.BStar * k.c5 * (sinxmp * cd + cosxmp * sd - k.sinmo);
    }
    // a = a0 tempa^2, its inverse and square roots from those of a0 and one division.
    const double invtempa = 1.0 / tempa;
    o.a = k.a0dp * tempa * tempa;
    o.inva = k.inv_a0dp * (invtempa * invtempa);
    o.sqrta = k.sqrt_a0dp * std::fabs(tempa);
    o.invsqrta = k.invsqrt_a0dp * std::fabs(invtempa);
    o.e = el.Ecc - tempe;
    if ((ierr = floor_eccentricity(o.e)) != 0) return;
    o.inc = &k.inc;
    ierr = periodics(m.State, o);
}
