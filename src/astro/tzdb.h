// The system's time-zone database (IANA names, summer time included), read through the date/tz library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tzdb {

// True when name is a zone of the system's database ("America/Denver", "Europe/Zurich", "UTC").
bool known(std::string_view name);

// Offset of the zone at the UTC instant t (seconds since 1970-01-01 0 h UTC): seconds east of
// Greenwich, summer time included, and its abbreviation ("MDT"). False for an unknown zone.
bool offset_at(std::string_view name, int64_t t, int32_t& seconds, std::string* abbrev = nullptr);

// Offset that turns the wall-clock reading w of the zone (seconds since 1970-01-01 0 h on its clock)
// into UTC: t = w - seconds. A reading that a change to summer time skips is taken with the offset in
// force before the change; one that the change back repeats is taken as its first occurrence.
bool offset_for_local(std::string_view name, int64_t w, int32_t& seconds);

}  // namespace tzdb
