// Run state of the astro subsystem: the site and the map instant (SITETIME, written by SETINSTANT and the
// site set-up in src/config, and by the time menu), and what the astronomy routines leave for their callers.
// The site figures SITELAT and HORIZON are written by SETSITE (src/config) only.
// Each record's writers are named where it is declared (state/writers.h); a comment gives its readers.
// Angles are degrees unless a field says otherwise; Julian dates are UT unless stated.
#pragma once

#include <cstdint>

#include "state/constants.h"
#include "state/fixedtext.h"
#include "state/writers.h"

// The observer and the map instant.
struct SiteTimeRec {
    double GeocLat = 0.0;     // geocentric latitude of the site, degrees (set by the site set-up)
    double SiteLong = 0.0;    // longitude of the site, degrees, east positive
    double SiteRadius = 1.0;  // distance of the site from the Earth's centre, Earth radii
    double LST = 0.0;         // local sidereal time of the map instant, degrees; apparent when nutation is on
    double JD = 2451545.0;    // Julian date (UT) of the map instant
};
// Read by sky, tracks, land, driver.
namespace records {
inline SiteTimeRec SITETIME;
}
#define SITETIME VSP_WRITTEN_BY(records::SITETIME, "astro config menu")

// Epochs derived from the map instant by SETINSTANT.
struct EpochSetRec {
    double PMEpoch = 2451545.0;        // Julian date to which star proper motions are carried
    double TargetEquinox = 2451545.0;  // Julian date of the equinox of all map coordinates
    double PMFactor = 0.0;             // (PMEpoch - CatJD) / (365.25 * 3600): arcsec/yr times this is degrees
    double PrecYears = 0.0;            // (TargetEquinox - CatJD) / 365.25, years
};
// Read by sky, driver.
namespace records {
inline EpochSetRec EPOCHSET;
}
#define EPOCHSET VSP_WRITTEN_BY(records::EPOCHSET, "astro")

// Dynamical-time arguments of the Sun, Moon, planet and nutation series, filled by JDTOTC.
struct DynTimeRec {
    double DynDays = 0.0;  // days since J1900, dynamical time
    double DynT = 0.0;     // Julian centuries since J1900
    double DynT2 = 0.0;    // DynT squared
    double DynT3 = 0.0;    // DynT cubed
};
// Read by its writers only.
namespace records {
inline DynTimeRec DYNTIME;
}
#define DYNTIME VSP_WRITTEN_BY(records::DYNTIME, "astro")

// Days of January to December. The February entry is set (28 or 29) for the year at hand by DATEPM1
// and by the configuration reader. Indexed by month 1..12: MONTHLEN[2].
struct MonthLenRec {
    int16_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int16_t& operator[](int month) { return Days[month - 1]; }
    int16_t operator[](int month) const { return Days[month - 1]; }
};
// Read by tracks, config, menu, driver.
namespace records {
inline MonthLenRec MONTHLEN;
}
#define MONTHLEN VSP_WRITTEN_BY(records::MONTHLEN, "astro")

// Sine and cosine of the mean obliquity of the ecliptic for EPOCHSET.TargetEquinox (SETOBLIQUITY).
// The defaults are those of J2000.
struct ObliquityRec {
    double SinEps = 0.3977769838215134;
    double CosEps = 0.9174821366881535;
};
// Read by its writers only.
namespace records {
inline ObliquityRec OBLIQUITY;
}
#define OBLIQUITY VSP_WRITTEN_BY(records::OBLIQUITY, "astro")

// Nutation in obliquity and in longitude for EPOCHSET.TargetEquinox, radians (NUTATION).
struct NutAnglesRec {
    double DeltaEps = 0.0;
    double DeltaPsi = 0.0;
};
// Read by its writers only.
namespace records {
inline NutAnglesRec NUTANGLES;
}
#define NUTANGLES VSP_WRITTEN_BY(records::NUTANGLES, "astro")

// Sine and cosine of the site's geodetic latitude (set by the site set-up).
struct SiteLatRec {
    double SinLat = 0.0;
    double CosLat = 1.0;
};
// Read by astro, tracks.
namespace records {
inline SiteLatRec SITELAT;
}
#define SITELAT VSP_WRITTEN_BY(records::SITELAT, "config")

// Visible (sea) horizon of the observer's site, set by SETSITE.
struct HorizonRec {
    double HorizonElev = 0.0;  // elevation of the visible horizon, degrees; 0 at sea level, negative above
    double HorizonDist = 0.0;  // distance to that horizon, Earth radii
};
// Read by astro, sky, tracks, land.
namespace records {
inline HorizonRec HORIZON;
}
#define HORIZON VSP_WRITTEN_BY(records::HORIZON, "config")

// The Sun of the latest SOLAR call.
struct SunPosRec {
    double SunLong = 0.0;  // geometric ecliptic longitude, degrees, not reduced to 0..360
    double SunDist = 1.0;  // astronomical units
    double SinSunLong = 0.0;
    double CosSunLong = 1.0;
};
// Read by its writers only.
namespace records {
inline SunPosRec SUNPOS;
}
#define SUNPOS VSP_WRITTEN_BY(records::SUNPOS, "astro")

// Geocentric rectangular places of the Sun and the Moon of date converted to the map's equinox, Earth
// radii, written by CBODY for the Sun and the Moon.
struct SunMoonXYZRec {
    double SunX = 0.0, MoonX = 0.0;
    double SunY = 0.0, MoonY = 0.0;
    double SunZ = 0.0, MoonZ = 0.0;
};
// Read by sky.
namespace records {
inline SunMoonXYZRec SUNMOONXYZ;
}
#define SUNMOONXYZ VSP_WRITTEN_BY(records::SUNMOONXYZ, "astro")
