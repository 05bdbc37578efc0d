#include "tracks/cubicsun.h"

#include "astro/deltat.h"
#include "astro/ecltoeq.h"
#include "astro/sun.h"
#include "astro/topocentric.h"
#include "state/constants.h"
#include "state/tracks.h"
#include "tracks/cubics.h"

void CUBICSUN(double jd0, double dur) {
    double xs[4], ys[4], zs[4];
    for (int k = 0; k < 4; ++k) {
        const double t = (k - 1) * dur;
        JDTOTC(jd0 + t / 1440.0);
        double lon = 0, lat = 0, r = 0;
        SOLAR(lon, lat, r);
        r *= EARTHSCALE.AUinRadii;
        double ra = 0, dec = 0;
        ECLTOEQ(lon, lat, ra, dec);
        RADECTOXYZ(ra, dec, r, xs[k], ys[k], zs[k]);
    }
    SUNTABLE.RefJD = jd0;
    REGCUBE(dur, xs, SUNTABLE.XA, SUNTABLE.XB, SUNTABLE.XC, SUNTABLE.XD);
    REGCUBE(dur, ys, SUNTABLE.YA, SUNTABLE.YB, SUNTABLE.YC, SUNTABLE.YD);
    REGCUBE(dur, zs, SUNTABLE.ZA, SUNTABLE.ZB, SUNTABLE.ZC, SUNTABLE.ZD);
}

void sun_table_at(double t, double& x, double& y, double& z) {
    x = cubic_at(SUNTABLE.XA, SUNTABLE.XB, SUNTABLE.XC, SUNTABLE.XD, t);
    y = cubic_at(SUNTABLE.YA, SUNTABLE.YB, SUNTABLE.YC, SUNTABLE.YD, t);
    z = cubic_at(SUNTABLE.ZA, SUNTABLE.ZB, SUNTABLE.ZC, SUNTABLE.ZD, t);
}
