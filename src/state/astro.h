// Shared records of the astro subsystem: one struct per record and one instance living for the whole run.
// Angles are degrees unless a field says otherwise; Julian dates are UT unless stated.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Angle constants used by every angle conversion. These exact decimal literals are part of the
// results (some are shorter than full double precision).
struct AngleConstRec {
    double DegToRad = 0.0174532925199433;
    double RadToDeg = 57.29577951308;
    double Pi = 3.14159265358979;
    double TwoPi = 6.283185307179586;
};
inline constexpr AngleConstRec ANGLECONST{};

// Fixed epochs, Julian dates. J1900 (1900 January 0.5) is the zero of dynamical time in DYNTIME.
struct EpochsRec {
    double J1900 = 2415020.0;
    double B1950 = 2433282.423459;
    double J2000 = 2451545.0;
};
inline constexpr EpochsRec EPOCHS{};

// The observer and the map instant.
struct SiteTimeRec {
    double GeocLat = 0.0;     // geocentric latitude of the site, degrees (set by the site set-up)
    double SiteLong = 0.0;    // longitude of the site, degrees, east positive
    double SiteRadius = 1.0;  // distance of the site from the Earth's centre, Earth radii
    double LST = 0.0;         // local sidereal time of the map instant, degrees; apparent when nutation is on
    double JD = 2451545.0;    // Julian date (UT) of the map instant
};
inline SiteTimeRec SITETIME;

// Epochs derived from the map instant by SETINSTANT.
struct EpochSetRec {
    double PMEpoch = 2451545.0;        // Julian date to which star proper motions are carried
    double TargetEquinox = 2451545.0;  // Julian date of the equinox of all map coordinates
    double PMFactor = 0.0;             // (PMEpoch - CatJD) / (365.25 * 3600): arcsec/yr times this is degrees
    double PrecYears = 0.0;            // (TargetEquinox - CatJD) / 365.25, years
};
inline EpochSetRec EPOCHSET;

// Reduction switches from the configuration.
struct ReductionsRec {
    bool ProperMotion = true;  // apply the catalogue's proper motions
    bool Precess = true;       // precess positions to the map equinox
    bool Nut = false;          // apply nutation
    bool EqOfDate = true;      // the map equinox is the map instant (else EquinoxJD)
    bool EpOfDate = true;      // the proper-motion epoch is the map instant (else EpochJD)
};
inline ReductionsRec REDUCTIONS;

// Delta T (dynamical time minus UT) for the map instant, seconds; one value serves the whole map.
struct DeltaTRec {
    float DeltaT = 0.0f;
};
inline DeltaTRec DELTAT;

// Dynamical-time arguments of the Sun, Moon, planet and nutation series, filled by JDTOTC.
struct DynTimeRec {
    double DynDays = 0.0;  // days since J1900, dynamical time
    double DynT = 0.0;     // Julian centuries since J1900
    double DynT2 = 0.0;    // DynT squared
    double DynT3 = 0.0;    // DynT cubed
};
inline DynTimeRec DYNTIME;

// Days of January to December. The February entry is set (28 or 29) for the year at hand by DATEPM1
// and by the configuration reader. Indexed by month 1..12: MONTHLEN[2].
struct MonthLenRec {
    int16_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int16_t& operator[](int month) { return Days[month - 1]; }
    int16_t operator[](int month) const { return Days[month - 1]; }
};
inline MonthLenRec MONTHLEN;

// Sine and cosine of the mean obliquity of the ecliptic for EPOCHSET.TargetEquinox (SETOBLIQUITY).
// The defaults are those of J2000.
struct ObliquityRec {
    double SinEps = 0.3977769838215134;
    double CosEps = 0.9174821366881535;
};
inline ObliquityRec OBLIQUITY;

// Nutation in obliquity and in longitude for EPOCHSET.TargetEquinox, radians (NUTATION).
struct NutAnglesRec {
    double DeltaEps = 0.0;
    double DeltaPsi = 0.0;
};
inline NutAnglesRec NUTANGLES;

// Sine and cosine of the site's geodetic latitude (set by the site set-up).
struct SiteLatRec {
    double SinLat = 0.0;
    double CosLat = 1.0;
};
inline SiteLatRec SITELAT;

// The Sun of the latest SOLAR call.
struct SunPosRec {
    double SunLong = 0.0;     // geometric ecliptic longitude, degrees, not reduced to 0..360
    double SunDist = 1.0;     // astronomical units
    double SinSunLong = 0.0;
    double CosSunLong = 1.0;
};
inline SunPosRec SUNPOS;

// Geocentric rectangular places of the Sun and the Moon of date converted to the map's equinox, Earth
// radii, written by CBODY for the Sun and the Moon.
struct SunMoonXYZRec {
    double SunX = 0.0, MoonX = 0.0;
    double SunY = 0.0, MoonY = 0.0;
    double SunZ = 0.0, MoonZ = 0.0;
};
inline SunMoonXYZRec SUNMOONXYZ;

// Size of the Earth and of the astronomical unit.
struct EarthScaleRec {
    double EarthRadius = 6378.135;     // km
    double EarthRadius2 = 40680606.08; // km squared
    double AUinRadii = 23454.79095;    // Earth radii in one astronomical unit
};
inline constexpr EarthScaleRec EARTHSCALE{};
