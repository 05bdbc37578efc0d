// Run state of the sgp subsystem: the element sets loaded into the ten slots, and the types and constants
// of the propagation models. Each record's writers are named where it is declared (state/writers.h).
#pragma once

#include <array>
#include <cstdint>

#include "state/fixedtext.h"
#include "state/writers.h"

// The ten loaded element sets (index 1..10), in internal units: radians, radians per minute (and its
// powers), eccentricity and BSTAR as read.
struct ElemStoreRec {
    std::array<double, 11> EpochYear{};  // 1900 + two-digit year
    std::array<double, 11> EpochDay{};   // day of year with fraction, 1.0 = 0 h on 1 January
    std::array<double, 11> Incl{};
    std::array<double, 11> Node{};
    std::array<double, 11> Ecc{};
    std::array<double, 11> ArgPerigee{};
    std::array<double, 11> MeanAnomaly{};
    std::array<double, 11> MeanMotion{};                 // radians per minute
    std::array<double, 11> NDot2{};                      // radians per minute squared
    std::array<double, 11> NDDot6{};                     // radians per minute cubed
    std::array<double, 11> BStar{};                      // per earth radius
    std::array<std::array<double, 10>, 11> HandeCoef{};  // [slot][1..9], coefficient line of type-3 sets
    std::array<int16_t, 11> EphemType{};
};
// Read by menu, driver.
namespace records {
inline ElemStoreRec ELEMSTORE;
}
#define ELEMSTORE VSP_WRITTEN_BY(records::ELEMSTORE, "sgp")

// Mean elements of a satellite and the secular rates shared by the models (units as ELEMSTORE). Each
// satellite holds its own (SatModel in sgp/satmodel.h).
struct MeanElemsRec {
    double SemiMajorAxis = 0.0;  // earth radii (SGP)
    double Ecc = 0.0;
    double Incl = 0.0;
    double Node = 0.0;
    double ArgPerigee = 0.0;
    double MeanAnomaly = 0.0;
    double ArgPerigeeRate = 0.0;  // radians per minute (SGP, HANDE)
    double PerigeeDist = 0.0;     // earth radii (SGP)
    double NDDot6 = 0.0;
    double NDot2 = 0.0;
    double MeanMotion = 0.0;
    double NodeRate = 0.0;  // radians per minute (SGP, HANDE)
    double BStar = 0.0;
    double Unused = 0.0;
};

// Epoch and derived figures of a satellite, and the propagators' output in the element set's inertial
// frame.
struct SatStateRec {
    int16_t EpochYear = 0;
    double EpochDay = 0.0;
    double Period = 0.0;                        // minutes
    double ApogeeHeight = 0.0;                  // km above the equatorial radius
    double PerigeeHeight = 0.0;                 // km
    double X = 0.0, Y = 0.0, Z = 0.0;           // earth radii
    double XDot = 0.0, YDot = 0.0, ZDot = 0.0;  // earth radii per minute
};

// HANDE coefficients of a satellite: HandeCoef 3, 4, 5, 6, 9, 1, 2 (7 and 8 are the mean elements'
// NodeRate and ArgPerigeeRate).
struct HandeCoefRec {
    double C3 = 0.0;  // eccentricity terms in t, t^2, t^3 (per minute powers)
    double C4 = 0.0;
    double C5 = 0.0;
    double C6 = 0.0;  // inclination rate, radians per minute
    double C9 = 0.0;  // correction to the mean motion in the mean anomaly, radians per minute
    double C1 = 0.0;  // mean-anomaly terms in t^4, t^5
    double C2 = 0.0;
};

// Physical constants shared by the three models: the WGS-72 zonal harmonics of Spacetrack Report No. 3
// (earth radii and minutes). Constant from the start: no propagation depends on an initialisation call.
namespace sgp_const {
constexpr double XKMPER = 6378.135;  // km, EARTHSCALE.EarthRadius
constexpr double XJ2 = 1.082616e-3, XJ3 = -2.53881e-6, XJ4 = -1.65597e-6, XJ5 = -2.1848e-7;
}  // namespace sgp_const

struct EarthConstRec {
    double XJ2 = sgp_const::XJ2;
    double XJ3OJ2 = sgp_const::XJ3 / sgp_const::XJ2;
    double XKE = 0.0743669161;  // earth radii^1.5 per minute
};
inline constexpr EarthConstRec EARTHCONST{};

struct Sgp4ConstRec {
    double CK2 = 0.5 * sgp_const::XJ2;
    double CK4 = -0.375 * sgp_const::XJ4;
    double QOMS2T = 0x1.026c710a2f814p-29;  // ((120 - 78) / XKMPER)^4, as pow gives it
    double S = 1.0 + 78.0 / sgp_const::XKMPER;
    double TOTHRD = 2.0 / 3.0;
    double XJ3 = sgp_const::XJ3;
};
inline constexpr Sgp4ConstRec SGP4CONST{};

struct HandeConstRec {
    double TOTHRD = 2.0 / 3.0;
    double XJ4 = sgp_const::XJ4;
    double XJ4OJ22 = sgp_const::XJ4 / (sgp_const::XJ2 * sgp_const::XJ2);
    double XJ5 = sgp_const::XJ5;
};
inline constexpr HandeConstRec HANDECONST{};
