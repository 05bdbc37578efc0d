// Delta T (dynamical time minus UT) and the dynamical-time arguments of the series.
#pragma once

#include <cstdint>

// Delta T in seconds for a year and a Julian date (UT) inside it: the yearly table 1620-1992
// interpolated linearly, a parabola in centuries from 1800 outside it.
float GETDELTAT(int16_t year, double jd);

// Fills DYNTIME for a Julian date (UT), with DELTAT.DeltaT of the map.
void JDTOTC(double jd);
