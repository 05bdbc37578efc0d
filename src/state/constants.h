// Constants of the angle conversions, the epochs and the size of the Earth: constexpr, so they hold from
// the start of the run and need no initialisation call.
#pragma once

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

// Size of the Earth and of the astronomical unit.
struct EarthScaleRec {
    double EarthRadius = 6378.135;      // km
    double EarthRadius2 = 40680606.08;  // km squared
    double AUinRadii = 23454.79095;     // Earth radii in one astronomical unit
};
inline constexpr EarthScaleRec EARTHSCALE{};
