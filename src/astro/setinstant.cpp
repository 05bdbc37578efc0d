// The map instant.
#include "astro/setinstant.h"

#include <cmath>

#include "astro/julian.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/sidereal.h"
#include "astro/timezone.h"
#include "state/astro.h"
#include "state/settings.h"

// The map time is zone time (UT + the zone's offset at that reading, summer time included) when
// LocalStart is on. u is the UT time of day in degrees and may leave 0..360 when the zone moves the
// instant into another UT day.
void SETINSTANT() {
    const TimeHMS& t = TRACKTIME.MapTime;
    const double s = std::round(t.Hours * 3600.0 + t.Minutes * 60.0 + t.Seconds);
    const DateMDY& d = TRACKTIME.MapDate;
    const double day = JULIAN(d.Year, d.Month, d.Day);
    const double z = SETTINGS.LocalStart ? zone_hours_local(day + s / 86400.0) * 15.0 : 0.0;
    const double u = s / 240.0 - z;
    SITETIME.JD = day + u / 360.0;
    zone_refresh(SITETIME.JD);

    SITETIME.LST = local_sidereal(SITETIME.JD, u, SITETIME.SiteLong);

    const double catJD = SETTINGS.CatJD;
    if (!REDUCTIONS.ProperMotion) EPOCHSET.PMEpoch = catJD;
    else EPOCHSET.PMEpoch = REDUCTIONS.EpOfDate ? SITETIME.JD : MAPATTRIB.EpochJD;
    EPOCHSET.PMFactor = (EPOCHSET.PMEpoch - catJD) * 7.605141075366948e-7;  // 1 / (365.25 * 3600)

    if (!REDUCTIONS.Precess) set_target_equinox(catJD);
    else set_target_equinox(REDUCTIONS.EqOfDate ? SITETIME.JD : MAPATTRIB.EquinoxJD);

    SETOBLIQUITY();
    if (REDUCTIONS.Nut) NUTATION();
}

void set_target_equinox(double jd) {
    EPOCHSET.TargetEquinox = jd;
    EPOCHSET.PrecYears = (jd - SETTINGS.CatJD) / 365.25;
}
