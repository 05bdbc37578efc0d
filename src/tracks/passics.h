// The pass report as an iCalendar file (RFC 5545): one event per pass, in UTC, for a calendar to import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tracks/passreport.h"
#include "tracks/stdmag.h"

class IcsPassReport final : public PassReport {
public:
    // file: started; mags: standard magnitudes; site: the observing site's name, the events' location;
    // stampSeconds: the creation instant (Unix seconds, UTC) written as every event's DTSTAMP.
    IcsPassReport(CheckedFile file, StdMagnitudes mags, std::string site, int64_t stampSeconds);
    std::string format(const PassRecord& pass) const override;

    // A TEXT value with backslash, semicolon, comma and line breaks escaped.
    static std::string escape(std::string_view text);
    // One content line, folded to lines of at most 75 octets (never inside a UTF-8 character), CRLF ended.
    static std::string fold(std::string_view line);
    // The event's UID: the catalogue number and the peak's UTC instant rounded to the half hour, so that
    // the same pass found again with newer elements (its times a few seconds apart) keeps its UID.
    static std::string uid(const PassRecord& pass);
    // "ISS (ZARYA) -3.1 mag, 64° SE": the name (else the number), the magnitude at the peak when it is
    // known, the peak's elevation and compass direction.
    std::string summary(const PassRecord& pass) const;

private:
    std::string header() const override;
    std::string cut_line(std::string_view) const override { return {}; }
    std::string trailer() const override { return fold("END:VCALENDAR"); }

    StdMagnitudes mags_;
    std::string site_;
    int64_t stamp_;
};
