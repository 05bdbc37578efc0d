// Shared records of the tracks subsystem: one struct per record and one instance living for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/fixedtext.h"

// Records are added below this line.

// Calendar date and time of day of the map instant.
struct DateMDY {
    int16_t Month = 1;
    int16_t Day = 1;
    int16_t Year = 2000;  // four digits
};
struct TimeHMS {
    int16_t Hours = 0;
    int16_t Minutes = 0;
    int16_t Seconds = 0;
};

// Map instant (and start of a rocket trajectory), track resolutions and the propagation model.
struct TrackTimeRec {
    DateMDY MapDate;
    TimeHMS MapTime;
    int16_t TrackRes = 10;  // seconds between track points, positive
    int16_t TagRes = 30;    // seconds between time tags, 0 = automatic
    int16_t TickRes = 10;   // seconds between tick marks, 0 = none
    FixedText<5> Model = "SGP4";  // "SGP", "SGP4" or "HANDE"
};
inline TrackTimeRec TRACKTIME;

// The map date and time as the configuration reader took them from the computer's clock (no
// MapDate, MapTime in the file): the current UTC instant read on the map clock, while unchanged.
struct ClockDefaultRec {
    bool Date = false;  // MapDate came from the clock
    bool Time = false;  // MapTime came from the clock
    DateMDY MapDate;
    TimeHMS MapTime;
};
inline ClockDefaultRec CLOCKDEFAULT;

// Lighting constraints of tracks and passes. Each constraint has an "applies" flag and the two states it
// accepts; an inactive constraint accepts both. PMOnly and AMOnly restrict the site constraint to zone
// times 12:00-24:00 or 0:00-12:00.
struct LightingRec {
    bool SunCode = false;        // the Sun-on-satellite constraint applies
    bool SunlitOK = true;
    bool UmbraOK = true;
    bool SunAtSite = false;      // the Sun-at-site constraint applies
    bool DayOK = true;
    bool NightOK = true;
    bool MoonCode = false;       // the Moon-on-satellite constraint applies
    bool MoonlitOK = true;
    bool MoonEclipsedOK = true;
    bool PMOnly = false;
    bool AMOnly = false;
    bool Visible = false;        // the visible preset set the switches (key Visible)
    float Twilight = -6.0f;      // Sun altitude below which the preset counts the site dark, degrees
    double DarkSunAlt = -0.25;   // Sun altitude below which the site is dark: Twilight under the preset
};
inline LightingRec LIGHTING;

// Per-slot track windows (index 0 the all-satellite scratch slot, 11 the default of new slots), pass
// culminations and the pass-search settings.
struct SatTimesRec {
    double SatJD[12] = {};     // start of the slot's track, Julian date (UT); 0 = not set
    double SharedJD = 0.0;     // the map instant the starts that follow the map were last set to
    double SatDur[12] = {};    // track duration, hours
    float PeakAz[11] = {};     // slots 1..10: azimuth at the culmination of the accepted pass, degrees
    float PeakElev[11] = {};   // slots 1..10: elevation there, degrees
    bool TrackType = true;     // true: tracks fixed among the stars; false: relative to the horizon
    float SearchDur = 5.0f;    // length of a pass search, days
    double MinElev = 10.0;     // minimum elevation of a pass, degrees
    double MinElevTerm = 0.0;  // EarthRadius * sin(MinElev), km
    int16_t Threads = 0;       // worker threads of the all-satellite search (key Threads), 0 = one per core
};
inline SatTimesRec SATTIMES;

// Settings of this run that no file holds.
struct SearchRunRec {
    int16_t ThreadsOption = 0;  // --threads N of the command line, over Threads; 0 = not given
    std::vector<std::string> SetFilter;  // --sat: sets whose name holds one (any case) or whose number
                                         // is one; empty: every set
    bool Batch = false;  // a run without menus (--passes): nothing waits for a key
    std::string ReportPath;  // the report file of this run, over Report= (empty: Report=)
};
inline SearchRunRec SEARCHRUN;

// The Sun's geocentric equatorial vector over a span as three cubics in t, minutes after RefJD:
// value = ((A t + B) t + C) t + D, Earth radii. Written by CUBICSUN.
struct SunTableRec {
    double XA = 0.0, XB = 0.0, XC = 0.0, XD = 0.0;
    double YA = 0.0, YB = 0.0, YC = 0.0, YD = 0.0;
    double ZA = 0.0, ZB = 0.0, ZC = 0.0, ZD = 0.0;
    double RefJD = 0.0;  // Julian date (UT) of t = 0
};
inline SunTableRec SUNTABLE;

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
inline TrackWindowRec TRACKWINDOW;

// Slots of TRACKWINDOW holding the oldest, second, third and newest sample; the slots form a ring.
struct WindowIndexRec {
    int16_t Oldest = 0, Second = 1, Third = 2, Newest = 3;
};
inline WindowIndexRec WINDOWINDEX;

// What the last all-satellite search found, for the answer on the screen and the command line's status.
struct AllSatResultRec {
    int Passes = 0;          // passes written
    int SetsWithPasses = 0;  // sets with at least one pass
    int SetsSearched = 0;    // sets the filters let through
    bool ReportOk = false;   // the report was written whole
    std::vector<std::string> Unusable;  // each set or file that could not be used, with its reason
};
inline AllSatResultRec ALLSATRESULT;
