/*
 * Sets the map instant from a Julian date and supplies the steps and rates by which the map keys
 * move it. set_map_instant writes the date and time fields first, because SETINSTANT derives
 * SITETIME from them; the satellite windows and Delta T then follow the new SITETIME.
 */
#include "driver/mapinstant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/angles.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/setinstant.h"
#include "platform/platform.h"
#include "state/astro.h"
#include "state/settings.h"

namespace {

constexpr double kUnixEpochJD = 2440587.5;  // 1970-01-01 0 h UT
constexpr double kStepSeconds[kTimeSteps] = {1, 10, 60, 600, 3600, 86400, 7 * 86400};
constexpr const char* kStepNames[kTimeSteps] = {"1 s", "10 s", "1 min", "10 min", "1 h", "1 day", "7 days"};
// No rate is 0, since live_frame_ms divides by it; one step up from -1 goes straight to 1.
constexpr int kRates[kLiveRates] = {-600, -60, -10, -1, 1, 10, 60, 600};

}  // namespace

// The configuration's fixed zone for now; a zone with summer time asks here.
double site_offset_days(double /*jd*/) { return SETTINGS.Zone / 24.0; }

double clock_now_jd() { return kUnixEpochJD + platform::clock_unix_seconds() / 86400.0; }

void set_map_instant(double jd) {
    const double offset = SETTINGS.LocalStart ? site_offset_days(jd) : 0.0;
    int16_t year = 0, month = 0, day = 0;
    double hours = 0;
    FINDDATE(jd + offset, year, month, day, hours);
    TimeHMS t;
    HRSTOHMS(hours, t.Hours, t.Minutes, t.Seconds);
    if (t.Hours >= 24) {  // within half a second of midnight: the next day at 0 h
        t = TimeHMS{};
        DATEPM1(year, month, day, 1);
    }
    TRACKTIME.MapDate = DateMDY{month, day, year};
    TRACKTIME.MapTime = t;
    const double before = SITETIME.JD;
    SETINSTANT();
    // Measured after SETINSTANT, so the windows shift by the change in the stored instant, which
    // is held to the second, not by the change asked for.
    const double moved = SITETIME.JD - before;
    for (double& start : SATTIMES.SatJD)
        if (start != 0.0) start += moved;
    DELTAT.DeltaT = GETDELTAT(year, SITETIME.JD);
    JDTOTC(SITETIME.JD);
}

double time_step_seconds(int k) { return kStepSeconds[std::clamp(k, 0, kTimeSteps - 1)]; }
std::string time_step_name(int k) { return kStepNames[std::clamp(k, 0, kTimeSteps - 1)]; }

int live_rate(int k) { return kRates[std::clamp(k, 0, kLiveRates - 1)]; }
std::string live_rate_name(int k) { return std::to_string(live_rate(k)) + "x"; }
int live_frame_ms(int k) { return std::clamp(1000 / std::abs(live_rate(k)), 100, 1000); }
