#include "tracks/passics.h"

#include <cmath>

#include "state/numfmt.h"
#include "tracks/passfields.h"

namespace {

constexpr std::string_view kDegree = "\xC2\xB0";  // U+00B0 in UTF-8

std::string whole_degrees(double deg) { return std::to_string(nint(deg)) + std::string(kDegree); }

std::string clock_text(const CivilTime& t) {
    return format_z(t.Hour, 2) + ":" + format_z(t.Minute, 2) + ":" + format_z(t.Second, 2);
}

// "Rise 21:50:00 UTC-07:00, 04:50:00 UTC: WSW, azimuth 245°, elevation 10°, sunlit": the site's zone
// time first, then UTC.
std::string point_line(const char* what, const PassPoint& p, double zoneHours) {
    const CivilTime local = civil_time(p.JD, std::llround(zoneHours * 3600.0));
    return std::string(what) + " " + clock_text(local) + " " + zone_label(zoneHours) + ", " +
           clock_text(civil_time(p.JD)) + " UTC: " + compass_point(p.Az) + ", azimuth " + whole_degrees(p.Az) +
           ", elevation " + whole_degrees(p.El) + (p.Sunlit ? ", sunlit" : ", in shadow");
}

constexpr int64_t kUidRounding = 1800;  // seconds

}  // namespace

IcsPassReport::IcsPassReport(CheckedFile file, StdMagnitudes mags, std::string site, int64_t stampSeconds)
    : PassReport(std::move(file)), mags_(std::move(mags)), site_(std::move(site)), stamp_(stampSeconds) {}

std::string IcsPassReport::escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ';': out += "\\;"; break;
            case ',': out += "\\,"; break;
            case '\n': out += "\\n"; break;
            case '\r': break;
            default: out += c;
        }
    }
    return out;
}

std::string IcsPassReport::fold(std::string_view line) {
    constexpr std::size_t kOctets = 75;
    std::string out;
    std::size_t room = kOctets;  // octets left on the current physical line
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;  // octets of the UTF-8 character starting at i
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
        if (n > room) {
            out += "\r\n ";
            room = kOctets - 1;
        }
        out.append(line.substr(i, n));
        room -= n;
        i += n;
    }
    return out + "\r\n";
}

std::string IcsPassReport::uid(const PassRecord& pass) {
    std::string number;
    for (char c : pass.Norad)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) number += c;
    const int64_t peak = unix_seconds(pass.Peak.JD);
    const int64_t shifted = peak + kUidRounding / 2;
    const int64_t slot = shifted / kUidRounding - (shifted % kUidRounding < 0 ? 1 : 0);  // floor
    const std::string minute = ical_utc_seconds(slot * kUidRounding);
    return number + "-" + minute.substr(0, 13) + "Z@vespra";  // to the minute: "25544-20180121T0500Z@vespra"
}

std::string IcsPassReport::summary(const PassRecord& pass) const {
    std::string name = name_text(pass.Name);
    if (name.empty()) name = "#" + utf8_text(pass.Norad);
    const std::string mag = magnitude_text(pass, mags_);
    const bool known = !mag.empty() && mag != "unknown";
    return name + (known ? " " + mag + " mag," : "") + " " + whole_degrees(pass.Peak.El) + " " +
           compass_point(pass.Peak.Az);
}

std::string IcsPassReport::header() const {
    std::string head = fold("BEGIN:VCALENDAR") + fold("VERSION:2.0") + fold("PRODID:-//Vespra//Satellite passes//EN") +
                       fold("CALSCALE:GREGORIAN");
    if (!site_.empty()) head += fold("X-WR-CALNAME:" + escape("Satellite passes over " + utf8_text(site_)));
    return head;
}

std::string IcsPassReport::format(const PassRecord& pass) const {
    std::string description = point_line("Rise", pass.Rise, pass.ZoneHours) + "\n" +
                              point_line("Peak", pass.Peak, pass.ZoneHours) + "\n" +
                              point_line("End", pass.End, pass.ZoneHours);
    const std::string mag = magnitude_text(pass, mags_);
    description += "\nEstimated magnitude at peak: " + (mag.empty() ? std::string("none, in shadow") : mag);
    description += "\nElement set age: " + decimal(pass.Peak.JD - pass.EpochJD, 2) + " days";
    description += "\nCatalogue number: " + utf8_text(pass.Norad);

    std::string event = fold("BEGIN:VEVENT") + fold("UID:" + uid(pass)) + fold("DTSTAMP:" + ical_utc_seconds(stamp_)) +
                        fold("DTSTART:" + ical_utc(pass.Rise.JD));
    // An event ends after it starts; a pass shorter than a second has no end of its own.
    if (unix_seconds(pass.End.JD) > unix_seconds(pass.Rise.JD)) event += fold("DTEND:" + ical_utc(pass.End.JD));
    event += fold("SUMMARY:" + escape(summary(pass)));
    event += fold("DESCRIPTION:" + escape(description));
    if (!site_.empty()) event += fold("LOCATION:" + escape(utf8_text(site_)));
    event += fold("TRANSP:TRANSPARENT") + fold("END:VEVENT");
    return event;
}
