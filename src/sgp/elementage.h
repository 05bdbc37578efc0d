// The age of an element set at the instant a map or a search uses it, and the rule that calls a set
// too old: more than 14 days from its epoch, or more than 3 days for a decaying set (n-dot/2 above
// 1e-4 revolutions per day squared), whose elements go wrong much faster.
#pragma once

#include <cstdint>

inline constexpr double kStaleDays = 14.0;
inline constexpr double kStaleDaysDecaying = 3.0;
inline constexpr double kDecayingNDot2 = 1e-4;  // rev/day^2

struct ElementAge {
    double EpochJD = 0.0;  // Julian date (UT) of the set's epoch
    double Days = 0.0;     // instant - epoch, days (negative before the epoch)
    bool Decaying = false;
    bool Stale = false;  // |Days| beyond the limit for the set
};

// Julian date of an epoch given as a four-digit year and a day of the year (1.0 = 0 h on 1 January).
double element_epoch_jd(double epochYear, double epochDay);

// The age rule. ndot2: first derivative of the mean motion divided by 2, rev/day^2 (as written in the
// element set); instantJD: Julian date (UT) of the map or search instant.
ElementAge element_age(double epochJD, double ndot2, double instantJD);

// The same for slot 1..10 of ELEMSTORE.
ElementAge slot_element_age(int16_t slot, double instantJD);
