// SGP with the report's equations in double precision. Departures from the report's routine: elements
// checked at initialisation, n <= 0 and |L| > 1e50 reported, the eccentricity floored at 1e-6, the
// angles reduced to 0..2pi, Kepler's equation solved to 1e-12 without limiting the corrections
// (capped, see orient.h), and an osculating eccentricity vector of length 1 or more reported instead
// of taking the root of a negative semi-latus rectum.

#include "sgp/sgp.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "sgp/orient.h"
#include "state/sgp.h"

namespace {

bool init_sgp(SatModel& m) {
    const MeanElemsRec& el = m.Elems;
    const double n0 = el.MeanMotion;
    const double e0 = el.Ecc;
    if (!(e0 >= 0.0 && e0 < 1.0 && n0 > 0.0)) return false;

    const double xj2 = EARTHCONST.XJ2;
    const double c1 = 0.75 * xj2, c2 = 0.125 * xj2, c3 = 0.25 * xj2;
    const double c4 = 0.5 * EARTHCONST.XJ3OJ2;
    sgp_detail::SgpSetup k;
    const double a1 = std::pow(EARTHCONST.XKE / n0, 2.0 / 3.0);
    k.cosi0 = std::cos(el.Incl);
    k.cosi0sq = k.cosi0 * k.cosi0;
    k.beta2 = 1.0 - e0 * e0;
    k.beta = std::sqrt(k.beta2);
    const double d1 = 0.75 * xj2 * (3.0 * k.cosi0sq - 1.0) / (a1 * a1 * k.beta * k.beta2);
    k.a0 = a1 * (1.0 - d1 / 3.0 - d1 * d1 - 1.654320987654321 * d1 * d1 * d1);
    k.sini0 = std::sin(el.Incl);
    k.p0 = k.a0 * k.beta2;
    k.l0 = FMOD2P(el.MeanAnomaly + el.ArgPerigee + el.Node);
    k.q0 = k.a0 * (1.0 - e0);
    k.d1o = c3 * k.sini0 * k.sini0;
    k.d2o = c2 * (7.0 * k.cosi0sq - 1.0);
    k.d3o = c1 * k.cosi0;
    k.d4o = k.d3o * k.sini0;
    const double po2no = n0 / (k.p0 * k.p0);
    k.argpdot = c1 * po2no * (5.0 * k.cosi0sq - 1.0);
    k.nodedot = -2.0 * k.d3o * po2no;
    // 1 + cos i vanishes for an exactly retrograde equatorial orbit; the floor keeps the term finite.
    k.c5 = 0.5 * c4 * k.sini0 * (3.0 + 5.0 * k.cosi0) / std::max(1.0 + k.cosi0, 1.5e-12);
    k.c6 = c4 * k.sini0;
    m.Sgp = k;

    m.Elems.SemiMajorAxis = k.a0;
    m.Elems.PerigeeDist = k.q0;
    m.Elems.ArgPerigeeRate = k.argpdot;
    m.Elems.NodeRate = k.nodedot;
    return true;
}

}  // namespace

void SGP(SatModel& m, int16_t& iflag, double tsince, int16_t& ierr) {
    ierr = prop_error::Ok;
    if (!model_ready(m, iflag, ierr, init_sgp)) return;
    const sgp_detail::SgpSetup& k = m.Sgp;
    const MeanElemsRec& el = m.Elems;
    const double n0 = el.MeanMotion;
    const double t = tsince;
    const double xke = EARTHCONST.XKE;

    // Secular effects of J2 and drag.
    const double n = n0 + (2.0 * el.NDot2 + 3.0 * el.NDDot6 * t) * t;
    if (!(n > 0.0)) {
        ierr = prop_error::Refused;
        return;
    }
    const double a = k.a0 * std::pow(n0 / n, 2.0 / 3.0);
    const double e = std::max(1.0 - k.q0 / a, 1e-6);
    const double p = a * (1.0 - e * e);
    const double xnodes = FMOD2P(el.Node + k.nodedot * t);
    const double omgas = FMOD2P(el.ArgPerigee + k.argpdot * t);
    double xls = k.l0 + (n0 + k.argpdot + k.nodedot + (el.NDot2 + el.NDDot6 * t) * t) * t;
    if (!(std::fabs(xls) <= 1e50)) {
        ierr = prop_error::Refused;
        return;
    }
    xls = FMOD2P(xls);

    // Long-period periodics.
    const double axnsl = e * std::cos(omgas);
    const double aynsl = e * std::sin(omgas) - k.c6 / p;
    const double elsq = axnsl * axnsl + aynsl * aynsl;
    if (!(elsq < 1.0)) {
        ierr = prop_error::Refused;
        return;
    }
    const double xl = xls - k.c5 / p * axnsl;
    const double u = FMOD2P(xl - xnodes);

    // Kepler's equation; sine and cosine of the final iterate.
    double x, sinx, cosx;
    if (!sgp_detail::solve_kepler(u, axnsl, aynsl, 1e-12, x, sinx, cosx)) {
        ierr = prop_error::Refused;
        return;
    }

    const double ecose = axnsl * cosx + aynsl * sinx;
    const double esine = axnsl * sinx - aynsl * cosx;
    const double pl = a * (1.0 - elsq);
    const double r = a * (1.0 - ecose);
    const double rdot = xke * std::sqrt(a) * esine / r;
    const double rvdot = xke * std::sqrt(pl) / r;
    const double temp = esine / (1.0 + std::sqrt(1.0 - elsq));
    const double sinu = a / r * (sinx - aynsl - axnsl * temp);
    const double cosu = a / r * (cosx - axnsl + aynsl * temp);
    const double su = FMOD2P(std::atan2(sinu, cosu));

    // Short-period periodics.
    const double sin2u = 2.0 * cosu * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    const double plsq = pl * pl;
    const double rk = r + k.d1o / pl * cos2u;
    const double uk = su - k.d2o / plsq * sin2u;
    const double xnodek = xnodes + k.d3o * sin2u / plsq;
    const double xinck = el.Incl + k.d4o / plsq * cos2u;

    sgp_detail::orient_and_store(m.State, rk, uk, xnodek, xinck, rdot, rvdot);
}
