// Delta T and the dynamical-time arguments.
#include "astro/deltat.h"

#include "astro/deltat_table.h"
#include "astro/julian.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

// Inside 1620-1991 the table is interpolated over the elapsed fraction of the year (1991 runs to the
// 1992 entry). Outside it a parabola in Julian centuries from 1800 January 1.5, with offsets that join
// it to the table's ends (about 124 s in 1620 and 58 s in 1992). Single precision throughout.
float GETDELTAT(int16_t year, double jd) {
    if (year >= kDeltaTFirstYear && year < kDeltaTLastYear) {
        const float f = static_cast<float>((jd - JULIAN(year, 1, 1)) / DAYSIN(year));
        const float t0 = kDeltaTTable[year - kDeltaTFirstYear];
        const float t1 = kDeltaTTable[year - kDeltaTFirstYear + 1];
        return (t0 + f * (t1 - t0)) * 0.01f;
    }
    const float t = static_cast<float>((jd - 2378497.0) / 36525.0);
    const float dt1 = t - 0.1f;
    float dt = 32.5f * (dt1 * dt1);  // the square first: the order fixes the single-precision rounding
    if (year < kDeltaTFirstYear) dt += 6.6767f;
    if (year >= kDeltaTLastYear) dt += -49.7449f;
    return dt;
}

void JDTOTC(double jd) {
    DYNTIME.DynDays = jd - EPOCHS.J1900 + DELTAT.DeltaT / 86400.0;
    DYNTIME.DynT = DYNTIME.DynDays / 36525.0;
    DYNTIME.DynT2 = DYNTIME.DynT * DYNTIME.DynT;
    DYNTIME.DynT3 = DYNTIME.DynT * DYNTIME.DynT2;
}
