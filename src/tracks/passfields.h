// Field texts the CSV and calendar pass reports share: civil times from Julian dates, compass points,
// decimal numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A calendar instant to the whole second.
struct CivilTime {
    int64_t Year = 0;
    int Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// jd (UT) rounded to the second and moved by offsetSeconds (zone time east of Greenwich positive).
CivilTime civil_time(double jd, int64_t offsetSeconds = 0);

// Seconds since 1970-01-01 0h UT of jd, rounded.
int64_t unix_seconds(double jd);

// ISO 8601 UTC, extended form: "2018-01-21T04:50:00Z".
std::string iso_utc(double jd);
// ISO 8601 zone time with its offset: "2018-01-20T21:50:00-07:00" for zoneHours -7.
std::string iso_local(double jd, double zoneHours);
// The zone of zoneHours as an offset from UTC: "UTC-07:00", "UTC+05:30", "UTC+00:00".
std::string zone_label(double zoneHours);
// ISO 8601 UTC, basic form, as iCalendar writes it: "20180121T045000Z".
std::string ical_utc(double jd);
// The same from Unix seconds.
std::string ical_utc_seconds(int64_t seconds);

// The 16-point compass direction of an azimuth in degrees from north through east: "N", "NNE", ... "NNW".
std::string compass_point(double azDeg);

// value with d decimals and no padding ("245.3", "-2.7"); a value that rounds to zero has no minus sign.
std::string decimal(double value, int d);

// Text of an element file (a satellite name) made fit for UTF-8 output: valid UTF-8 is kept, control
// characters and bytes that are not UTF-8 become "?".
std::string utf8_text(std::string_view bytes);
// utf8_text(bytes) appended to out.
void append_utf8_text(std::string& out, std::string_view bytes);

// A name line without the blanks that pad it.
std::string_view trimmed_name(std::string_view name);

// The satellite's name for a report: utf8_text of trimmed_name(name).
std::string name_text(std::string_view name);
