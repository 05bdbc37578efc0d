// One pass found by a pass search, as the pass-report writers receive it.
#pragma once

#include <cstdint>
#include <string>

// One instant of a pass: Julian date (UT), topocentric azimuth and elevation in degrees, and whether
// the satellite is in sunlight there (the shadow test, whatever the lighting constraints).
struct PassPoint {
    double JD = 0.0;
    double Az = 0.0;
    double El = 0.0;
    bool Sunlit = false;
};

// The site-zone clock readings the text report prints, taken from the search's own clock so that its
// bytes do not depend on recomputing them from JD.
struct LocalStamp {
    int16_t Year = 0, Month = 0, Day = 0;  // calendar date in the site's zone
    int16_t Hours = 0, Minutes = 0, Seconds = 0;
};

struct PassRecord {
    std::string Norad;  // catalogue number as written in the element set (Alpha-5 kept), no blanks
    std::string Name;   // name line of the set, trailing blanks dropped
    PassPoint Rise, Peak, End;
    LocalStamp RiseLocal, PeakLocal, EndLocal;
    double ZoneHours = 0.0;     // site zone, hours east of Greenwich
    double ClockHours = 0.0;    // offset of the clock of the LocalStamps from UT, hours: the zone when
                                // the map's clock is zone time (LocalStart), else 0
    double EpochJD = 0.0;       // epoch of the element set, Julian date (UT)
    double PeakRangeKm = 0.0;   // observer-satellite range at the peak
    double PeakPhaseDeg = 0.0;  // Sun-satellite-observer angle at the peak, degrees
    bool Decaying = false;      // n-dot/2 above 1e-4 rev/day^2
};
