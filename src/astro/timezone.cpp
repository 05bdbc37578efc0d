// The site's time zone.
#include "astro/timezone.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "astro/tzdb.h"
#include "state/settings.h"

namespace {

constexpr double kUnixEpochJD = 2440587.5;

// Adding 0.5 before floor rounds to the nearest second, before 1970 as well, where a bare cast
// would truncate toward zero.
int64_t unix_seconds(double jd) { return static_cast<int64_t>(std::floor((jd - kUnixEpochJD) * 86400.0 + 0.5)); }

bool named() { return !SETTINGS.ZoneName.blank(); }

}  // namespace

double unix_to_jd(double seconds) { return seconds / 86400.0 + kUnixEpochJD; }

double zone_hours(double jd) {
    int32_t s;
    // The finite test must come before unix_seconds, because converting NaN or infinity to an
    // integer is undefined. A failed lookup falls through to the stored numeric offset.
    if (named() && std::isfinite(jd) && tzdb::offset_at(SETTINGS.ZoneName.trimmed(), unix_seconds(jd), s))
        return s / 3600.0;
    return SETTINGS.Zone;
}

double zone_hours_local(double jdLocal) {
    int32_t s;
    if (named() && std::isfinite(jdLocal) &&
        tzdb::offset_for_local(SETTINGS.ZoneName.trimmed(), unix_seconds(jdLocal), s))
        return s / 3600.0;
    return SETTINGS.Zone;
}

double map_clock_offset(double jd) { return SETTINGS.LocalStart ? zone_hours(jd) / 24.0 : 0.0; }

double map_clock_to_ut(double jdClock) {
    // The argument is a clock reading, not UT, so the offset comes from the local lookup: 12:00 at
    // +2 h gives 10:00 UT.
    return SETTINGS.LocalStart ? jdClock - zone_hours_local(jdClock) / 24.0 : jdClock;
}

std::string zone_label_at(double jd) {
    // Rounding to whole minutes comes before the sign is chosen; -3.5 h becomes -210, then 3 and
    // 30, giving "UTC-3:30".
    const long minutes = std::lround(zone_hours(jd) * 60.0);
    if (minutes == 0) return "UTC";
    const long m = std::labs(minutes);
    std::string text = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(m / 60);
    if (m % 60 != 0) text += ":" + std::string(m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
    return text;
}

bool set_zone_name(std::string_view name, double jd) {
    // Both tests precede the assignment, so a refused name leaves the settings untouched.
    if (name.size() > SETTINGS.ZoneName.size() || !tzdb::known(name)) return false;
    SETTINGS.ZoneName = name;
    zone_refresh(jd);
    return true;
}

void zone_refresh(double jd) {
    if (named()) SETTINGS.Zone = zone_hours(jd);
}
