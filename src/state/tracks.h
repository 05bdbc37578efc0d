// Run state of the tracks subsystem: the Sun table and sample window of the track being drawn, and what
// the last all-satellite search found. Each record's writers are named where it is declared
// (state/writers.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "state/writers.h"

// The Sun's geocentric equatorial vector over a span as three cubics in t, minutes after RefJD:
// value = ((A t + B) t + C) t + D, Earth radii. Written by CUBICSUN.
struct SunTableRec {
    double XA = 0.0, XB = 0.0, XC = 0.0, XD = 0.0;
    double YA = 0.0, YB = 0.0, YC = 0.0, YD = 0.0;
    double ZA = 0.0, ZB = 0.0, ZC = 0.0, ZD = 0.0;
    double RefJD = 0.0;  // Julian date (UT) of t = 0
};
// Read by its writers only.
namespace records {
inline SunTableRec SUNTABLE;
}
#define SUNTABLE VSP_WRITTEN_BY(records::SUNTABLE, "tracks")

// Four samples of a track (times in minutes after the track start, positions in Earth radii) and the
// cubics through them in age order, t in minutes after the track start.
struct TrackWindowRec {
    double T[4] = {};
    double X[4] = {};
    double Y[4] = {};
    double Z[4] = {};
    double XA = 0.0, XB = 0.0, XC = 0.0, XD = 0.0;
    double YA = 0.0, YB = 0.0, YC = 0.0, YD = 0.0;
    double ZA = 0.0, ZB = 0.0, ZC = 0.0, ZD = 0.0;
};
// Read by its writers only.
namespace records {
inline TrackWindowRec TRACKWINDOW;
}
#define TRACKWINDOW VSP_WRITTEN_BY(records::TRACKWINDOW, "tracks")

// Slots of TRACKWINDOW holding the oldest, second, third and newest sample; the slots form a ring.
struct WindowIndexRec {
    int16_t Oldest = 0, Second = 1, Third = 2, Newest = 3;
};
// Read by its writers only.
namespace records {
inline WindowIndexRec WINDOWINDEX;
}
#define WINDOWINDEX VSP_WRITTEN_BY(records::WINDOWINDEX, "tracks")

// What the last all-satellite search found, for the answer on the screen and the command line's status.
struct AllSatResultRec {
    int Passes = 0;                     // passes written
    int SetsWithPasses = 0;             // sets with at least one pass
    int SetsSearched = 0;               // sets the filters let through
    bool ReportOk = false;              // the report was written whole
    std::vector<std::string> Unusable;  // each set or file that could not be used, with its reason
};
// Read by menu, driver.
namespace records {
inline AllSatResultRec ALLSATRESULT;
}
#define ALLSATRESULT VSP_WRITTEN_BY(records::ALLSATRESULT, "tracks")
