// Map instants shared by the tests and benchmarks: the map clock set to a Julian date, a sea-level site,
// and the geocentric apparent place of date.
#pragma once

#include <cmath>
#include <cstdint>

#include "astro/deltat.h"
#include "astro/geodesy.h"
#include "astro/julian.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "astro/setinstant.h"
#include "state/astro.h"
#include "state/settings.h"

namespace vsptest {

// The map date and time nearest (to the second) to jd (UT).
inline void set_map_clock(double jd) {
    int16_t y, m, d;
    double h;
    FINDDATE(jd, y, m, d, h);
    const long s = std::lround(h * 3600.0);
    TRACKTIME.MapDate = {m, d, y};
    TRACKTIME.MapTime = {int16_t(s / 3600), int16_t(s / 60 % 60), int16_t(s % 60)};
}

// The map instant nearest (to the second) to jd (UT) on a UTC map clock, at a sea-level site of
// geodetic latitude lat and longitude lon (degrees); deltaT in seconds.
inline void site_instant(double jd, double deltaT, double lat, double lon) {
    SETTINGS.LocalStart = false;
    SITETIME.SiteLong = lon;
    SITETIME.GeocLat = GDTOGCLAT(lat);
    SITETIME.SiteRadius = FINDRHO(lat);
    SITELAT.SinLat = std::sin(lat * M_PI / 180.0);
    SITELAT.CosLat = std::cos(lat * M_PI / 180.0);
    set_map_clock(jd);
    DELTAT.DeltaT = static_cast<float>(deltaT);
    SETINSTANT();
    JDTOTC(SITETIME.JD);
}

// The instant jdUT seen from the Earth's centre, with precession and nutation to the equinox of date:
// the apparent geocentric place of date. deltaT in seconds.
inline void geocentric_instant_of_date(double jdUT, double deltaT) {
    SITETIME.JD = jdUT;
    SITETIME.GeocLat = 0.0;
    SITETIME.SiteRadius = 0.0;
    SITETIME.LST = 0.0;
    DELTAT.DeltaT = static_cast<float>(deltaT);
    REDUCTIONS.Precess = true;
    REDUCTIONS.EqOfDate = true;
    REDUCTIONS.Nut = true;
    EPOCHSET.TargetEquinox = jdUT;
    SETOBLIQUITY();
    NUTATION();
    JDTOTC(jdUT);
}

}  // namespace vsptest
