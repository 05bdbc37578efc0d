// Precession of equatorial coordinates.
#include "astro/precess.h"

#include <cmath>

#include "state/astro.h"
#include "state/constants.h"

namespace {

// Angles of the last pair of epochs. NaN epochs never compare equal, so the first call evaluates.
struct PrecessCache {
    double jd0 = NAN;
    double target = NAN;
    double zeta = 0.0, z = 0.0, sinTheta = 0.0, cosTheta = 1.0;
    long evaluations = 0;
};
PrecessCache cache;

// IAU 1976 (Lieske) angles from the mean equinox of jd0 to that of target, in radians.
void evaluateAngles(double jd0, double target) {
    const double tc = (jd0 - EPOCHS.J2000) / 36525.0;
    const double t = (target - jd0) / 36525.0;
    const double t2 = t * t, t3 = t2 * t;
    const double base = 2306.2181 + 1.39656 * tc - 0.000139 * tc * tc;
    const double zeta = base * t + (0.30188 - 0.000344 * tc) * t2 + 0.017998 * t3;
    const double z = base * t + (1.09468 + 0.000066 * tc) * t2 + 0.018203 * t3;
    const double theta = (2004.3109 - 0.8533 * tc - 0.000217 * tc * tc) * t - (0.42665 + 0.000217 * tc) * t2 -
                         0.041833 * t3;
    const double k = ANGLECONST.DegToRad / 3600.0;
    cache.jd0 = jd0;
    cache.target = target;
    cache.zeta = zeta * k;
    cache.z = z * k;
    cache.sinTheta = std::sin(theta * k);
    cache.cosTheta = std::cos(theta * k);
    ++cache.evaluations;
}

}  // namespace

void PRECESS(double ra0, double dec0, double jd0, double& ra, double& dec) {
    const double target = EPOCHSET.TargetEquinox;
    if (jd0 != cache.jd0 || target != cache.target) evaluateAngles(jd0, target);
    const double cd = std::cos(dec0), sd = std::sin(dec0);
    const double ca = std::cos(ra0 + cache.zeta), sa = std::sin(ra0 + cache.zeta);
    const double a = cd * sa;
    const double b = cache.cosTheta * cd * ca - cache.sinTheta * sd;
    const double c = cache.sinTheta * cd * ca + cache.cosTheta * sd;
    double r = std::fmod(std::atan2(a, b) + cache.z, ANGLECONST.TwoPi);
    if (r < 0) r += ANGLECONST.TwoPi;
    ra = r;
    dec = std::asin(c);
}

long precess_eval_count() { return cache.evaluations; }
