#include "astro/geodesy.h"

#include <cmath>

#include "state/constants.h"

// Series in the geodetic latitude for the Earth ellipsoid.
double GDTOGCLAT(double lat) {
    const double p = lat * ANGLECONST.DegToRad;
    return lat - 0.192428611 * std::sin(2 * p) + 0.000323139 * std::sin(4 * p) - 0.000000722 * std::sin(6 * p);
}

double FINDRHO(double lat) {
    const double p = lat * ANGLECONST.DegToRad;
    return 0.998327073 + 0.001676438 * std::cos(2 * p) - 0.000003519 * std::cos(4 * p) + 0.000000008 * std::cos(6 * p);
}

double DISTANCE(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}
