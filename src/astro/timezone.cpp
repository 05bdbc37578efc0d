// The site's time zone.
#include "astro/timezone.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "astro/tzdb.h"
#include "state/settings.h"

namespace {

constexpr double kUnixEpochJD = 2440587.5;

int64_t unix_seconds(double jd) { return static_cast<int64_t>(std::floor((jd - kUnixEpochJD) * 86400.0 + 0.5)); }

bool named() { return !SETTINGS.ZoneName.blank(); }

}  // namespace

double UNIXTOJD(double seconds) { return seconds / 86400.0 + kUnixEpochJD; }

double ZONEHOURS(double jd) {
    int32_t s;
    if (named() && std::isfinite(jd) && tzdb::offset_at(SETTINGS.ZoneName.trimmed(), unix_seconds(jd), s))
        return s / 3600.0;
    return SETTINGS.Zone;
}

double ZONEHOURSLOCAL(double jdLocal) {
    int32_t s;
    if (named() && std::isfinite(jdLocal) &&
        tzdb::offset_for_local(SETTINGS.ZoneName.trimmed(), unix_seconds(jdLocal), s))
        return s / 3600.0;
    return SETTINGS.Zone;
}

double MAPCLOCKOFFSET(double jd) { return SETTINGS.LocalStart ? ZONEHOURS(jd) / 24.0 : 0.0; }

double MAPCLOCKTOUT(double jdClock) {
    return SETTINGS.LocalStart ? jdClock - ZONEHOURSLOCAL(jdClock) / 24.0 : jdClock;
}

std::string ZONELABEL(double jd) {
    const long minutes = std::lround(ZONEHOURS(jd) * 60.0);
    if (minutes == 0) return "UTC";
    const long m = std::labs(minutes);
    std::string text = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(m / 60);
    if (m % 60 != 0) text += ":" + std::string(m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
    return text;
}

bool SETZONENAME(std::string_view name, double jd) {
    if (name.size() > SETTINGS.ZoneName.size() || !tzdb::known(name)) return false;
    SETTINGS.ZoneName = name;
    ZONEREFRESH(jd);
    return true;
}

void ZONEREFRESH(double jd) {
    if (named()) SETTINGS.Zone = ZONEHOURS(jd);
}
