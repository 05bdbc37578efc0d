// The site's time zone: a fixed offset (SETTINGS.Zone) or a zone of the system's database by name
// (SETTINGS.ZoneName), whose offset follows summer time at every instant.
#pragma once

#include <string>
#include <string_view>

// Julian date of an instant given in seconds since 1970-01-01 0 h UTC (the computer's clock).
double unix_to_jd(double seconds);

// Hours east of Greenwich of the site's clock at the UT instant jd (Julian date).
double zone_hours(double jd);

// Hours east of Greenwich for a reading jdLocal (Julian date read on the site's clock):
// UT = jdLocal - zone_hours_local(jdLocal) / 24. A reading skipped by the change to summer time is taken
// with the offset before the change; a repeated one as its first occurrence.
double zone_hours_local(double jdLocal);

// The map clock's offset from UT at jd, in days: zone_hours(jd) / 24 when the map time is zone time
// (SETTINGS.LocalStart), else 0.
double map_clock_offset(double jd);

// The UT instant of a reading jdClock on the map clock.
double map_clock_to_ut(double jdClock);

// "UTC-6", "UTC+5:30", "UTC": the site's offset at jd as text.
std::string zone_label_at(double jd);

// Sets SETTINGS.ZoneName to name when the system's database knows it (SETTINGS.Zone then holds its
// offset at jd); false, and nothing changed, otherwise.
bool set_zone_name(std::string_view name, double jd);

// Refreshes SETTINGS.Zone of a named zone to its offset at jd (kept for the code that reads one
// offset); a numeric zone is left as it is.
void zone_refresh(double jd);
