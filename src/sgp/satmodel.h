// One satellite as the propagators see it: its mean elements, epoch and derived figures, the state the
// last propagation produced, and each model's saved set-up. Everything a propagation reads or writes
// for a satellite lives here, so two SatModel objects can be propagated from two threads at once; the
// only shared data are the constexpr constants EARTHCONST, SGP4CONST and HANDECONST.
#pragma once

#include <cstdint>

#include "state/sgp.h"
#include "state/writers.h"

namespace sgp_detail {

// The functions of an inclination i that SGP4's periodics use: sin i, cos i, x3thm1 = 3 cos^2 i - 1,
// x1mth2 = 1 - cos^2 i, x7thm1 = 7 cos^2 i - 1, and the J3 long-period coefficients of the mean
// longitude (xlcof) and of the eccentricity vector (aycof).
struct InclinationTerms {
    double sini = 0, cosi = 0, x3thm1 = 0, x1mth2 = 0, x7thm1 = 0, xlcof = 0, aycof = 0;
};

// Quantities SGP4 computes once per element set (the elements themselves are read from SatModel::Elems).
struct Sgp4Setup {
    double n0dp = 0, a0dp = 0;  // recovered mean motion (radians per minute) and semi-major axis
    double inv_n0dp = 0, inv_a0dp = 0, sqrt_a0dp = 0, invsqrt_a0dp = 0;
    InclinationTerms inc;  // of the epoch's inclination
    double eta = 0, c1 = 0, c4 = 0, c5 = 0;
    double mdot = 0, argpdot = 0, nodedot = 0;
    double omgcof = 0, xmcof = 0, xnodcf = 0, t2cof = 0, delmo = 0, sinmo = 0;
    double d2 = 0, d3 = 0, d4 = 0, t3cof = 0, t4cof = 0, t5cof = 0;
    bool simple = false;
    bool deep = false;  // period of 225 minutes or more: the deep-space branch (DeepSetup)
};

// Quantities of SGP4's deep-space branch for one element set (deepspace.cpp), and the state of its
// resonance integrator, which moves on as the satellite is propagated.
// Periodic coefficients of one perturbing body (the Sun or the Moon) in eccentricity, inclination, mean
// longitude, argument of perigee and node.
struct LunisolarTerms {
    double e2 = 0, e3 = 0, i2 = 0, i3 = 0, l2 = 0, l3 = 0, l4 = 0, gh2 = 0, gh3 = 0, gh4 = 0, h2 = 0, h3 = 0;
};

struct DeepSetup {
    // Lunar-solar periodic coefficients and the mean anomalies of the Sun and the Moon at the epoch
    // (radians).
    LunisolarTerms sun, moon;
    double zmos = 0, zmol = 0;
    // Lunar-solar secular rates (per minute).
    double dedt = 0, didt = 0, dmdt = 0, dnodt = 0, domdt = 0;
    // Resonance: 0 none, 1 one-day (geosynchronous), 2 half-day (Molniya-type, e >= 0.5).
    int irez = 0;
    double gsto = 0;                        // Greenwich sidereal angle at the epoch, radians
    double n0 = 0, argp0 = 0, argpdot = 0;  // un-Kozai'd mean motion, perigee and its secular rate
    double del1 = 0, del2 = 0, del3 = 0;    // one-day resonance coefficients
    double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0, d5220 = 0, d5232 = 0;
    double d5421 = 0, d5433 = 0;  // half-day resonance coefficients
    double xfact = 0, xlamo = 0;
    // Integrator: resonant mean longitude and mean motion at atime minutes from the epoch, and, when
    // rates_valid, their rates there (dn/dt, dlambda/dt, d2n/dt2), which stay the same until it steps.
    double atime = 0, xli = 0, xni = 0;
    double xndt = 0, xldot = 0, xnddt = 0;
    bool rates_valid = false;
};

// Quantities SGP computes once per element set (the elements themselves are read from SatModel::Elems).
struct SgpSetup {
    double sini0 = 0, cosi0 = 0, cosi0sq = 0, beta2 = 0, beta = 0;
    double a0 = 0, p0 = 0, l0 = 0, q0 = 0;
    double d1o = 0, d2o = 0, d3o = 0, d4o = 0, c5 = 0, c6 = 0;
    double argpdot = 0, nodedot = 0;
};

// Quantities HANDE computes once per element set (the elements, their rates and the drag coefficients
// are read from SatModel::Elems and SatModel::Hande).
struct HandeSetup {
    double b0 = 0, th = 0, th2 = 0, s = 0, s2 = 0, q5 = 0, x3 = 0, cw0 = 0, sw0 = 0;
    double wdot2 = 0, nodedot2 = 0, mdot2 = 0;
    double le1 = 0, le2 = 0, li1 = 0, li2 = 0, lw1 = 0, lw2 = 0, ln1 = 0, ln2 = 0, lm1 = 0, lm2 = 0, lm3 = 0;
    double dm2 = 0, dw2 = 0, dm3 = 0, dw3 = 0;
};

}  // namespace sgp_detail

struct SatModel {
    MeanElemsRec Elems;          // mean elements (HANDE's PSUHAN converts them in place to its theory's)
    SatStateRec State;           // epoch, period and heights, and the output of the last propagation
    HandeCoefRec Hande;          // HANDE's coefficients (coefficient line or PSUHAN)
    double PerigeeRadius = 0.0;  // a(1 - e), km, from the elements as loaded
    double MaxRate = 0.0;        // bound on the satellite's angular rate seen from the site, radians per second
    bool DeepSpace = false;      // SGP4 takes its deep-space branch for the set (period of 225 min or more)

    // The models' set-up for the current elements; valid once a propagation with iflag set succeeded.
    // A propagation reads the elements from Elems (and Hande) beside its set-up, so they change only
    // together with a new set-up (iflag).
    sgp_detail::Sgp4Setup Sgp4;
    sgp_detail::DeepSetup Deep;
    sgp_detail::SgpSetup Sgp;
    sgp_detail::HandeSetup Hnd;
};

// The satellite of the one-satellite paths: the slot being drawn, searched or listed. tracks loads a
// slot's elements into it (select_slot_model, through SELECTELEMS) and propagates it (TRACKS, FINDPASS,
// sat_now).
// Read by menu, driver.
namespace records {
inline SatModel SATMODEL;
}
#define SATMODEL VSP_WRITTEN_BY(records::SATMODEL, "sgp tracks")

// The outcome of a propagation (its ierr), one contract for the three models: every call sets it, 0 on
// success, and each other code has a message of its own (prop_err_text).
namespace prop_error {
enum : int16_t {
    Ok = 0,
    Refused = 1,            // elements the model cannot take, or a mean motion that fell to zero
    Eccentricity = 2,       // SGP4: an eccentricity reached 1, or Kepler's equation has no solution
    HandeEccentricity = 3,  // HANDE: the eccentricity reached 1
    Decayed = 4,            // the orbit reaches the Earth
    NoState = 5,            // no finite position or velocity
};
}  // namespace prop_error

// The start of every model's propagation: the model's set-up runs when iflag asks for it (iflag is then
// 0); a set the model cannot take gives ierr 1 and false.
template <typename Init>
bool model_ready(SatModel& m, int16_t& iflag, int16_t& ierr, Init init) {
    if (iflag != 0) {
        if (!init(m)) {
            ierr = prop_error::Refused;
            return false;
        }
        iflag = 0;
    }
    return true;
}
